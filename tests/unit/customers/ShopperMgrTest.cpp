// The shopper manager: the spawning wait, the weighted choice, float area capacities, the minivan
// and VIP single-instance rules, and the queue moving up one second after a service.
#include <gmock/gmock.h>

#include <map>

#include "unit/customers/CustomerShop.h"

namespace suds::test {
namespace {

using ShopperMgrTest = CustomerShop;

// Runs the shopper manager in a simulated shop and checks when customers spawn, which row is
// drawn, how many fit an area and how a queue closes up after a service. Each test fills the
// customer table before Start(), because the start-up cycle already creates a customer. Seconds()
// then advances the clock, often to just before and just after a deadline. RemoveCustomer ends a
// service, but the queue entry outlives that call by a second.
TEST_F(ShopperMgrTest, SpawnWaitShortensWithItemsWaitingAtTheCounter) {
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 1, 1)};
  Start();
  ASSERT_FLOAT_EQ(shoppers().ShopperFrequencys().at(1), 4.0f);
  struct Case {
    int waiting;
    float seconds;
  };
  for (Case c : {Case{0, 60}, Case{5, 30}, Case{15, 15}}) {
    // Emptied first so each case measures its own stock; otherwise the third would see 5 + 15 = 20
    // items. The waits are 60, 60 / 2 and 60 / 4 seconds, the last divisor being the area's
    // frequency of 4.
    cleanArea->Carrys().Clear();
    Stock(c.waiting);
    EXPECT_FLOAT_EQ(shoppers().SpawnWait(CarryType::CleanClothes, 1), c.seconds) << c.waiting << " waiting";
  }
  EXPECT_FLOAT_EQ(shoppers().SpawnWait(CarryType::CleanSheets, 1), 0.2f);
  EXPECT_FLOAT_EQ(shoppers().SpawnWait(CarryType::CleanClothes, 7), 1.0f) << "an area with no frequency polls";
}

TEST_F(ShopperMgrTest, TheRoutineCreatesTheNextCustomerAfterTheWait) {
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 5, 5)};
  Start();
  // The first cycle runs at start-up; with nothing waiting the next comes 60 s later.
  EXPECT_EQ(Customers().size(), 1u);
  // 59.5 s and then 60.5 s bracket the 60 s wait, with half a second of slack on either side.
  Seconds(59.5f);
  EXPECT_EQ(Customers().size(), 1u);
  Seconds(1.0f);
  EXPECT_EQ(Customers().size(), 2u);
}

TEST_F(ShopperMgrTest, WeightedChoiceFollowsTheWeightsAndNeverPicksWeightZero) {
  // Weights 1, 0 and 3 give row 1 a quarter of the draws. Row 4 weighs most but lies in area 2, so
  // a draw for area 1 must ignore it.
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 1, 1, 1),
                                 CustomerRow(2, CarryType::CleanClothes, 1, 1, 0),
                                 CustomerRow(3, CarryType::CleanClothes, 1, 1, 3),
                                 CustomerRow(4, CarryType::CleanClothes, 1, 1, 5, 2)};  // another area
  Start();
  std::map<int, int> picks;
  for (int i = 0; i < 4000; ++i) ++picks[shoppers().GetRandomShopperDataByTypeAndGroup(CarryType::CleanClothes, 1)->Id];
  EXPECT_EQ(picks.count(2), 0u);
  EXPECT_EQ(picks.count(4), 0u);
  // 4000 / 4 = 1000 picks are expected with a standard deviation near 27, so 120 tolerates random
  // spread but not a wrong weight.
  EXPECT_NEAR(picks[1], 1000, 120);
  EXPECT_NEAR(picks[3], 3000, 120);
  EXPECT_EQ(shoppers().GetRandomShopperDataByTypeAndGroup(CarryType::IroningClothes, 1), nullptr);
}

TEST_F(ShopperMgrTest, AFloatCapacityOfThreeAndAHalfAllowsAFourthCustomer) {
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 5, 5)};
  Start();
  // Ten tries exceed what fits, so the cap ends the growth. Three customers are still below 3.5
  // and a fourth is let in; a capacity cut to 3 would stop one too early.
  for (int i = 0; i < 10; ++i)
    if (!shoppers().CheckShopperFull(1)) shoppers().CreateNewCustomer(CarryType::CleanClothes, 1);
  EXPECT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::CleanClothes), 4);
  EXPECT_TRUE(shoppers().CheckShopperFull(1));
  EXPECT_TRUE(shoppers().CheckShopperFull(3)) << "an area with no cap is always full";
}

