#pragma once
// DeliveryArea: the bin for unwanted items. The player standing still in its volume gives up
// everything it carries, whatever the kinds; each item glides into the bin and is destroyed
// (it does not go back to a pool). The gauge _TimePercent is emptied when the player leaves.
#include "carry/ItemCensus.h"
#include "carry/ItemSink.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class Image;
class PlayerController;

class DeliveryArea : public Component, public ItemHolder {
  SUDS_COMPONENT(DeliveryArea)
 public:
  static constexpr float kGlideSeconds = 0.2f;

  Ref<Image> _TimePercent;

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // Items destroyed here since start.
  int DeliveredCount() const { return _delivered; }
  // The items still gliding into the bin.
  void CountHeldItems(ItemCensus& census) override { _bin.CountHeldItems(*this, census); }

 private:
  bool IsPlayer(const Collider* other) const;

  Ref<PlayerController> _player;
  int _delivered = 0;
  ItemSink _bin{ItemExit::Delivery, kGlideSeconds};
};

}  // namespace suds
