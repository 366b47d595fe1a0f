// The VIP and its counter: the hidden demand, serving by hand in several hand-overs, the flight
// into the hands last-laid first, the payment into the VIP pile and its collection without a
// cool-down, the pile layout, the first-VIP flag, and a counter that is not yet open.
#include <gmock/gmock.h>

#include <algorithm>

#include "unit/customers/VIPShop.h"

namespace suds::test {
namespace {

// Plays a VIP's visit on the VIPShop fixture, from arrival to payment and exit. ArrivedVip fills
// the customer row, starts the shop and lets the VIP walk in; GivePlayer and MovePlayer(kVipServe)
// then bring about the hand-over as frames run. Items go from the player to the counter's pile
// and, once the order is complete, into the VIP's hands, and money appears. A player left standing
// at the counter collects that money, so some tests move it to kAway first.
class VIPCounterTest : public VIPShop {
 protected:
  // Frames until `seconds` have passed; returns when each item first had the hands as parent.
  std::vector<double> HandTimes(CustomerVIP* vip, const std::vector<Ref<CarryItem>>& items, float seconds) {
    // -1 marks an item not yet seen in the hands, so the first sighting is the one stored and an
    // item that does not arrive keeps -1. Sampling once a frame makes a time accurate to about
    // 1/60 s.
    std::vector<double> at(items.size(), -1);
    GameObject* hands = vip->_ClothesRoot.Get();
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      Frames(1);
      for (size_t i = 0; i < items.size(); ++i)
        if (CarryItem* it = items[i].Get(); at[i] < 0 && it && it->gameObject()->parent() == hands)
          at[i] = world.time().time;
    }
    return at;
  }
  std::vector<Ref<CarryItem>> CounterItems() const {
    std::vector<Ref<CarryItem>> out;
    // Children come in laying order, lowest first. A Ref lets a test ask for an item after its
    // destruction and get null.
    for (GameObject* child : vipCounter->_carryRoot->children()) out.emplace_back(child->GetComponent<CarryItem>());
    return out;
  }
};

TEST_F(VIPCounterTest, TheVipQueuesUnderEmptyWhileItsBubbleShowsItsRealKind) {
  CustomerVIP* vip = ArrivedVip(4);
  ASSERT_TRUE(vip);
  EXPECT_TRUE(vip->IsVip);
  EXPECT_TRUE(shoppers().VipActive());
  // The VIP has two kinds: Empty is the key of its queue, the real kind is what the bubble shows.
  // The ordinary clean-clothes queue must therefore stay empty.
  EXPECT_EQ(vip->GetDemandType(), CarryType::Empty);
  EXPECT_EQ(vip->GetRealDemand(), CarryType::CleanClothes);
  EXPECT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::Empty), 1);
  EXPECT_EQ(shoppers().GetCustomerCountByCarryDemand(CarryType::CleanClothes), 0);
  EXPECT_EQ(shoppers().GetCurrCustomer(CarryType::CleanClothes), nullptr);
  // Seated at the counter: ready, bubble with the real kind's icon.
  EXPECT_EQ(vipCounter->Vip(), vip);
  EXPECT_TRUE(vip->IsReady());
  EXPECT_TRUE(vip->_Bubble->activeSelf());
  EXPECT_EQ(vip->Icon->sprite(), "UI/DemandIcon/CleanClothes");
  EXPECT_EQ(vip->_AmountText->text(), "0/4");
  EXPECT_EQ(vip->CarryWanted(), 4);
}

