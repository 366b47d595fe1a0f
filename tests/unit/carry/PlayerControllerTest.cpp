// The player: its purse, its carry capacity, the "max" indicator and drag steering.
#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include "unit/carry/CarryTestScene.h"
#include "carry/PlayerController.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "platform/CharacterMover.h"
#include "platform/UIWidgets.h"
#include "staff/WorkerMgr.h"

namespace suds::testing {
namespace {

// Checks the player's purse, capacity and steering against numbers fixed in SetUp: a carry amount
// of 5 and a speed of 10. Money lives in the save record and the label follows it. Movement is
// driven through the world's pointer input, one frame at a time, and read back from the transform.
// Tests of the indicator and of steering therefore need frames to run before they check.
class PlayerControllerTest : public CarryTestScene {
 protected:
  void SetUp() override {
    CarryTestScene::SetUp();
    GameObject* labelObj = world.CreateObject("CreditText");
    label = labelObj->AddComponent<Text>();
    maxTip = world.CreateObject("MaxTip");
    player = MakeCarrier<PlayerController>("Player");
    player->gameObject()->AddComponent<CharacterMover>();
    player->_CreditText = label;
    player->_maxTip = maxTip;
    // Capacity and speed are read from the shared WorkerMgr, not from the player, so the results
    // expected below depend on these two values.
    WorkerMgr::Instance().PlayerCarryAmount = 5;
    WorkerMgr::Instance().PlayerMoveSpeed = 10.0f;
  }
  void SetMoney(int money) {
    // GetMoney adds to what is there, so the record is zeroed first. Going through GetMoney also
    // refreshes the label.
    SaveData().Money = 0;
    player->GetMoney(money);
  }
  // Holds the pointer at `at` for `frames` frames after pressing it at `anchor`.
  void Drag(glm::vec2 anchor, glm::vec2 at, int frames) {
    // The first pressed frame fixes the anchor, and later frames steer by the offset from it.
    // Without this frame of its own, `at` would become the anchor.
    world.input().SetPointer(true, anchor);
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      world.input().SetPointer(true, at);
      Frames(1);
    }
  }
  void Release() {
    world.input().SetPointer(false, {0, 0});
    Frames(1);
  }
  glm::vec3 Position() const { return player->transform().position(); }

