// The VIP counter on the shipped level: once bought it seats a VIP at the head of the VIP queue
// (the counter's volume holds that slot), the player serves it from the near side, and the payment
// is collected there and reaches the purse; only the first VIP of a save is shown by the camera,
// also across a restart.
#include <vector>

#include "ShopFixture.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "core/TemplateSource.h"
#include "customers/CustomerVIP.h"
#include "customers/VIPReception.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {
namespace {

constexpr const char* kCounter = "Shop/Machines/VIPCounter";
constexpr int kVipCounterId = 110;

class VIPCounterShop : public ShopFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartGame()); }
  VIPReception* Counter() { return Object(kCounter)->GetComponent<VIPReception>(); }
  // A VIP from the shipped VIP row, made the way the shopper manager makes one.
  CustomerVIP* MakeVip() {
    const ShopperDataCell* row = nullptr;
    for (const ShopperDataCell& r : GameMgr::Instance().Tables().Customers.dataArray)
      if (r.Id == kVipCounterId) row = &r;
    EXPECT_NE(row, nullptr) << "the shipped VIP row";
    if (!row) return nullptr;
    TemplateFactory make = TemplateSource::Instance().Load(row->ModelPaths.front());
    GameObject* made = make ? make(world()) : nullptr;
    CustomerVIP* vip = made ? made->GetComponent<CustomerVIP>() : nullptr;
    EXPECT_NE(vip, nullptr) << "the VIP template carries a CustomerVIP";
    if (!vip) return nullptr;
    EXPECT_TRUE(made->CompareTag("VIPCustomer"));
    made->SetParent(GameMgr::Instance()._CustomerStartRoot.Get(), false);
    vip->Init(*row);
    return vip;
  }
};

TEST_F(VIPCounterShop, ABoughtCounterSeatsTheVipAndThePlayerServesAndCollectsThere) {
  EXPECT_EQ(MachineMgr::Instance().GetLockState(kVipCounterId), MachineLockState::Disabled)
      << "offered only after the second washer";
  MachineMgr::Instance().ActiveMachine(104);
  Idle(1);
  VIPReception* counter = Counter();
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->LockState(), MachineLockState::Locked);
  // Bought on its pad, on the player's side of the counter.
  const glm::vec3 pad = PositionOf(std::string(kCounter) + "/BuyArea");
  const int purse = SaveData().Money;
  player()->GetMoney(counter->Price);
  player()->transform().SetPosition(pad + glm::vec3(0, 0, -2.5f));
  ASSERT_TRUE(WalkTo(pad, 0.2f));
  for (int i = 0; i < 60 * 5 && counter->LockState() != MachineLockState::Active; ++i) Frame();
  ASSERT_EQ(counter->LockState(), MachineLockState::Active);
  EXPECT_EQ(SaveData().Money, purse) << "the counter's whole price was paid";
  EXPECT_FALSE(Object(std::string(kCounter) + "/BuyArea")->activeSelf());
  Drag({0, -1}, 20);  // off to one side while the VIP comes

  Ref<CustomerVIP> vip(MakeVip());
  ASSERT_TRUE(vip);
  for (int i = 0; i < 60 * 12 && counter->Vip() != vip.Get(); ++i) Frame();
  ASSERT_EQ(counter->Vip(), vip.Get()) << "the VIP reached the counter's volume";
  EXPECT_TRUE(vip->IsReady());
  EXPECT_TRUE(SaveData().VIPAppear);
  EXPECT_FALSE(GameMgr::Instance().PlayerOperability) << "the first VIP is shown: the camera flies there";
  for (int i = 0; i < 60 * 6 && !GameMgr::Instance().PlayerOperability; ++i) Frame();
  ASSERT_TRUE(GameMgr::Instance().PlayerOperability) << "the camera came back";

  GameMgr& mgr = GameMgr::Instance();
  for (int i = 0; i < vip->Amount(); ++i)
    player()->GetCarry(mgr.GetCarryItem(nullptr, CarryType::CleanClothes)->GetComponent<CarryItem>());
  const glm::vec3 serve = Object(kCounter)->transform().position() + glm::vec3(0, 0, -1.3f);
  const int before = SaveData().Money;
  const int price = vip->Amount() * GameMgr::GetCarryPrice(CarryType::CleanClothes);
  ASSERT_TRUE(WalkTo(serve, 0.3f));
  Idle(3);
  EXPECT_TRUE(!vip || vip->HasPaid());
  EXPECT_EQ(counter->PileCount(), 0) << "collected while standing there";
  EXPECT_EQ(SaveData().Money, before + price);
  Idle(8);
  EXPECT_FALSE(vip) << "the VIP walked out and was destroyed";

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_TRUE(SaveData().VIPAppear);
  ASSERT_EQ(Counter()->LockState(), MachineLockState::Active);
  Ref<CustomerVIP> second(MakeVip());
  ASSERT_TRUE(second);
  for (int i = 0; i < 60 * 12 && Counter()->Vip() != second.Get(); ++i) {
    Frame();
    ASSERT_TRUE(GameMgr::Instance().PlayerOperability) << "no second show";
  }
  EXPECT_EQ(Counter()->Vip(), second.Get());
}

}  // namespace
}  // namespace suds