TEST_F(VIPCounterTest, ItemsPileOnTheCounterUntilTheOrderIsCompleteThenFlyLastLaidFirst) {
  CustomerVIP* vip = ArrivedVip(4);
  ASSERT_TRUE(vip);
  GivePlayer(3);
  MovePlayer(kVipServe);
  Seconds(1);
  EXPECT_TRUE(player->CheckEmpty());
  EXPECT_EQ(vip->HeldCount(), 3);
  EXPECT_EQ(vipCounter->CachedCount(), 3);
  EXPECT_EQ(vip->_AmountText->text(), "3/4");
  std::vector<Ref<CarryItem>> laid = CounterItems();
  ASSERT_EQ(laid.size(), 3u);
  for (size_t i = 0; i < laid.size(); ++i)
    EXPECT_NEAR(laid[i]->transform().localPosition.y, 0.1f * static_cast<float>(i), 1e-4) << "stacked by thickness";
  EXPECT_TRUE(vip->_ClothesRoot->children().empty()) << "nothing flies before the order is complete";

  GivePlayer(1);
  Frames(1);
  const double handOver = world.time().time;
  MovePlayer(kAway);  // so the pile stays to be looked at
  // Read in the hand-over frame, before the 0.2 s wait ends, while all four items are still
  // children of the counter.
  laid = CounterItems();
  ASSERT_EQ(laid.size(), 4u);
  std::vector<double> at = HandTimes(vip, laid, 1.5f);
  // Last laid first, one per 0.1 s, starting 0.2 s after the hand-over (plus each 0.2 s flight).
  for (size_t i = 0; i < 4; ++i) ASSERT_GT(at[i], 0) << "item " << i << " reached the hands";
  // The top item waits 0.2 s and flies 0.2 s, landing at 0.4 s; the bottom one follows three steps
  // later at 0.7 s, well within the 1.5 s watched.
  EXPECT_NEAR(at[3] - handOver, 0.4, 0.05);
  for (size_t i = 3; i > 0; --i) EXPECT_NEAR(at[i - 1] - at[i], 0.1, 0.03);
  for (const Ref<CarryItem>& item : laid) EXPECT_NEAR(glm::length(item->transform().localPosition.value()), 0.0f, 1e-4);

  const int price = GameMgr::GetCarryPrice(CarryType::CleanClothes);
  EXPECT_EQ(vipCounter->PileCount(), 4 * price);
  EXPECT_TRUE(vip->HasPaid());
  EXPECT_TRUE(vip->IsLeaving());
  EXPECT_FALSE(vip->_Bubble->activeSelf());
  EXPECT_FALSE(shoppers().VipActive());

  // Out of the volume the counter forgets it; at the exit the VIP goes, its items with it.
  Seconds(8);
  EXPECT_EQ(vipCounter->Vip(), nullptr);
  EXPECT_EQ(vipCounter->CachedCount(), 0);
  EXPECT_TRUE(Queue(CarryType::Empty).empty());
  for (const Ref<CarryItem>& item : laid) EXPECT_EQ(item.Get(), nullptr) << "destroyed, not pooled";
}

TEST_F(VIPCounterTest, TwoHandOversWithinTheCheckDelayRaiseEachItemOnceAndPayOnce) {
  CustomerVIP* vip = ArrivedVip(4);
  ASSERT_TRUE(vip);
  GivePlayer(3);
  MovePlayer(kVipServe);
  Frames(2);
  ASSERT_EQ(vip->HeldCount(), 3);
  Seconds(0.1f);
  // The hand-overs are about 0.1 s apart and each is checked 0.2 s later, so the first check
  // already counts four items and the second finds the same four. Raising or paying twice would
  // show as more than 4 raised items or a larger pile.
  GivePlayer(1);  // both checks then find the order complete
  Frames(1);
  ASSERT_EQ(vip->HeldCount(), 4);
  MovePlayer(kAway);
  Seconds(1.5f);
  EXPECT_EQ(vip->RaisedCount(), 4);
  EXPECT_EQ(vip->_ClothesRoot->children().size(), 4u);
  EXPECT_EQ(vipCounter->PileCount(), 4 * GameMgr::GetCarryPrice(CarryType::CleanClothes));
  EXPECT_EQ(shoppers().ServedCount(), 1);
}

TEST_F(VIPCounterTest, OnlyTheWantedKindIsTakenAndNeverMoreThanWanted) {
  CustomerVIP* vip = ArrivedVip(2);
  ASSERT_TRUE(vip);
  GivePlayer(3, CarryType::CleanSheets);
  MovePlayer(kVipServe);
  Seconds(0.5f);
  EXPECT_EQ(vip->HeldCount(), 0);
  EXPECT_EQ(vipCounter->CachedCount(), 0);
  EXPECT_FALSE(player->CheckEmpty()) << "other kinds stay with the player";

  MovePlayer(kAway);
  Frames(2);
  // The sheets must leave the hands here, or they alone would satisfy the last check, which is
  // meant for the 5 - 2 = 3 clean items left.
  player->DeliveryAllCarry();
  GivePlayer(5);
  MovePlayer(kVipServe);
  Seconds(0.5f);
  EXPECT_EQ(vip->HeldCount(), 2);
  EXPECT_EQ(vipCounter->CachedCount(), 2);
  EXPECT_FALSE(player->CheckEmpty()) << "three clean items are left over";
}

