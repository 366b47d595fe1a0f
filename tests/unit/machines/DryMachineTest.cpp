// The washing machine: loading up to its batch, the wash, the finishing step with output room,
// the conversion of items, and unloading all in one physics step.
#include <gtest/gtest.h>

#include <vector>

#include "common/SceneKit.h"
#include "carry/PlayerController.h"
#include "unit/machines/MachineRig.h"

namespace suds::test {
namespace {

using DryMachineWash = MachineRig;

// The carriers stand far from the washer and OnRoleStay is called by hand, so each call is exactly
// one handover and the physics areas play no part.
TEST_F(DryMachineWash, APartialLoadWaitsShowingItsCountAndTheRestStartsTheWash) {
  TestWasher* w = AddWasher(10, 10, CarryType::DirtyClothes, CarryType::CleanClothes);
  TestCarrier* first = AddCarrier("AIPlayer", {0, 0, 20});
  TestCarrier* second = AddCarrier("AIPlayer", {0, 0, 25}, 20);
  // This frame must come before Give, because a carrier's first frame empties its stack and the
  // load would be lost.
  Frames(1);
  Give(first, CarryType::DirtyClothes, 4);
  Give(second, CarryType::DirtyClothes, 9);

  w->OnRoleStay(first);
  EXPECT_EQ(w->clothesInWash, 4);
  EXPECT_TRUE(first->CheckEmpty());
  Seconds(0.3f);
  // Time alone never starts a short batch: 4 of 10 still leaves the machine Idle after 0.3 s.
  EXPECT_EQ(w->State, MachineState::Idle);
  EXPECT_EQ(w->PutCells.Count(), 4);
  EXPECT_TRUE(w->CarryAmountTipObj->activeSelf());
  EXPECT_EQ(w->CarryAmountTip->text(), "4/10");

  w->OnRoleStay(second);  // 9 held, 6 wanted
  EXPECT_EQ(second->CarryCount(), 3);
  EXPECT_EQ(w->clothesInWash, 10);
  EXPECT_EQ(w->State, MachineState::Working);
  // Read before any frame runs, so the countdown still holds the whole wash time. The call that
  // brings the load to 10 is also the one that starts the wash.
  EXPECT_FLOAT_EQ(w->leftTime, 2.0f);
  Frames(1);
  EXPECT_FALSE(w->CarryAmountTipObj->activeSelf());  // hidden while working
  EXPECT_TRUE(w->CheckPutFull());

  // Full: nothing more is taken, and a working machine ignores its loading area.
  w->OnRoleStay(second);
  EXPECT_EQ(second->CarryCount(), 3);
}

TEST_F(DryMachineWash, ACarrierOfAnotherKindHandsOverNothing) {
  TestWasher* w = AddWasher(10, 10, CarryType::DirtyClothes, CarryType::CleanClothes);
  TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 20});
  Frames(1);
  // All ten places are free, so only the kind can be the reason for the refusal, and the carrier
  // must keep its three items.
  Give(c, CarryType::WetShoes, 3);
  w->OnRoleStay(c);
  EXPECT_EQ(w->clothesInWash, 0);
  EXPECT_EQ(c->CarryCount(), 3);
}

TEST_F(DryMachineWash, FinishedItemsMoveOnlyAsFastAsTheOutputStackHasRoom) {
  TestWasher* w = AddWasher(10, 10, CarryType::DirtyClothes, CarryType::CleanClothes, 1.0f);
  TestCarrier* loader = AddCarrier("AIPlayer", {0, 0, 20});
  Frames(1);
  // Filling 8 of the 10 output places beforehand leaves room for just two finished items.
  for (int i = 0; i < 8; ++i) w->OutCells.Push(NewItem(CarryType::CleanClothes));
  Give(loader, CarryType::DirtyClothes, 10);
  w->OnRoleStay(loader);
  Seconds(1.2f);

  EXPECT_EQ(w->OutCells.Count(), 10);
  // Two of the ten moved out and 8 wait inside. The machine stays Working with its countdown held
  // at zero, although 0.2 s more than the wash time has passed.
  EXPECT_EQ(w->clothesInWash, 8);
  EXPECT_EQ(w->State, MachineState::Working);
  EXPECT_FLOAT_EQ(w->leftTime, 0.0f);
  EXPECT_FLOAT_EQ(w->imgWashingProgress->fillAmount(), 1.0f);

  // Five free places let five more out on the next frame: 8 - 5 = 3 remain.
  for (int i = 0; i < 5; ++i) w->OutCells.Pop();
  Frames(1);
  EXPECT_EQ(w->OutCells.Count(), 10);
  EXPECT_EQ(w->clothesInWash, 3);
  EXPECT_EQ(w->State, MachineState::Working);

  while (w->OutCells.Count() > 4) w->OutCells.Pop();
  Frames(1);
  // The last three join the four left in the stack. Only when nothing waits inside does the
  // machine go back to Idle.
  EXPECT_EQ(w->OutCells.Count(), 7);
  EXPECT_EQ(w->clothesInWash, 0);
  EXPECT_EQ(w->State, MachineState::Idle);
  EXPECT_TRUE(w->PutCells.Empty());
}

