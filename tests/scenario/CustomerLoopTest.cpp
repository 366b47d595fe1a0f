// The whole loop on the shipped level, the player steered by the pointer only: dirty clothes from
// the basket through the washer to the reception's carry area; a customer raises them 0.1 s apart
// and pays once; the pile lies 0.5 s, then flies to the purse; the save is written when the pile is
// empty; and the money buys the second washer.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "ShopFixture.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "customers/Customer.h"
#include "customers/Reception.h"
#include "customers/ShopperMgr.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {
namespace {

constexpr const char* kPickup = "Shop/Machines/Basket/PickupArea";
constexpr const char* kLoad = "Shop/Machines/Washer1/WashingArea";
constexpr const char* kUnload = "Shop/Machines/Washer1/ClothesArea";
constexpr const char* kCarryArea = "Shop/Machines/ReceptionA/CarryArea_Clean";
constexpr const char* kMoneyArea = "Shop/Machines/ReceptionA/MoneyVolume";
constexpr const char* kPad2 = "Shop/Machines/Washer2/BuyArea";
constexpr int kWasher2 = 104, kPrice2 = 60;

class CustomerLoop : public ShopFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartGame()); }
  Reception* Counter() { return Object("Shop/Machines/ReceptionA")->GetComponent<Reception>(); }
  int Held() { return player()->CarryCount(); }
  // One washer load from the basket to the counter's clean-clothes area.
  void WashAndDeliver(const std::function<void()>& atCounter = {}) {
    ASSERT_TRUE(WalkTo(PositionOf(kPickup)));
    for (int i = 0; i < 180 && Held() < 6; ++i) Frame();
    Drag({1, 0}, 8);
    ASSERT_TRUE(WalkTo(PositionOf(kLoad)));
    Idle(GameMgr::Config().DryMachineWashSec + 1.0f);
    ASSERT_TRUE(WalkTo(PositionOf(kUnload)));
    Idle(0.2f);
    ASSERT_GT(Held(), 0);
    ASSERT_TRUE(WalkTo(PositionOf(kCarryArea), 0.3f, 12, atCounter));
    Idle(0.2f, atCounter);
    ASSERT_EQ(Held(), 0) << "the carry area took the whole load";
  }
};

TEST_F(CustomerLoop, FromTheBasketToTheCounterToThePurseAndOnToTheSecondWasher) {
  Reception* counter = Counter();
  ASSERT_NE(counter, nullptr);
  // The first customer of the day waits at the head of its queue and takes its order.
  Ref<Customer> c = ShopperMgr::Instance().GetCurrCustomer(CarryType::CleanClothes);
  ASSERT_TRUE(c);
  std::vector<double> raisedAt;
  int raised = 0;
  long long paid = 0;
  int payments = 0;
  const auto watch = [&] {
    if (Customer* now = c.Get()) {
      if (now->RaisedCount() > raised) raisedAt.push_back(world().time().time);
      raised = now->RaisedCount();
    }
    if (counter->CreditsPaidIn() != paid) ++payments;
    paid = counter->CreditsPaidIn();
  };
  ASSERT_NO_FATAL_FAILURE(WashAndDeliver(watch));
  Idle(3, watch);
  ASSERT_GE(raisedAt.size(), 1u);
  for (size_t i = 1; i < raisedAt.size(); ++i) EXPECT_NEAR(raisedAt[i] - raisedAt[i - 1], 0.1, 1.0 / 60 + 1e-6);
  EXPECT_EQ(payments, 1) << "one payment for the whole order";
  const long long price = GameMgr::GetCarryPrice(CarryType::CleanClothes);
  EXPECT_EQ(counter->CreditsPaidIn(), price * static_cast<long long>(raisedAt.size()));
  EXPECT_EQ(counter->PileCount(), counter->CreditsPaidIn());

  // The pile: the player walks in; every object flies to the purse and the save follows.
  const int before = SaveData().Money;
  std::filesystem::remove(SaveFile());
  ASSERT_TRUE(WalkTo(PositionOf(kMoneyArea), 0.3f, 12));
  Idle(2);
  EXPECT_EQ(counter->PileCount(), 0);
  EXPECT_EQ(SaveData().Money, before + counter->CreditsPaidIn());
  ASSERT_TRUE(std::filesystem::exists(SaveFile())) << "written when the pile was empty";
  EXPECT_EQ(ReadSaveFile().Money, SaveData().Money);

  // More loads and more customers until the second washer is paid for.
  for (int round = 0; round < 8 && SaveData().Money < kPrice2; ++round) {
    ASSERT_NO_FATAL_FAILURE(WashAndDeliver());
    Idle(30);
    ASSERT_TRUE(WalkTo(PositionOf(kMoneyArea), 0.3f, 12));
    Idle(2);
  }
  ASSERT_GE(SaveData().Money, kPrice2);
  EXPECT_EQ(counter->CreditsCollected(), counter->CreditsPaidIn()) << "every credit reached the purse once";
  ASSERT_TRUE(WalkTo(PositionOf(kPad2), 0.2f, 12));
  Idle(3);
  EXPECT_TRUE(MachineMgr::Instance().CheckMachineActive(kWasher2));
}

}  // namespace
}  // namespace suds
