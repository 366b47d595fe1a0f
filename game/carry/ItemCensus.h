#pragma once
// ItemCensus: who holds every carried item, counted over a whole world at one moment. Every item
// in play has exactly one holder: a carrier's pile, a machine's stack or the item it works, a
// counter's carry area, a customer's or donor's hands, an exit it is sinking into, or a pool that
// keeps it idle. Items between two holders are still the first's or already the second's (a
// glide that joins on arrival is counted by its stack). And no stack holds more than its
// capacity. The soak takes one every game second; core/ItemLedger.h counts the items that left.
//
//   const ItemCensus census = ItemCensus::Take(world);
//   EXPECT_TRUE(census.problems.empty()) << census.problems.front();
//
// A holder is a component that also derives from ItemHolder and reports what it holds. A list
// that only lays out items another holder holds (the VIP counter's top, whose items the seated
// VIP holds) is not reported.
#include <string>
#include <unordered_map>
#include <vector>

namespace suds {

class CarryItem;
class Component;
class ItemStack;
class World;

class ItemCensus;

class ItemHolder {
 public:
  virtual ~ItemHolder() = default;
  // [out] census: each stack and each loose item this component holds, reported once.
  virtual void CountHeldItems(ItemCensus& census) = 0;
};

class ItemCensus {
 public:
  // Asks every holder in `world` (active or not) and compares with every item object in it.
  static ItemCensus Take(World& world);

  // [in] holder: the reporting component; [in] stack: its items and arrivals are held by
  // `holder`, and together they must not exceed `capacity` (by default the stack's own).
  void Stack(const Component& holder, const ItemStack& stack);
  void Stack(const Component& holder, const ItemStack& stack, int capacity);
  // [in] item: one item `holder` keeps outside a stack; null (or destroyed) holds nothing.
  void Item(const Component& holder, const CarryItem* item);

  int items = 0;                      // item objects in the world
  int held = 0;                       // of those, held exactly once
  std::vector<std::string> problems;  // one line each: unheld, held twice, a stack over capacity

 private:
  void Compare(World& world);

  std::unordered_map<const CarryItem*, std::vector<const Component*>> _holders;
};

}  // namespace suds
