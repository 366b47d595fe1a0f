#pragma once
// ItemSink: an exit where items leave play (the delivery bin, the donation box). Each item sunk
// is put under the sink's point, glides to its origin and is destroyed there with the sink's exit
// (core/ItemLedger.h); until then the sink holds it. A member of the component that owns the exit.
//
//   ItemSink _sink{ItemExit::Delivery, 0.2f};
//   for (CarryItem* item : player->DeliveryAllCarry()) _sink.Sink(item, bin, world().tweens());
#include <vector>

#include "core/ItemLedger.h"
#include "platform/Ref.h"

namespace suds {

class CarryItem;
class Component;
class GameObject;
class ItemCensus;
class Tweener;

class ItemSink {
 public:
  // [in] exit: recorded for every item destroyed here; [in] seconds: the glide, game seconds >= 0.
  ItemSink(ItemExit exit, float seconds) : _exit(exit), _seconds(seconds) {}

  // [in] item: taken from its former holder by the caller (null: nothing); [in] into: the point
  // it sinks into (null: it sinks where it stands).
  void Sink(CarryItem* item, GameObject* into, Tweener& tweens);
  // Items still sinking.
  int Count() const;
  // [in] holder: the owning component, reported as the holder of the items still sinking.
  void CountHeldItems(const Component& holder, ItemCensus& census) const;

 private:
  std::vector<Ref<CarryItem>> _sinking;  // destroyed ones are dropped at the next Sink
  ItemExit _exit;
  float _seconds;
};

}  // namespace suds
