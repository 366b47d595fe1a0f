// The reception: the money pile's layout, the cool-down and the collection run, money that reaches
// the purse exactly once, the carry areas, the need queries, and the delivery point.
#include <gmock/gmock.h>

#include <filesystem>

#include "customers/DeliveryArea.h"
#include "unit/customers/CustomerShop.h"

namespace suds::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReceptionTest : public CustomerShop {
 protected:
  // With no customer rows nobody arrives to pay or to take stock, so counts change only through
  // what the test does.
  void StartEmpty() {
    tables->Customers.dataArray = {};
    Start();
  }
  std::filesystem::path SaveFile() const { return dataDir / "localData.txt"; }
};

TEST_F(ReceptionTest, PileLayoutIsTwoColumnsByFourRowsALayer) {
  StartEmpty();
  reception->CreatMoney(17);
  std::vector<Money*> pile = reception->PileObjects();
  ASSERT_EQ(pile.size(), 17u);
  struct Case {
    size_t index;
    glm::vec3 at;
  };
  for (Case c : {Case{0, {0, 0, 0}}, Case{1, {-1, 0, 0}}, Case{2, {0, 0, 0.5f}}, Case{7, {-1, 0, 1.5f}},
                 Case{9, {-1, 0.2f, 0}}, Case{16, {0, 0.4f, 0}}}) {
    glm::vec3 p = pile[c.index]->transform().localPosition;
    // The tolerance lets x and y stray by about 0.05 from the grid, while z has to match it.
    EXPECT_NEAR(p.x, c.at.x, 0.051f) << "object " << c.index;
    EXPECT_NEAR(p.y, c.at.y, 0.051f) << "object " << c.index;
    EXPECT_FLOAT_EQ(p.z, c.at.z) << "object " << c.index;
    EXPECT_EQ(pile[c.index]->Amount, 1);
  }
}

// The step sizes add up to the pile: 2 steps of 3, 15 of 2 and 59 of 1 make 6 + 30 + 59 = 95 in 76
// steps.
TEST_F(ReceptionTest, APileOf95EmptiesIn76StepsThenTheSaveIsWritten) {
  StartEmpty();
  reception->CreatMoney(95);
  MovePlayer(kMoneyAreaPos);
  Seconds(0.4f);
  EXPECT_EQ(reception->PileCount(), 95) << "fresh money lies 0.5 s";
  // Removing any earlier save means the file found at the end must have been written during or
  // after the run.
  std::filesystem::remove(SaveFile());
  std::vector<int> popped;
  int last = reception->PileCount();
  // Sampling after each frame records one entry per drop, so two steps in one frame would merge
  // and break the count of 76. The 600 frames cap the wait at ten seconds.
  for (int f = 0; f < 600 && (last > 0 || popped.empty()); ++f) {
    Frames(1);
    if (reception->PileCount() != last) popped.push_back(last - reception->PileCount());
    last = reception->PileCount();
  }
  ASSERT_EQ(popped.size(), 76u);
  EXPECT_EQ(popped[0], 3);
  EXPECT_EQ(popped[1], 3);
  for (int i = 2; i < 17; ++i) EXPECT_EQ(popped[static_cast<size_t>(i)], 2) << "step " << i;
  for (size_t i = 17; i < popped.size(); ++i) EXPECT_EQ(popped[i], 1) << "step " << i;
  Seconds(0.5f);
  EXPECT_EQ(Purse(), 95);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(reception->InPop());
  EXPECT_TRUE(reception->InCold()) << "held until the next payment's cool-down ends";
}

TEST_F(ReceptionTest, TheCoolDownHoldsFreshMoneyAndALeavingPlayerDoesNotStopTheRun) {
  StartEmpty();
  MovePlayer(kMoneyAreaPos);
  // The player is already inside the volume when the money appears, so the run has to start
  // without a new entry.
  Frames(2);
  reception->CreatMoney(40);
  // 27 frames stay just under the 0.5 s cool-down; the 6 frames that follow bring the total to
  // 0.55 s, just past it.
  Seconds(0.45f);
  EXPECT_EQ(reception->PileCount(), 40);
  Seconds(0.1f);
  EXPECT_TRUE(reception->InPop()) << "the run starts once the cool-down ends, the player still there";
  MovePlayer(kAway);
  Seconds(2);
  EXPECT_EQ(reception->PileCount(), 0);
  EXPECT_EQ(Purse(), 40);
}

TEST_F(ReceptionTest, EveryCreditACustomerPaysReachesThePurseExactlyOnce) {
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 2, 4)};
  Start();
  // Taken before the first payment as the baseline for the pool check at the end. That check
  // allows more idle objects, since the pool may grow.
  const size_t idleMoney = mgr->MoneyPool().IdleCount();
  int served = 0;
  // Several customers pay while the player keeps collecting, runs overlapping new payments.
  MovePlayer(kMoneyAreaPos);
  for (int round = 0; round < 6; ++round) {
    // Four items cover the largest possible order, so each round brings enough for at least one
    // customer.
    Stock(4);
    Seconds(20);
    served = shoppers().ServedCount();
  }
  Seconds(3);
  ASSERT_GT(served, 2);
  EXPECT_GT(reception->CreditsPaidIn(), 0);
  // Comparing both the collected total and the purse with the amount paid in catches a credit lost
  // or counted twice on either side.
  EXPECT_EQ(reception->CreditsCollected(), reception->CreditsPaidIn());
  EXPECT_EQ(Purse(), reception->CreditsPaidIn());
  EXPECT_EQ(reception->PileCount(), 0);
  EXPECT_GE(mgr->MoneyPool().IdleCount(), idleMoney) << "every money object went back to the pool";
}

