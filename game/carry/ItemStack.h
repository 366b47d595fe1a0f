#pragma once
// ItemStack: one stack of held items, the one way the shop keeps items on top of each other (a
// carrier's hands, a machine's put and out stacks, a counter's carry area, a customer's hands).
// Read Role.h first for how items change hands; this is only where they stand.
//
//   ItemStack out;                                  // a member of the holder component
//   out.SetAnchor(OutRoot.Get());                   // Start: where the stack stands
//   out.Place(item);                                // made here: laid on top at once
//   out.GlideIn(item, world().tweens());            // handed over: glides onto the top, 0.2 s
//   while (CarryItem* top = out.Pop()) carrier->GetCarry(top);
//
// [SECTION] Contents
//   Entries are weak references (Ref), bottom first. An item destroyed behind the stack's back
//   leaves a hole that reads as null: Size() still counts it (so positions and indexes a holder
//   keeps stay put), Count(), Top(), Pop() and Items() skip it, and Prune() closes the holes.
//   Nothing here ever holds a raw pointer past one call.
//
// [SECTION] Layout
//   The n-th entry rests n thicknesses above the anchor: local (0, Thickness * (n + FirstSlot), 0),
//   upright. FirstSlot is 0 for most stacks; a bench's stacks start one item up (FirstSlot 1).
//   The anchor is a weak reference too; with none (or a destroyed one) items are laid under the
//   fallback object the holder passes to SetAnchor, normally its own object.
//
// [SECTION] Capacity
//   The most items the stack may hold, its arrivals included: the content value of its holder
//   (a machine's Maxput or Maxout, a counter's Maxput, an order's size), else kMaxItems. It is a
//   record, not a gate: holders decide by their own rules what they take, and the soak's census
//   (ItemCensus.h) checks that no stack ever holds more.
//
// [SECTION] Gliding in
//   GlideIn reparents the item under the anchor (keeping its world place) and moves it to its slot
//   over `seconds` of game time. By default it joins the stack at once; with `joinOnArrival` it is
//   counted by Arriving() (and takes a slot, so the next one goes above it) until the glide ends,
//   then joins. A glide whose stack or item has gone by then is dropped without calling back, so
//   an `arrived` callback may use the holder whose member the stack is: it never outlives it.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Ref.h"
#include "platform/SmallFunction.h"
#include "platform/Tween.h"

namespace suds {

class CarryItem;
class GameObject;

class ItemStack : public Trackable {
 public:
  static constexpr float kGlideSeconds = 0.2f;  // the usual glide onto a stack, seconds
  static constexpr int kMaxItems = 100;         // the most any stack holds (a re-lay's reach)

  using Arrived = SmallFunction<void(CarryItem&), 32>;
  // How an item glides in.
  struct Glide {
    float seconds = kGlideSeconds;   // [in] game seconds, >= 0
    bool upright = false;            // [in] also turns it upright over the glide
    bool joinOnArrival = false;      // [in] counted by Arriving() until it lands, then joins
    bool heap = false;               // [in] to the anchor's origin, not a slot (a machine's drum)
    Arrived arrived;                 // [in] optional: after it landed (and joined)
  };

  // [SECTION] Set up
  // [in] anchor: where the stack stands (may be null); [in] fallback: used while the anchor is
  // null or destroyed, normally the holder's own object.
  void SetAnchor(GameObject* anchor, GameObject* fallback = nullptr);
  // The anchor, else the fallback; null when both are gone.
  GameObject* Anchor() const;
  // [in] slots: how many thicknesses above the anchor the bottom item rests. [Limits: >= 0]
  void SetFirstSlot(int slots) { _firstSlot = slots; }
  // [in] items: the most the stack may hold, arrivals included. [Limits: 0 <= items <= kMaxItems;
  // a value outside is clamped into that range]
  void SetCapacity(int items);
  int Capacity() const { return _capacity; }

  // [SECTION] Contents
  // Entries, holes included.
  int Size() const { return static_cast<int>(_items.size()); }
  // Live items.
  int Count() const;
  bool Empty() const { return Count() == 0; }
  // Items handed over with joinOnArrival that have not landed yet.
  int Arriving() const { return static_cast<int>(_arriving.size()); }
  // Those items, in the order they were handed over (destroyed ones skipped).
  std::vector<CarryItem*> ArrivingItems() const;
  // [in] index: 0 is the bottom entry. The item there; null for a hole or an index out of range.
  CarryItem* At(int index) const;
  // The live top item; null when empty.
  CarryItem* Top() const;
  // The live items, bottom first.
  std::vector<CarryItem*> Items() const;
  // Calls f(CarryItem&) for each live item, bottom first, with no list made.
  template <class F>
  void ForEachItem(F&& f) const {
    for (const Ref<CarryItem>& ref : _items)
      if (CarryItem* item = ref.Get()) f(*item);
  }
  // Records `item` on top; neither moves nor reparents it.
  void Push(CarryItem* item);
  // Takes the live top item off (holes above it go too); null when empty.
  CarryItem* Pop();
  // Closes the holes left by destroyed items.
  void Prune();
  // Forgets every entry and every item still arriving (the items stay where they are).
  void Clear();
  // Turns the order of the entries round (the top becomes the bottom).
  void Reverse();

  // [SECTION] Layout
  // The local position of slot `slot` for `item`: Thickness * (slot + FirstSlot) up.
  glm::vec3 SlotPosition(const CarryItem& item, int slot) const;
  // Reparents `item` under the anchor and lays it upright in slot `slot` at once (no entry made).
  void LayAt(CarryItem* item, int slot) const;
  // Lays `item` on the next slot at once, upright, and pushes it.
  void Place(CarryItem* item);
  // Glides `item` onto the next slot (entries plus items still arriving) as `glide` says.
  void GlideIn(CarryItem* item, Tweener& tweens, const Glide& glide);
  void GlideIn(CarryItem* item, Tweener& tweens) { GlideIn(item, tweens, Glide{}); }
  // Glides `item`, under the anchor, to slot `slot` without making an entry (a customer raising
  // items it already holds into its hands).
  void GlideTo(CarryItem* item, int slot, Tweener& tweens, float seconds = kGlideSeconds) const;

 private:
  void Land(CarryItem& item, bool joinOnArrival, const Arrived& arrived);

  std::vector<Ref<CarryItem>> _items;     // bottom first
  std::vector<Ref<CarryItem>> _arriving;  // handed over, still gliding in
  Ref<GameObject> _anchor;
  Ref<GameObject> _fallback;
  int _firstSlot = 0;
  int _capacity = kMaxItems;
};

}  // namespace suds