TEST_F(DryMachineWash, AWasherGivesBackTheSameObjectsCleanAndStackedOnItsRoot) {
  TestWasher* w = AddWasher(3, 10, CarryType::DirtyClothes, CarryType::CleanClothes, 0.5f);
  TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 20});
  Frames(1);
  Give(c, CarryType::DirtyClothes, 3);
  // Copied before the handover, which empties the carrier, so the output can be compared with the
  // input by pointer.
  const std::vector<CarryItem*> loaded = c->CarryItems();
  w->OnRoleStay(c);
  Seconds(0.8f);

  ASSERT_EQ(w->OutCells.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    CarryItem* out = w->OutCells.At(i);
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), out), loaded.end());
    EXPECT_EQ(out->Type, CarryType::CleanClothes);
    EXPECT_EQ(out->gameObject()->parent(), w->RootClothes());
    // Items are stacked 0.1 apart from the root upwards, so the third lies at 0.2.
    EXPECT_FLOAT_EQ(out->transform().localPosition.y, 0.1f * static_cast<float>(i));
  }
}

TEST_F(DryMachineWash, OtherPairsSwapEachInputForANewPooledItemOfTheSameColour) {
  TestWasher* w = AddWasher(2, 10, CarryType::WetShoes, CarryType::DryShoes, 0.5f);
  TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 20});
  Frames(1);
  Give(c, CarryType::WetShoes, 2, CarryColor::Green);
  const std::vector<CarryItem*> loaded = c->CarryItems();
  ObjectPools& wetPool = GameMgr::Instance().CarryPools.at(CarryType::WetShoes);
  // Counted after Give, when both shoes are already out of the pool, so the later rise of two
  // comes only from the wash returning them.
  const size_t idleBefore = wetPool.IdleCount();
  w->OnRoleStay(c);
  Seconds(0.8f);

  ASSERT_EQ(w->OutCells.Count(), 2);
  for (CarryItem* out : w->OutCells.Items()) {
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), out), loaded.end());
    EXPECT_EQ(out->Type, CarryType::DryShoes);
    EXPECT_EQ(out->Color, CarryColor::Green);
    EXPECT_EQ(out->gameObject()->parent(), w->RootClothes());
  }
  EXPECT_EQ(wetPool.IdleCount(), idleBefore + 2);  // the inputs went back to their pool
}

TEST_F(DryMachineWash, UnloadingTakesAllItFitsInOneStepAndManagersTakeNothing) {
  TestWasher* w = AddWasher(10, 10, CarryType::DirtyClothes, CarryType::CleanClothes);
  // The unloading area is at x = 3 and the loading area at x = -3. This carrier has room for ten,
  // so lack of space cannot explain why it takes nothing.
  TestCarrier* manager = AddCarrier("AIManager", {3, 0, 0}, 10);
  Frames(1);
  for (int i = 0; i < 5; ++i) w->OutCells.Push(NewItem(CarryType::CleanClothes));
  Frames(3);
  EXPECT_TRUE(manager->CheckEmpty());
  EXPECT_EQ(w->OutCells.Count(), 5);

  manager->transform().localPosition = {0, 0, 30};
  // The porter spends its first frame far away, so the emptying of its stack cannot hide a pickup.
  TestCarrier* porter = AddCarrier("AIPlayer", {0, 0, 40}, 3);
  Frames(1);
  porter->transform().localPosition = {3, 0, 0};
  // Ticks of 0.02 s advance the physics one step at a time. Frames runs at 1/60 s and would not
  // line up with the steps.
  world.Tick(0.02f);  // the step it enters
  world.Tick(0.02f);  // its first stay: everything it can carry at once
  EXPECT_EQ(porter->CarryCount(), 3);
  EXPECT_EQ(w->OutCells.Count(), 2);
  Frames(3);
  EXPECT_EQ(porter->CarryCount(), 3);  // full: nothing more
}

TEST_F(DryMachineWash, ThePlayerLoadsThroughTheAreaAndEmptyHandedLightsTheDemandHint) {
  TestWasher* w = AddWasher(4, 10, CarryType::DirtyClothes, CarryType::CleanClothes);
  GameObject* hint = world.CreateObject("Hint", w->gameObject());
  Animator* tip = hint->AddComponent<Animator>();
  w->gameObject()->Find("Load")->GetComponent<WashingArea>()->_demandTip = tip;
  PlayerController* player = MakeCarrier<PlayerController>(world, "Player", "Player", {0, 0, 30});
  GameMgr::Instance().Player = player;
  Frames(1);
  // Two items of a batch of four keep the washer Idle after loading. A full batch would start it,
  // and a working machine ignores its loading area.
  for (int i = 0; i < 2; ++i) player->GetCarry(NewItem(CarryType::DirtyClothes));

  player->transform().localPosition = {-3, 0, 0};
  // Three frames are 0.05 s, enough for at least two physics steps: one to enter the area and one
  // to stay and hand over.
  Frames(3);
  EXPECT_EQ(w->clothesInWash, 2);
  EXPECT_TRUE(player->CheckEmpty());
  Frames(2);  // now empty-handed and still
  EXPECT_TRUE(tip->GetBool("Show"));
  player->transform().localPosition = {0, 0, 30};
  Frames(2);
  EXPECT_FALSE(tip->GetBool("Show"));
}

}  // namespace
}  // namespace suds::test
