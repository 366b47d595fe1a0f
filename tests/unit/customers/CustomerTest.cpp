// The customer: order sizes, the bubble, who becomes ready, the raising runs 0.1 s apart, and a
// payment made once however the items arrive.
#include <gmock/gmock.h>

#include <set>

#include "unit/customers/CustomerShop.h"

namespace suds::test {
namespace {

class CustomerTest : public CustomerShop {
 protected:
  // A ready customer wanting `amount`, standing at the head of the queue, paying into `paid`.
  Customer* ReadyCustomer(int amount) {
    tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, amount, amount)};
    Start();
    Seconds(4);
    Customer* c = shoppers().GetCurrCustomer(CarryType::CleanClothes);
    EXPECT_TRUE(c && c->IsReady());
    if (c) c->OnEnterTrigger([this](int money) { payments.push_back(money); });
    return c;
  }
  // Seconds from `since` until each item's parent became the hands, sampled every frame.
  std::vector<double> RaiseTimes(Customer* c, const std::vector<CarryItem*>& items, float seconds) {
    std::vector<double> at(items.size(), -1);
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      for (size_t i = 0; i < items.size(); ++i)
        if (at[i] < 0 && items[i]->gameObject()->parent() == c->_ClothesRoot.Get()) at[i] = world.time().time;
      Frames(1);
    }
    return at;
  }
  std::vector<int> payments;
};

TEST_F(CustomerTest, OrderSizesLieBetweenMinAndMaxCarry) {
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 2, 4)};
  Start();
  std::set<int> seen;
  GameObject* o = world.CreateObject("Probe");
  o->AddComponent<PathFinder>();
  Customer* c = o->AddComponent<Customer>();
  for (int i = 0; i < 200; ++i) {
    c->Init(tables->Customers.dataArray[0]);
    seen.insert(c->Amount());
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(CustomerTest, ABatchIsRaisedOneItemPerTenthOfASecondAndPaidOnceAfterTheLast) {
  Customer* c = ReadyCustomer(3);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->_AmountText->text(), "0/3");
  EXPECT_TRUE(c->_Bubble->activeSelf());
  std::vector<CarryItem*> items = MakeItems(3);
  const double batch = world.time().time;
  ASSERT_TRUE(c->TryGetClothes(items));
  EXPECT_EQ(c->_AmountText->text(), "3/3");
  std::vector<double> at = RaiseTimes(c, items, 0.6f);
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i] - batch, 0.1 * static_cast<double>(i), 0.02) << "item " << i;
  EXPECT_EQ(payments, (std::vector<int>{15})) << "three clean items at 5 credits, paid once";
  EXPECT_TRUE(c->IsLeaving());
  EXPECT_FALSE(c->_Bubble->activeSelf());
}

TEST_F(CustomerTest, BatchesArrivingDuringAndAfterARunAreEachRaisedOnceAndPaidOnce) {
  Customer* c = ReadyCustomer(5);
  ASSERT_TRUE(c);
  std::vector<CarryItem*> first = MakeItems(2), second = MakeItems(1), third = MakeItems(2);
  c->TryGetClothes(first);
  Frames(3);  // the first run is still going when the second batch comes
  c->TryGetClothes(second);
  Seconds(1);  // that run has ended: the third batch starts a new one
  EXPECT_EQ(c->RaisedCount(), 3);
  EXPECT_TRUE(payments.empty());
  c->TryGetClothes(third);
  Seconds(1);
  EXPECT_EQ(c->RaisedCount(), 5);
  EXPECT_EQ(payments, (std::vector<int>{25}));
  // Stacked by thickness, each at its own height: no item was raised twice.
  std::set<float> heights;
  for (CarryItem* item : c->HeldItems()) heights.insert(item->transform().localPosition.y);
  EXPECT_EQ(heights.size(), 5u);
  EXPECT_EQ(shoppers().ServedCount(), 1);
}

TEST_F(CustomerTest, ItemsOfAnotherKindAreRefused) {
  Customer* c = ReadyCustomer(2);
  ASSERT_TRUE(c);
  std::vector<CarryItem*> sheets = MakeItems(1, CarryType::CleanSheets);
  EXPECT_FALSE(c->TryGetClothes(sheets));
  EXPECT_FALSE(c->TryGetClothes({}));
  EXPECT_EQ(c->HeldCount(), 0);
  EXPECT_EQ(c->CheckGetClothes(4, CarryType::CleanSheets), 0);
  EXPECT_EQ(c->CheckGetClothes(4, CarryType::CleanClothes), 2);
  EXPECT_EQ(c->CheckGetClothes(1, CarryType::CleanClothes), 1);
}

TEST_F(CustomerTest, OnlyTheFirstOfTheQueueBecomesReadyAndTakesItems) {
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 5, 5)};
  Start();
  shoppers().CreateNewCustomer(CarryType::CleanClothes, 1);
  Stock(3);
  Seconds(4);
  std::vector<Customer*> q = Queue();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_TRUE(q[0]->IsReady());
  EXPECT_FALSE(q[1]->IsReady());
  EXPECT_FALSE(q[1]->_Bubble->activeSelf());
  EXPECT_EQ(q[1]->CheckGetClothes(3, CarryType::CleanClothes), 0);
  // The head wanted 5 and took all 3 in one step; it waits for the rest.
  EXPECT_EQ(q[0]->HeldCount(), 3);
  EXPECT_EQ(reception->GetItemCount(CarryType::CleanClothes), 0);
  EXPECT_EQ(q[0]->_AmountText->text(), "3/5");
}

TEST_F(CustomerTest, ACustomerWithoutPathFindingStaysOutsideEveryQueue) {
  TemplateSource::Instance().Register("Prefab/Customer/Test", [](World& w) {
    GameObject* o = w.CreateObject("Lost");
    o->SetTag("Customer");
    o->AddComponent<Customer>();
    return o;
  });
  tables->Customers.dataArray = {CustomerRow(1, CarryType::CleanClothes, 1, 1)};
  LogCapture log;
  Start();
  EXPECT_EQ(Customers().size(), 1u);
  EXPECT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::CleanClothes), 0);
  EXPECT_EQ(log.Count("path-finding component is missing"), 1);
}

}  // namespace
}  // namespace suds::test
