#pragma once
// Role: a carrier, anything that holds a pile of items on its hands (the player, the porters).
// Read this before any machine or counter: every hand-over in the shop goes through this contract.
//
// [SECTION] The pile
//   A last-in-first-out ItemStack (carry/ItemStack.h) standing on _CothesRoot, and the held kind.
//   The held kind is Empty exactly when the pile is empty. A pile mixes kinds only for dirty/wet shoes and for
//   blue/red printed cloth; its held kind is then that of the item received last (or the one a
//   sorting hand-over left on top).
//
// [SECTION] The contract
//   taking:   TryGetCarry(n, kind) says how many the carrier accepts; GetCarry receives one.
//   giving:   TryGiveCarry(out items, kind, wanted, immediately, multWanted); DeliveryAllCarry.
//   queries:  CheckEmpty, CheckCarry(kind), CheckMove, GetCarryType.
#include <vector>

#include "carry/ItemCensus.h"
#include "carry/ItemStack.h"
#include "data/Enums.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class CarryItem;

class Role : public Component, public ItemHolder {
  SUDS_COMPONENT(Role)
 public:
  static constexpr float kGlideSeconds = ItemStack::kGlideSeconds;  // a received item glides onto the pile

  bool Isplayer = false;        // item sources play the pick-up sound only for the player
  Ref<GameObject> _CothesRoot;  // the anchor the pile stands on

  void DeclareFields(FieldList& fields) override;
  // Makes the empty pile.
  void Start() override;

  // True while the pile does not exist yet or holds nothing.
  virtual bool CheckEmpty();
  // Whether the carrier could hand over items of `type` (print kinds count as one; a mixed shoe
  // pile answers for each shoe kind it holds).
  virtual bool CheckCarry(CarryType type);
  // How many items of `type` the carrier accepts now, at most clothesNum. A plain carrier: 0.
  virtual int TryGetCarry(int clothesNum, CarryType type);
  // Receives one item: it glides onto the top of the pile. Checks neither kind nor capacity.
  virtual void GetCarry(CarryItem* carry);
  // Receives up to n items off the top of `from`, one GetCarry each; how many it received.
  int TakeFrom(ItemStack& from, int n);
  // [out] carrys: the items handed over, in the order they left the pile (always a new list).
  // Hands over up to `wanted` items of `type`; true when at least one was handed over.
  virtual bool TryGiveCarry(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool immediately,
                            bool multWanted);
  // The whole pile if its held kind is `type`, from the former bottom to the former top; else nothing.
  virtual std::vector<CarryItem*> DeliveryAllCarry(CarryType type);
  // The whole pile, from the former bottom to the former top. The items stay where they are.
  virtual std::vector<CarryItem*> DeliveryAllCarry();
  virtual void GetMoney(int amount);
  virtual bool CheckMove();
  virtual void PlayAudioOnCarryToDryMachine();
  virtual CarryType GetCarryType();

  // [SECTION] For tests, labels and the frontend
  int CarryCount() const;
  // The held items from the bottom of the pile to the top.
  std::vector<CarryItem*> CarryItems() const;
  // The same into the caller's buffer (cleared first), which keeps its room between frames.
  void CarryItems(std::vector<CarryItem*>& out) const;
  // The height of the held items, world units (the sum of their Thickness).
  float CarryHeight() const;
  // The most items the carrier takes, of any kind (its TryGetCarry never goes past it).
  virtual int CarryLimit() { return ItemStack::kMaxItems; }
  // The pile, against CarryLimit().
  void CountHeldItems(ItemCensus& census) override;

 protected:
  // Items that were destroyed behind the pile's back are dropped, so every count is of live items.
  void PruneDestroyed();

  ItemStack _pile;  // emptied on the first frame
  CarryType _carryType = CarryType::Empty;

 private:
  // How many held items are exactly `type`.
  int CheckMultipleCarry(CarryType type) const;
  void GiveFromTop(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool multWanted);
  bool GiveSorted(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool immediately);
  // Stands the pile on _CothesRoot, or on the carrier's own object when none is set (logged once).
  void SetAnchor();
  // Lays the pile out afresh, the top item lowest (the order the sorting hand-over leaves).
  void ResetCarryPos();

  bool _warnedNoAnchor = false;
};

// Dirty and wet shoes; blue and red printed cloth: the two pairs of kinds a pile may mix.
bool IsShoeKind(CarryType type);
bool IsPrintKind(CarryType type);

}  // namespace suds