TEST_F(ReceptionTest, ACarryAreaTakesUpToItsFreeRoomInOneGo) {
  StartEmpty();
  Frames(1);
  ASSERT_TRUE(cleanArea->Active) << "an active washer makes clean clothes";
  EXPECT_TRUE(cleanArea->Icon->activeSelf());
  // Seven of ten places are taken, so the area has room for 3 of the player's 12 items, leaving 9
  // in hand.
  Stock(7);
  for (int i = 0; i < 12; ++i) player->GetCarry(MakeItem());
  MovePlayer(kCarryAreaPos);
  Frames(3);
  EXPECT_EQ(reception->GetItemCount(CarryType::CleanClothes), 10);
  EXPECT_EQ(player->CarryCount(), 9);
  EXPECT_TRUE(reception->CheckPutFull(CarryType::CleanClothes));
  EXPECT_TRUE(reception->CheckPutFull(CarryType::CleanShoes)) << "no area of that kind";
  EXPECT_EQ(reception->GetTargetPos(CarryType::CleanShoes), glm::vec3(0.0f));
  EXPECT_NEAR(glm::distance(reception->GetTargetPos(CarryType::CleanClothes), kCarryAreaPos), 0.0f, 1e-4f);
}

TEST_F(ReceptionTest, NeedQueriesPreferTheEmptiestAreasThenTheLongestQueue) {
  extraAreas = {CarryType::IroningClothes, CarryType::PackageClothes};
  extraQueues = {{"Queue_Iron", CarryType::IroningClothes}};
  StartEmpty();
  ReceptionCarryArea* iron = reception->CarryArea(CarryType::IroningClothes);
  ReceptionCarryArea* pack = reception->CarryArea(CarryType::PackageClothes);
  EXPECT_EQ(reception->GetActiveCarryTypeMin(), CarryType::CleanClothes) << "only the active area counts";
  EXPECT_TRUE(reception->CheckPutFull(CarryType::IroningClothes)) << "an inactive area reads as full";
  iron->Active = pack->Active = true;  // their machines are not in this shop
  Stock(2, CarryType::CleanClothes);
  // These are clean clothes lying in the ironing area: the queries go by how full an area is, not
  // by the kind of its items.
  for (CarryItem* item : MakeItems(2)) iron->Carrys().Push(item);
  // Ten items fill this area, so it drops out of both queries although it is active.
  for (CarryItem* item : MakeItems(10)) pack->Carrys().Push(item);
  // Three customers want ironed clothes, one clean clothes.
  for (CarryType kind : {CarryType::IroningClothes, CarryType::IroningClothes, CarryType::IroningClothes,
                         CarryType::CleanClothes}) {
    // Made by hand because the customer table is empty; Init() gives each one its demand.
    GameObject* o = world.CreateObject("Waiting");
    o->AddComponent<PathFinder>();
    o->AddComponent<Customer>()->Init(CustomerRow(7, kind, 9, 9));
  }
  // Clean and ironed clothes tie at 2 items each, so the 3 customers waiting for ironed clothes
  // against 1 decide it. The list query returns both tied kinds, with clean clothes first despite
  // the shorter demand.
  EXPECT_EQ(reception->GetActiveCarryTypeMin(), CarryType::IroningClothes);
  EXPECT_THAT(reception->GetAllActiveCarryTypeMin(), ElementsAre(CarryType::CleanClothes, CarryType::IroningClothes));
  // Eight more on top of 2 bring each area to its capacity of 10.
  for (CarryItem* item : MakeItems(8)) cleanArea->Carrys().Push(item);
  for (CarryItem* item : MakeItems(8)) iron->Carrys().Push(item);
  EXPECT_EQ(reception->GetActiveCarryTypeMin(), CarryType::Empty) << "every active area is full";
  EXPECT_THAT(reception->GetAllActiveCarryTypeMin(), IsEmpty());
}

TEST_F(ReceptionTest, TheDeliveryPointTakesEverythingFromAStandingPlayerOnly) {
  StartEmpty();
  GameObject* bin = world.CreateObject("Bin");
  bin->transform().localPosition = {8, 0, 8};
  GameObject* volume = world.CreateObject("DeliveryVolume", bin);
  Collider* c = volume->AddComponent<Collider>();
  c->isTrigger = true;
  c->size = {2, 2, 2};
  c->center = {0, 1, 0};
  DeliveryArea* delivery = volume->AddComponent<DeliveryArea>();
  delivery->_TimePercent = world.CreateObject("Gauge", bin)->AddComponent<Image>();
  Frames(1);
  EXPECT_FLOAT_EQ(delivery->_TimePercent->fillAmount(), 0.0f);
  player->GetCarry(MakeItem());
  player->GetCarry(MakeItem());
  // These handles read as false once their item is destroyed, so they can still be tested then,
  // unlike raw pointers.
  std::vector<Ref<CarryItem>> held;
  for (CarryItem* item : player->CarryItems()) held.emplace_back(item);
  MovePlayer({8, 0, 8});
  Frames(2);
  EXPECT_EQ(player->CarryCount(), 0);
  Seconds(0.5f);
  EXPECT_EQ(delivery->DeliveredCount(), 2);
  for (const Ref<CarryItem>& item : held) EXPECT_FALSE(item) << "destroyed, not pooled";
  // Set by hand to a value other than zero, so the zero read below can only come from the player
  // leaving.
  delivery->_TimePercent->SetFillAmount(0.7f);
  MovePlayer(kAway);
  Frames(2);
  EXPECT_FLOAT_EQ(delivery->_TimePercent->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace suds::test