TEST_F(ShopperMgrTest, CustomersWalkToTheirSlotsAndTheQueueMovesUpOneSecondAfterAService) {
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 5, 5)};
  Start();
  // Start() has brought the first customer; these make three. Nothing waits on the counter, so the
  // routine's next customer is 60 s off and cannot disturb this test of about 8 s.
  shoppers().CreateNewCustomer(CarryType::CleanClothes, 1);
  shoppers().CreateNewCustomer(CarryType::CleanClothes, 1);
  std::vector<Customer*> q = Queue();
  ASSERT_EQ(q.size(), 3u);
  Seconds(4);
  for (size_t i = 0; i < q.size(); ++i) {
    glm::vec3 p = q[i]->transform().position();
    EXPECT_NEAR(p.x, kQueueHead.x, 0.15f) << "slot " << i;
    EXPECT_NEAR(p.z, kQueueHead.z + 2.0f * static_cast<float>(i), 0.15f) << "slot " << i;
  }
  EXPECT_TRUE(q[0]->IsReady()) << "the head slot lies in the counter's customer volume";
  EXPECT_FALSE(q[1]->IsReady());

  // The served customer stays at the head for one second: still counted at 0.9 s, out at 1.1 s.
  shoppers().RemoveCustomer(CarryType::CleanClothes, q[0]);
  Seconds(0.9f);
  EXPECT_EQ(shoppers().GetCurrCustomer(CarryType::CleanClothes), q[0]) << "still first during that second";
  EXPECT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::CleanClothes), 3);
  Seconds(0.2f);
  EXPECT_EQ(Queue(), (std::vector<Customer*>{q[1], q[2]}));
  Seconds(3);
  EXPECT_NEAR(q[1]->transform().position().z, kQueueHead.z, 0.15f);
  EXPECT_NEAR(q[2]->transform().position().z, kQueueHead.z + 2.0f, 0.15f);
  EXPECT_TRUE(q[1]->IsReady()) << "moving up into the volume makes the next one ready";
  // The served one walked 2 units beside the start and is gone.
  EXPECT_EQ(Customers().size(), 2u);
  EXPECT_EQ(shoppers().ServedCount(), 1);
}

TEST_F(ShopperMgrTest, OnlyOneMinivanAndOneVipExistAtATime) {
  extraQueues = {{"Queue_VIP", CarryType::Empty}, {"Queue_Minivan", CarryType::CleanSheets}};
  RegisterCustomerTemplate("Prefab/Customer/Vip", "VIPCustomer", true);
  // The washer opens the minivan area here.
  MachineDataCell& washer = tables->Machines.dataArray[1];
  washer.Shopper = 4;
  washer.GroupId = 4;
  // Room for five keeps the area cap out of play, so the count of one below comes from the
  // single-minivan rule.
  washer.MaxShopper = 5;
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanSheets, 1, 1, 1, 4, {"Prefab/Customer/Test"}, 4),
                                 CustomerRow(2, CarryType::Empty, 1, 1, 1, 1, {"Prefab/Customer/Vip"}, 1)};
  Start();
  // The minivan's routine polls every 0.2 s; only one is ever on its way.
  Seconds(3);
  ASSERT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::CleanSheets), 1);
  EXPECT_TRUE(shoppers().MinivanActive());
  Customer* van = Queue(CarryType::CleanSheets).front();
  // Serving clears the active flag at once while the queue entry stays for its second. After 1.5 s
  // the old entry is out and a new van has taken its place.
  shoppers().RemoveCustomer(CarryType::CleanSheets, van);
  EXPECT_FALSE(shoppers().MinivanActive());
  Seconds(1.5f);
  ASSERT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::CleanSheets), 1) << "the next minivan came";
  EXPECT_NE(Queue(CarryType::CleanSheets).front(), van);
  if (van) {
    EXPECT_TRUE(van->IsLeaving());
  }

  // The first VIP came at start-up; a second is refused while it exists.
  ASSERT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::Empty), 1);
  EXPECT_TRUE(shoppers().VipActive());
  shoppers().CreateNewCustomer(CarryType::Empty, 1);
  EXPECT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::Empty), 1);
  shoppers().RemoveCustomer(CarryType::Empty, Queue(CarryType::Empty).front());
  EXPECT_FALSE(shoppers().VipActive());
  shoppers().CreateNewCustomer(CarryType::Empty, 1);
  EXPECT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::Empty), 2) << "the served one keeps its place 1 s";
}

}  // namespace
}  // namespace suds::test
