/*
 * Builds a map from item to reported holders, then checks it against the items found in the world.
 * Take has to let every holder report before Compare runs, or items would show up as unheld.
 */
#include "carry/ItemCensus.h"

#include "carry/ItemStack.h"
#include "core/CarryItem.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {
ItemCensus ItemCensus::Take(World& world) {
  ItemCensus census;
  std::vector<ItemHolder*> holders;
  world.FindObjectsOfType(holders, true);
  for (ItemHolder* holder : holders) holder->CountHeldItems(census);
  census.Compare(world);
  return census;
}

void ItemCensus::Stack(const Component& holder, const ItemStack& stack) { Stack(holder, stack, stack.Capacity()); }

void ItemCensus::Stack(const Component& holder, const ItemStack& stack, int capacity) {
  const std::vector<CarryItem*> on = stack.Items();
  const std::vector<CarryItem*> arriving = stack.ArrivingItems();
  for (CarryItem* item : on) Item(holder, item);
  for (CarryItem* item : arriving) Item(holder, item);
  // Arriving items count towards the limit: 3 lying and 2 arriving on a capacity of 4 is reported
  // as 5.
  const int count = static_cast<int>(on.size() + arriving.size());
  if (count > capacity)
    problems.push_back(holder.name() + ": " + std::to_string(count) + " items on a stack of capacity " +
                       std::to_string(capacity));
}

void ItemCensus::Item(const Component& holder, const CarryItem* item) {
  // Repeats are kept on purpose of the check: an item reported twice by the same holder gets two
  // entries and is listed as a problem.
  if (item) _holders[item].push_back(&holder);
}

void ItemCensus::Compare(World& world) {
  std::vector<CarryItem*> all;
  world.FindObjectsOfType(all, true);
  items = static_cast<int>(all.size());
  // Only items found in the world are checked.
  for (const CarryItem* item : all) {
    auto found = _holders.find(item);
    const size_t count = found == _holders.end() ? 0 : found->second.size();
    if (count == 1) {
      ++held;
    } else if (count == 0) {
      problems.push_back(DescribeItem(*item) + ": held by nobody");
    } else {
      std::string by;
      for (const Component* h : found->second) by += (by.empty() ? "" : " and ") + h->name();
      problems.push_back(DescribeItem(*item) + ": held by " + by);
    }
  }
}

}  // namespace suds
