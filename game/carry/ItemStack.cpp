/*
 * Keeps an ordered pile of item references, bottom first, and a second list of items still gliding
 * towards it. Place and GlideIn work out a slot, parent the item to the anchor and record it; Land
 * moves an arriving item into the pile when its glide ends. References to destroyed items turn
 * null but keep their slot until popped, pruned or cleared, so Count can be lower than the number
 * of slots.
 */
#include "carry/ItemStack.h"

#include <algorithm>

#include "core/CarryItem.h"
#include "platform/GameObject.h"

namespace suds {

void ItemStack::SetAnchor(GameObject* anchor, GameObject* fallback) {
  _anchor = anchor;
  _fallback = fallback;
}

void ItemStack::SetCapacity(int items) {
  _capacity = std::clamp(items, 0, kMaxItems);
  // Room for the whole capacity at once: a stack that fills in play allocates nothing.
  _items.reserve(static_cast<size_t>(_capacity));
}

GameObject* ItemStack::Anchor() const {
  // The fallback serves when the anchor was never set or has been destroyed.
  if (GameObject* anchor = _anchor.Get()) return anchor;
  return _fallback.Get();
}

int ItemStack::Count() const {
  return static_cast<int>(std::count_if(_items.begin(), _items.end(), [](const Ref<CarryItem>& r) { return bool(r); }));
}

// Null means either an index out of range or a slot whose item was destroyed.
CarryItem* ItemStack::At(int index) const {
  if (index < 0 || index >= Size()) return nullptr;
  return _items[static_cast<size_t>(index)].Get();
}

CarryItem* ItemStack::Top() const {
  for (auto it = _items.rbegin(); it != _items.rend(); ++it)
    if (CarryItem* item = it->Get()) return item;
  return nullptr;
}

namespace {

std::vector<CarryItem*> Live(const std::vector<Ref<CarryItem>>& refs) {
  std::vector<CarryItem*> items;
  items.reserve(refs.size());
  for (const Ref<CarryItem>& ref : refs)
    if (CarryItem* item = ref.Get()) items.push_back(item);
  return items;
}

}  // namespace

std::vector<CarryItem*> ItemStack::Items() const { return Live(_items); }

std::vector<CarryItem*> ItemStack::ArrivingItems() const { return Live(_arriving); }

// Capacity is not checked here, nor in Place or GlideIn; callers must check for room themselves.
void ItemStack::Push(CarryItem* item) {
  if (item) _items.emplace_back(item);
}

// Null references met on the way down are discarded, so null is returned only when no live item is
// left.
CarryItem* ItemStack::Pop() {
  while (!_items.empty()) {
    CarryItem* top = _items.back().Get();
    _items.pop_back();
    if (top) return top;
  }
  return nullptr;
}

// Closing the gaps lowers the index of the items above, but does not move their objects.
void ItemStack::Prune() {
  std::erase_if(_items, [](const Ref<CarryItem>& r) { return !r; });
}

// Only the references go; the items stay alive, and a joining glide still under way finds its item
// missing in Land.
void ItemStack::Clear() {
  _items.clear();
  _arriving.clear();
}

void ItemStack::Reverse() { std::reverse(_items.begin(), _items.end()); }

glm::vec3 ItemStack::SlotPosition(const CarryItem& item, int slot) const {
  // With a thickness of 0.2 and _firstSlot at 0, slot 3 lies at height 0.6.
  return glm::vec3(0, 1, 0) * item.Thickness * static_cast<float>(slot + _firstSlot);
}

void ItemStack::LayAt(CarryItem* item, int slot) const {
  if (!item) return;
  GameObject* obj = item->gameObject();
  // Parenting comes first, because the local rotation and position set below are relative to the
  // anchor.
  if (GameObject* anchor = Anchor()) obj->SetParent(anchor, true);
  obj->transform().localRotation = glm::quat(1, 0, 0, 0);
  obj->transform().localPosition = SlotPosition(*item, slot);
}

void ItemStack::Place(CarryItem* item) {
  if (!item) return;
  // Size() must be read before Push, while it is still the index of the next free slot.
  LayAt(item, Size());
  Push(item);
}

void ItemStack::GlideTo(CarryItem* item, int slot, Tweener& tweens, float seconds) const {
  if (!item) return;
  GameObject* obj = item->gameObject();
  if (GameObject* anchor = Anchor()) obj->SetParent(anchor, true);
  tweens.LocalMove(obj, SlotPosition(*item, slot), seconds);
}

void ItemStack::GlideIn(CarryItem* item, Tweener& tweens, const Glide& glide) {
  if (!item) return;
  GameObject* obj = item->gameObject();
  if (GameObject* anchor = Anchor()) obj->SetParent(anchor, true);
  // Items in flight already have slots reserved, so 3 lying and 2 arriving give slot 5. This must
  // be read before the item joins either list.
  const int slot = Size() + Arriving();
  if (glide.joinOnArrival) {
    _arriving.emplace_back(item);
  } else {
    Push(item);
  }
  Tweener::Callback done;
  if (glide.joinOnArrival || glide.arrived) {
    Ref<CarryItem> moving = item;
    done = Bound(this, [moving, join = glide.joinOnArrival, arrived = glide.arrived](ItemStack& stack) {
      // An item destroyed during the glide is never landed, so `arrived` is not called for it.
      if (CarryItem* landed = moving.Get()) stack.Land(*landed, join, arrived);
    });
  }
  // A heap ignores the slot and gathers its items at the anchor's origin.
  const glm::vec3 target = glide.heap ? glm::vec3(0.0f) : SlotPosition(*item, slot);
  tweens.LocalMove(obj, target, glide.seconds, std::move(done));
  if (glide.upright) tweens.LocalRotate(obj, glm::vec3(0.0f), glide.seconds);
}

void ItemStack::Land(CarryItem& item, bool joinOnArrival, const Arrived& arrived) {
  if (joinOnArrival) {
    auto it = std::find(_arriving.begin(), _arriving.end(), &item);
    if (it == _arriving.end()) return;  // the stack was cleared meanwhile: the item is not ours
    _arriving.erase(it);
    // The item joins the pile before `arrived` runs, so the callback already sees it there.
    Push(&item);
  }
  if (arrived) arrived(item);
}

}  // namespace suds
