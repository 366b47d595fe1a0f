/*
 * Tracks items on their way out through references that turn null once an item is destroyed, so
 * counting and the census skip finished ones.
 */
#include "carry/ItemSink.h"

#include <algorithm>

#include "carry/ItemCensus.h"
#include "core/CarryItem.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

namespace suds {

void ItemSink::Sink(CarryItem* item, GameObject* into, Tweener& tweens) {
  if (!item) return;
  std::erase_if(_sinking, [](const Ref<CarryItem>& r) { return !r; });
  _sinking.emplace_back(item);
  GameObject* obj = item->gameObject();
  if (into) obj->SetParent(into, true);
  Ref<CarryItem> ref(item);
  // The callback captures the reference and exit by value, not the sink, and does nothing if the
  // item was destroyed during the glide.
  tweens.LocalMove(obj, glm::vec3(0.0f), _seconds, [ref, exit = _exit] {
    if (CarryItem* sunk = ref.Get()) DestroyItem(*sunk, exit);
  });
}

int ItemSink::Count() const {
  return static_cast<int>(std::count_if(_sinking.begin(), _sinking.end(), [](const Ref<CarryItem>& r) { return bool(r); }));
}

void ItemSink::CountHeldItems(const Component& holder, ItemCensus& census) const {
  for (const Ref<CarryItem>& ref : _sinking) census.Item(holder, ref.Get());
}

}  // namespace suds
