// The item census and the item ledger on the shipped level: items handed to the delivery point
// are held until they are gone and are counted as left there; and each kind of fault a holder
// could make (an item on two stacks, an item dropped by everyone, a stack or the hands past
// their capacity, an item destroyed out of place) is named by the census or the ledger.
#include <functional>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "carry/ItemCensus.h"
#include "core/CarryItem.h"
#include "core/ItemLedger.h"
#include "machines/DryMachine.h"
#include "shop/GameMgr.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {
namespace {

constexpr const char* kPickup = "Shop/Machines/Basket/PickupArea";
constexpr const char* kDelivery = "Shop/DeliveryPoint/Volume";
constexpr int kHands = 6;  // Config PlayerDefaultCarryMax

class ItemCensusShop : public ShopFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartGame()); }

  void FillAtBasket() {
    ASSERT_TRUE(WalkTo(PositionOf(kPickup)));
    for (int i = 0; i < 180 && player()->CarryCount() < kHands; ++i) Frame();
    ASSERT_EQ(player()->CarryCount(), kHands);
    Drag({1, 0}, 8);  // off the basket before it gives more
  }
  DryMachine* Washer() { return Object("Shop/Machines/Washer1")->GetComponent<DryMachine>(); }
  CarryItem* FromPool(CarryType type) {
    GameObject* obj = GameMgr::Instance().GetCarryItem(Object("Shop"), type);
    return obj ? obj->GetComponent<CarryItem>() : nullptr;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }
};

TEST_F(ItemCensusShop, ItemsGivenToTheDeliveryPointAreHeldUntilTheyAreGoneAndCountedAsLeftThere) {
  ASSERT_NO_FATAL_FAILURE(FillAtBasket());
  const int before = ItemCensus::Take(world()).items;
  bool clean = true;
  ASSERT_TRUE(WalkPath(PositionOf(kDelivery), 0.3f, 40, [&] {
    clean = clean && ItemCensus::Take(world()).problems.empty();
  }));
  Idle(1.0f, [&] {
    const ItemCensus census = ItemCensus::Take(world());
    EXPECT_TRUE(census.problems.empty()) << Joined(census.problems);
    clean = clean && census.problems.empty();
  });
  EXPECT_TRUE(clean) << "every frame of the walk and the hand-over, every item had one holder";
  EXPECT_EQ(player()->CarryCount(), 0);
  const ItemLedger& ledger = ItemLedger::Of(world());
  EXPECT_EQ(ledger.Left(ItemExit::Delivery), kHands);
  EXPECT_EQ(ledger.Strays(), 0) << ledger.firstStray;
  const ItemCensus after = ItemCensus::Take(world());
  EXPECT_EQ(after.items, before - kHands) << "destroyed, not back in a pool";
  EXPECT_EQ(after.held, after.items);
}

class ItemCensusFaults;

// A fault done to the running shop, and the words the census must find in its one line.
struct Fault {
  const char* name;
  std::function<void(ItemCensusFaults&)> make;
  const char* expected;
};
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class ItemCensusFaults : public ItemCensusShop, public ::testing::WithParamInterface<Fault> {
 public:
  using ItemCensusShop::FillAtBasket;
  using ItemCensusShop::FromPool;
  using ItemCensusShop::Washer;
  using ShopFixture::player;
};

TEST_P(ItemCensusFaults, AreNamed) {
  ASSERT_NO_FATAL_FAILURE(FillAtBasket());
  ASSERT_TRUE(ItemCensus::Take(world()).problems.empty()) << Joined(ItemCensus::Take(world()).problems);
  GetParam().make(*this);
  Frame();
  const std::vector<std::string> problems = ItemCensus::Take(world()).problems;
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_NE(problems.front().find(GetParam().expected), std::string::npos) << problems.front();
}

const Fault kFaults[] = {
    {"AnItemOnTwoStacks",
     [](ItemCensusFaults& t) { t.Washer()->OutCells.Push(t.player()->CarryItems().back()); },
     "held by Washer1 and Player"},
    {"AnItemDroppedByItsHolder",
     [](ItemCensusFaults& t) {
       std::vector<CarryItem*> dropped;
       t.player()->TryGiveCarry(dropped, CarryType::DirtyClothes, 1, true, false);
     },
     "held by nobody"},
    {"AMachineStackPastItsContentCapacity",
     [](ItemCensusFaults& t) {
       DryMachine* washer = t.Washer();
       for (int i = 0; i <= washer->Maxout; ++i) washer->OutCells.Place(t.FromPool(CarryType::CleanClothes));
     },
     "Washer1: 13 items on a stack of capacity 12"},
    {"TheHandsPastTheCarryUpgrade",
     [](ItemCensusFaults& t) { t.player()->GetCarry(t.FromPool(CarryType::DirtyClothes)); },
     "Player: 7 items on a stack of capacity 6"},
};

INSTANTIATE_TEST_SUITE_P(Shop, ItemCensusFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

TEST_F(ItemCensusShop, AnItemDestroyedOutOfPlaceIsAStrayAndOneLeftAtAnExitIsNot) {
  ASSERT_NO_FATAL_FAILURE(FillAtBasket());
  std::vector<CarryItem*> held = player()->CarryItems();
  const std::string strayName = held.back()->name();
  world().Destroy(held.back()->gameObject());  // gone with no exit: as if destroyed with a holder
  DestroyItem(*held.front(), ItemExit::Donation);
  Frame();
  const ItemLedger& ledger = ItemLedger::Of(world());
  EXPECT_EQ(ledger.Strays(), 1);
  EXPECT_EQ(ledger.Left(ItemExit::Donation), 1);
  EXPECT_EQ(ledger.firstStray.rfind(strayName + " (DirtyClothes) under ", 0), 0u) << ledger.firstStray;
  EXPECT_TRUE(ItemCensus::Take(world()).problems.empty()) << "the pile drops what was destroyed";
}

}  // namespace
}  // namespace suds