TEST_F(VIPCounterTest, ThePlayerCollectsThePileAtOnceWhenTheVipWantsNothingMore) {
  ArrivedVip(1);
  ASSERT_TRUE(vipCounter->Vip());
  GivePlayer(1);
  MovePlayer(kVipServe);  // hands over, then stays while the VIP pays
  const int paid = GameMgr::GetCarryPrice(CarryType::CleanClothes);
  const int before = Purse();
  int paidAt = -1, shrankAt = -1;
  for (int f = 0; f < 120 && shrankAt < 0; ++f) {
    Frames(1);
    const int now = vipCounter->PileCount();
    // paidAt is the first frame with the full sum, shrankAt the first later frame with less. A 0.5
    // s cool-down would put about 30 frames between them.
    if (paidAt < 0 && now == paid) paidAt = f;
    if (paidAt >= 0 && now < paid) shrankAt = f;
  }
  ASSERT_GE(paidAt, 0) << "the VIP paid into the pile";
  ASSERT_GE(shrankAt, 0);
  EXPECT_LE(shrankAt - paidAt, 2) << "no 0.5 s cool-down at the VIP counter";
  Seconds(2);
  EXPECT_EQ(vipCounter->PileCount(), 0);
  EXPECT_FALSE(vipCounter->InPop());
  EXPECT_EQ(Purse(), before + paid);
  EXPECT_TRUE(std::filesystem::exists(dataDir / "localData.txt"));
}

TEST_F(VIPCounterTest, PileLaysTwoByTwoLayers) {
  ArrivedVip(1);
  vipCounter->CreatMoney(9);
  std::vector<Money*> pile = vipCounter->PileObjects();
  ASSERT_EQ(pile.size(), 9u);
  struct Case {
    size_t index;
    glm::vec3 at;
  };
  // Index i lies at x = -(i % 2), z = 0.4 * ((i / 2) % 2) and y = 0.2 * (i / 4). For i = 5 that is
  // x = -1, z = 0, y = 0.2: the second object of the second layer.
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{1, {-1, 0, 0}}, Case{2, {0, 0, 0.4f}}, Case{3, {-1, 0, 0.4f}},
                        Case{5, {-1, 0.2f, 0}}, Case{8, {0, 0.4f, 0}}}) {
    const glm::vec3 p = pile[c.index]->transform().localPosition;
    EXPECT_NEAR(p.x, c.at.x, 0.051f) << "object " << c.index;
    EXPECT_NEAR(p.y, c.at.y, 0.051f) << "object " << c.index;
    EXPECT_FLOAT_EQ(p.z, c.at.z) << "object " << c.index;
  }
  for (Money* m : pile) {
    EXPECT_EQ(m->Amount, 1);
    EXPECT_EQ(m->gameObject()->parent(), vipCounter->_moneyRoot.Get());
  }
}

TEST_F(VIPCounterTest, TheFirstVipToSitDownIsRememberedInTheSave) {
  EXPECT_FALSE(SaveData().VIPAppear);
  ArrivedVip(1);
  ASSERT_TRUE(vipCounter->Vip());
  EXPECT_TRUE(SaveData().VIPAppear);
  ASSERT_TRUE(WriteGameSaveData());
  // With the flag cleared in memory, a true value after loading must have come from the file.
  SaveData().VIPAppear = false;
  LoadGameSaveData();
  EXPECT_TRUE(SaveData().VIPAppear) << "a later start does not show the VIP again";
}

TEST_F(VIPCounterTest, AVipAtACounterThatIsNotOpenStandsAtItsSlot) {
  // VIPShop adds the counter's row last, so back() is machine 110. The price must be set before
  // ArrivedVip, which starts the shop.
  tables->Machines.dataArray.back().Price = 500;  // offered, not bought
  CustomerVIP* vip = ArrivedVip(2, /*group=*/1);  // unlocked by the reception instead
  ASSERT_TRUE(vip);
  EXPECT_EQ(MachineMgr::Instance().GetLockState(110), MachineLockState::Locked);
  EXPECT_EQ(vipCounter->Vip(), nullptr);
  EXPECT_FALSE(vip->IsReady());
  EXPECT_FALSE(SaveData().VIPAppear);
  GivePlayer(2);
  MovePlayer(kVipServe);
  Seconds(0.5f);
  EXPECT_EQ(vip->HeldCount(), 0);
  EXPECT_FALSE(player->CheckEmpty());
}

}  // namespace
}  // namespace suds::test
