// The first loop on the shipped level, the player steered by the pointer only: the basket fills
// the hands, a washer takes up to its free load and washes a full one, and the finished items are
// taken from its output stack in one step.
#include <algorithm>
#include <vector>

#include "ShopFixture.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "machines/DryMachine.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {
namespace {

constexpr const char* kPickup = "Shop/Machines/Basket/PickupArea";
constexpr const char* kLoad = "Shop/Machines/Washer1/WashingArea";
constexpr const char* kUnload = "Shop/Machines/Washer1/ClothesArea";
constexpr int kCapacity = 6;  // Config PlayerDefaultCarryMax; the washer's Maxput is 6 too

class FirstLoop : public ShopFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartGame()); }
  DryMachine* Washer() {
    GameObject* o = Object("Shop/Machines/Washer1");
    return o ? o->GetComponent<DryMachine>() : nullptr;
  }
  int Held() { return player() ? player()->CarryCount() : -1; }
  // Stands at the basket until the hands hold `count` items (or 3 s pass).
  void FillAtBasket(int count) {
    ASSERT_TRUE(WalkTo(PositionOf(kPickup)));
    for (int i = 0; i < 180 && Held() < count; ++i) Frame();
    ASSERT_EQ(Held(), count);
  }
  void StepOff() { Drag({1, 0}, 8); }  // out of the pickup area to the right, before it gives more
};

TEST_F(FirstLoop, StandingAtTheBasketFillsTheHandsATenthOfASecondApartUpToCapacity) {
  ASSERT_NE(player(), nullptr);
  ASSERT_TRUE(WalkTo(PositionOf(kPickup)));
  std::vector<double> arrivals;
  int last = Held();
  Idle(1.5f, [&] {
    if (Held() > last) arrivals.push_back(world().time().time);
    last = Held();
  });
  EXPECT_EQ(Held(), kCapacity);
  ASSERT_EQ(arrivals.size(), static_cast<size_t>(kCapacity));
  for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 0.1, 1.0 / 60 + 1e-6);
  for (CarryItem* item : player()->CarryItems()) EXPECT_EQ(item->Type, CarryType::DirtyClothes);
  EXPECT_TRUE(Object("Shop/Player/MaxTip")->activeSelf()) << "full hands show the max indicator";
  EXPECT_GE(audio->CountPlays("ClothesGot"), kCapacity);
}

TEST_F(FirstLoop, MovingInThePickupAreaPausesTheFlowAndStandingStillResumesIt) {
  ASSERT_TRUE(WalkTo(PositionOf(kPickup)));
  for (int i = 0; i < 120 && Held() < 2; ++i) Frame();
  ASSERT_GE(Held(), 2);
  // Small steps to and fro without lifting the finger stay inside the area; nothing arrives.
  Press();
  const int before = Held();
  for (int frame = 0; frame < 36; ++frame) {
    HoldOff({0, (frame / 3) % 2 ? 1.0f : -1.0f});
    Frame();
    EXPECT_EQ(Held(), before) << "walking pauses the basket";
  }
  Lift();
  Idle(0.5f);
  EXPECT_GT(Held(), 2) << "standing still again resumes it";
}

TEST_F(FirstLoop, AWasherTakesUpToItsFreeLoadAndStartsWhenTheLoadIsFull) {
  DryMachine* washer = Washer();
  ASSERT_NE(washer, nullptr);
  FillAtBasket(4);
  StepOff();
  ASSERT_TRUE(WalkTo(PositionOf(kLoad)));
  Idle(0.5f);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(washer->clothesInWash, 4);
  EXPECT_EQ(washer->State, MachineState::Idle) << "a partial load waits";
  EXPECT_GE(audio->CountPlays("ClothesIntoDryMachine"), 1);

  FillAtBasket(kCapacity);
  StepOff();
  ASSERT_TRUE(WalkTo(PositionOf(kLoad)));
  Idle(0.3f);
  EXPECT_EQ(Held(), kCapacity - 2) << "only the free load of 2 is handed over";
  EXPECT_EQ(washer->clothesInWash, 6);
  EXPECT_EQ(washer->State, MachineState::Working);
}

TEST_F(FirstLoop, FinishedItemsWaitOnTheOutputStackAndAreTakenAllInOneStep) {
  DryMachine* washer = Washer();
  ASSERT_NE(washer, nullptr);
  FillAtBasket(kCapacity);
  StepOff();
  ASSERT_TRUE(WalkTo(PositionOf(kLoad)));
  Idle(GameMgr::Config().DryMachineWashSec + 1.0f);
  EXPECT_EQ(washer->State, MachineState::Idle);
  ASSERT_EQ(washer->GetOutCount(), kCapacity) << "the clean batch waits on the output stack";

  int before = Held();
  int gainedInOneFrame = 0;
  const auto watch = [&] {
    gainedInOneFrame = std::max(gainedInOneFrame, Held() - before);
    before = Held();
  };
  ASSERT_TRUE(WalkTo(PositionOf(kUnload), 0.12f, 8, watch));
  Idle(0.2f, watch);
  EXPECT_EQ(Held(), kCapacity);
  EXPECT_EQ(gainedInOneFrame, kCapacity) << "the whole stack moves in one physics step";
  EXPECT_EQ(washer->GetOutCount(), 0);
  for (CarryItem* item : player()->CarryItems()) EXPECT_EQ(item->Type, CarryType::CleanClothes);
}

}  // namespace
}  // namespace suds