  PlayerController* player = nullptr;
  Text* label = nullptr;
  GameObject* maxTip = nullptr;
};

TEST_F(PlayerControllerTest, TryPayPaysWhatThePurseHolds) {
  struct Case {
    int money, pay, paid, left;
  };
  // TryPay takes the smaller of purse and price: 30 paying 50 hands over 30 and leaves 0. A zero
  // or negative amount pays nothing, so -5 can't add money.
  for (Case c : {Case{30, 50, 30, 0}, Case{30, 20, 20, 10}, Case{30, 30, 30, 0}, Case{0, 5, 0, 0},
                 Case{30, 0, 0, 30}, Case{30, -5, 0, 30}}) {
    SetMoney(c.money);
    EXPECT_EQ(player->TryPay(c.pay), c.paid) << c.money << " paying " << c.pay;
    EXPECT_EQ(SaveData().Money, c.left) << c.money << " paying " << c.pay;
  }
}

TEST_F(PlayerControllerTest, TryPayUpgradeIsAllOrNothing) {
  struct Case {
    int money, price;
    bool paid;
    int left;
  };
  // A price above the purse leaves it untouched, where TryPay would empty it. A negative price is
  // refused too.
  for (Case c : {Case{30, 50, false, 30}, Case{30, 30, true, 0}, Case{30, 10, true, 20}, Case{30, -10, false, 30}}) {
    SetMoney(c.money);
    EXPECT_EQ(player->TryPayUpgrade(c.price), c.paid) << c.money << " for " << c.price;
    EXPECT_EQ(SaveData().Money, c.left) << c.money << " for " << c.price;
  }
}

TEST_F(PlayerControllerTest, ThePurseLabelShowsTheShortenedAmount) {
  SetMoney(1234);
  EXPECT_EQ(label->text(), "1.2K");
  EXPECT_FLOAT_EQ(player->GetMoneyAmount(), 1234.0f);
  // 234 is left but the label reads 230, so its text can't stand in for the exact amount.
  player->TryPay(1000);
  EXPECT_EQ(label->text(), "230");
}

TEST_F(PlayerControllerTest, ThePurseHoldsAtItsTopInsteadOfWrapping) {
  SetMoney(2147480000);
  // The sum, 2147530000, is beyond the largest 32-bit int, 2147483647, and is held there.
  player->GetMoney(50000);
  EXPECT_EQ(SaveData().Money, 2147483647);
}

TEST_F(PlayerControllerTest, TryGetCarryFollowsTheCapacityRules) {
  Give(player, {CarryType::CleanSheets});
  // One set of sheets fills the hands whatever the capacity, and empty hands take just one carpet
  // of the three wanted.
  EXPECT_EQ(player->TryGetCarry(3, CarryType::CleanSheets), 0);
  player->DeliveryAllCarry();
  EXPECT_EQ(player->TryGetCarry(3, CarryType::DirtyCarpet), 1);

  Give(player, {CarryType::CleanClothes, CarryType::CleanClothes});
  // Holding 2 of 5 leaves room for 3. The call only answers and takes nothing, as the next one
  // still finds room for 2. A different kind gets 0.
  EXPECT_EQ(player->TryGetCarry(10, CarryType::CleanClothes), 3);
  EXPECT_EQ(player->TryGetCarry(2, CarryType::CleanClothes), 2);
  EXPECT_EQ(player->TryGetCarry(1, CarryType::IroningClothes), 0);
}

TEST_F(PlayerControllerTest, TheMaxIndicatorShowsWhenTheHandsAreFull) {
  // A single set of sheets leaves no room for more, yet the indicator stays off. Five clothes, the
  // full capacity, turn it on.
  Give(player, {CarryType::CleanSheets});
  Frames(1);
  EXPECT_FALSE(maxTip->activeSelf());
  player->DeliveryAllCarry();
  Give(player, std::vector<CarryType>(5, CarryType::CleanClothes));
  Frames(1);
  EXPECT_TRUE(maxTip->activeSelf());
  EXPECT_TRUE(player->GetFlag("Holding"));
}

TEST_F(PlayerControllerTest, AnyDragWalksAtFullSpeedScreenRightToPlusX) {
  // Offsets of 1 and 1000 give the same walk, because only the drag's direction counts, not its
  // length.
  for (float offset : {1.0f, 1000.0f}) {
    player->transform().SetPosition({0, 0, 0});
    Drag({40, 500}, {40 + offset, 500}, 60);  // one second at 10 units per second
    // One frame's step is 10 / 60, about 0.17, so the tolerance of 0.2 allows for one frame more
    // or less.
    EXPECT_NEAR(Position().x, 10.0f, 0.2f) << "drag of " << offset;
    EXPECT_NEAR(Position().z, 0.0f, 1e-4f);
    EXPECT_TRUE(player->CheckMove());
    Release();
    EXPECT_FALSE(player->CheckMove());
  }
}

TEST_F(PlayerControllerTest, ScreenUpWalksTowardPlusZAndTurnsThePlayer) {
  // 30 frames are half a second, which makes 5 units at speed 10.
  Drag({500, 500}, {500, 800}, 30);
  EXPECT_NEAR(Position().z, 5.0f, 0.2f);
  EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
  glm::vec3 facing = player->transform().forward();
  EXPECT_NEAR(facing.z, 1.0f, 1e-3f);
}

TEST_F(PlayerControllerTest, TheFingerOnItsAnchorDoesNotWalk) {
  // A zero offset has no direction, so the pointer being down is not enough to walk.
  Drag({500, 500}, {500, 500}, 10);
  EXPECT_FALSE(player->CheckMove());
  EXPECT_EQ(Position(), glm::vec3(0.0f));
}

TEST_F(PlayerControllerTest, NoMovementWhileTheGameTakesControl) {
  GameObject* mgrObj = world.CreateObject("GameMgr");
  mgrObj->SetActive(false);  // a switch holder only: its start-up is not what this test is about
  GameMgr* mgr = mgrObj->AddComponent<GameMgr>();
  mgr->PlayerOperability = false;
  Drag({500, 500}, {800, 500}, 10);
  EXPECT_EQ(Position(), glm::vec3(0.0f));
  EXPECT_FALSE(player->CheckMove());
}

}  // namespace
}  // namespace suds::testing
