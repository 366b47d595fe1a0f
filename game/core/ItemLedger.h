#pragma once
// ItemLedger: where carried items leave play, kept by the game so that a long run can check that
// an item is destroyed only where the rules destroy one: at the delivery point, in the donation
// box and with a departing VIP (everywhere else it goes back to a pool). Tests and the soak read
// it; nothing in the game decides by it. One per World. carry/ItemCensus.h is its other half:
// who holds every item that is still in play.
//
//   DestroyItem(*item, ItemExit::Delivery);   // the one way game code destroys an item
//
// Every item object that leaves play reports here as it is destroyed (CarryItem::OnDestroy).
// One destroyed without an exit (with its holder, by a stray Destroy) is counted under None,
// and the first such is described. A world that shuts down destroys everything: read the
// figures while it runs.
#include <array>
#include <cstdint>
#include <string>

namespace suds {

class CarryItem;
class World;

enum class ItemExit : uint8_t { None, Delivery, Donation, VIPDeparture };

struct ItemLedger {
  static ItemLedger& Of(World& world);

  // Items destroyed, by exit; [None] counts those destroyed where no rule destroys one.
  std::array<int64_t, 4> left{};
  std::string firstStray;  // the first item destroyed without an exit: name, kind, parent

  int64_t Left(ItemExit exit) const { return left[static_cast<size_t>(exit)]; }
  int64_t Strays() const { return Left(ItemExit::None); }
  // [in] item: being destroyed, with the exit it was given (None when it was given none).
  void Record(const CarryItem& item);
};

// "Shirt (CleanClothes) under Root_Clothes": an item as a report line names it.
std::string DescribeItem(const CarryItem& item);

// Marks `item` as leaving at `exit` and destroys its object (at the end of the frame); a pool's
// copy is recycled instead (CarryItem::KeepAsSpareIn), which every reader sees as destroyed.
void DestroyItem(CarryItem& item, ItemExit exit);

}  // namespace suds
