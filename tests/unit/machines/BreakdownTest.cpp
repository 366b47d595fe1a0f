// Breakdowns: the shop-wide roll and its cool-down, which finishing batch breaks, and the repair
// by the player standing still on the machine's repair spot.
#include <gtest/gtest.h>

#include "common/SceneKit.h"
#include "carry/PlayerController.h"
#include "machines/MalfunctionCell.h"
#include "platform/CharacterMover.h"
#include "unit/machines/MachineRig.h"

namespace suds::test {
namespace {

class Breakdown : public MachineRig {
 protected:
  Breakdown() {
    GameMgr::Config().MachineBrokeRate = 1.0f;
    GameMgr::Config().MaintainTime = 3.0f;
  }

  // A washer with a repair spot 6 units in front of it (a 2-unit trigger box).
  TestWasher* AddBreakableWasher(glm::vec3 at = {0, 0, 0}) {
    TestWasher* w = AddWasher(2, 10, CarryType::DirtyClothes, CarryType::CleanClothes, 1.0f);
    w->transform().localPosition = at;
    GameObject* spotObj = Volume(world, "RepairSpot", w->gameObject(), {0, 0, -6});
    spotObj->GetComponent<Collider>()->size = glm::vec3(2.0f);
    GameObject* canvas = world.CreateObject("Canvas", spotObj);
    MalfunctionCell* spot = spotObj->AddComponent<MalfunctionCell>();
    spot->Canvas = canvas;
    spot->Progress = canvas->AddComponent<Image>();
    spot->Machine = w;
    w->malfunctionCell = spot;
    return w;
  }
  PlayerController* AddPlayer(glm::vec3 at) {
    PlayerController* p = MakeWalkingPlayer(world, at);
    GameMgr::Instance().Player = p;
    return p;
  }
  // Loads a full batch from a porter parked far away and runs it to its end.
  void RunBatch(TestWasher* w) {
    TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 40});
    Give(c, CarryType::DirtyClothes, w->Maxput);
    w->OnRoleStay(c);
    Seconds(1.5f);
  }
  static MalfunctionCell* Spot(TestWasher* w) { return w->malfunctionCell.Get(); }
};

TEST_F(Breakdown, TheRollSetsTheFlagEveryMinuteAtTheConfiguredRate) {
  mgr().StartBreakdownRoll();
  mgr().StartBreakdownRoll();  // one chain only: a second would roll twice a minute
  ASSERT_TRUE(mgr().BreakdownRollRunning());
  Seconds(59.0f);
  EXPECT_FALSE(mgr().MachineBroketable);
  Seconds(1.5f);
  EXPECT_TRUE(mgr().MachineBroketable);  // rate 1

  GameMgr::Config().MachineBrokeRate = 0.0f;
  Seconds(58.0f);
  EXPECT_TRUE(mgr().MachineBroketable);  // a set flag stays until the next roll
  Seconds(2.0f);
  EXPECT_FALSE(mgr().MachineBroketable);
  for (int minute = 0; minute < 10; ++minute) {
    Seconds(60.0f);
    EXPECT_FALSE(mgr().MachineBroketable);
  }
}

TEST_F(Breakdown, ActivatingTheTriggerMachineStartsTheRollAndARestartClearsTheFlags) {
  GameMgr::Config().MachineBrokeTrigger = 105;
  AddMachine(104, {}, 0);
  AddMachine(105, {104}, 50);
  Init();
  EXPECT_FALSE(mgr().BreakdownRollRunning());
  mgr().ActiveMachine(105);
  EXPECT_TRUE(mgr().BreakdownRollRunning());
  Seconds(61.0f);
  EXPECT_TRUE(mgr().MachineBroketable);

  mgr().MachineBrokeClold = true;
  Init();  // a new start: the flags are not saved
  EXPECT_FALSE(mgr().MachineBroketable);
  EXPECT_FALSE(mgr().MachineBrokeClold);
}

TEST_F(Breakdown, AFinishedBatchBreaksTheMachineAndCoolsTheRollForThreeMinutes) {
  TestWasher* w = AddBreakableWasher();
  Frames(1);
  EXPECT_FALSE(Spot(w)->gameObject()->activeSelf());  // hidden at start
  mgr().StartBreakdownRoll();
  Seconds(61.0f);
  ASSERT_TRUE(mgr().MachineBroketable);

  RunBatch(w);
  EXPECT_EQ(w->State, MachineState::Malfunction);
  EXPECT_TRUE(BoolOf(w, "break"));
  EXPECT_FALSE(BoolOf(w, "work"));
  EXPECT_TRUE(Spot(w)->gameObject()->activeSelf());
  EXPECT_FALSE(Spot(w)->Canvas->activeSelf());
  EXPECT_EQ(w->OutCells.Count(), 2);  // the finished items still come out
  EXPECT_FALSE(mgr().MachineBroketable);
  EXPECT_TRUE(mgr().MachineBrokeClold);

  // A broken machine's loading area ignores carriers.
  TestCarrier* c = AddCarrier("AIPlayer", {-3, 0, 0});
  Frames(1);  // its first frame empties its stack
  Give(c, CarryType::DirtyClothes, 2);
  Seconds(0.5f);
  EXPECT_EQ(w->clothesInWash, 0);
  EXPECT_EQ(c->CarryCount(), 2);
  c->transform().SetPosition({0, 0, 50});

  // Rolls during the cool-down give false even at rate 1; the first roll after it may set it.
  Seconds(170.0f);
  EXPECT_FALSE(mgr().MachineBroketable);
  EXPECT_TRUE(mgr().MachineBrokeClold);
  Seconds(11.0f);
  EXPECT_FALSE(mgr().MachineBrokeClold);
  Seconds(60.0f);
  EXPECT_TRUE(mgr().MachineBroketable);
}

TEST_F(Breakdown, OnlyTheFirstMachineToFinishWhileTheFlagIsSetBreaks) {
  TestWasher* first = AddBreakableWasher({0, 0, 0});
  TestWasher* second = AddBreakableWasher({20, 0, 0});
  Frames(1);
  mgr().MachineBroketable = true;
  TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 40});
  Give(c, CarryType::DirtyClothes, 4);
  first->OnRoleStay(c);
  second->OnRoleStay(c);  // both finish in the same frame
  Seconds(1.5f);
  EXPECT_EQ(first->State, MachineState::Malfunction);
  EXPECT_EQ(second->State, MachineState::Idle);
  EXPECT_FALSE(Spot(second)->gameObject()->activeSelf());
}

TEST_F(Breakdown, AMachineWithoutARepairSpotNeverBreaksAndLeavesTheFlagSet) {
  TestWasher* w = AddWasher(2, 10, CarryType::DirtyClothes, CarryType::CleanClothes, 1.0f);
  Frames(1);
  mgr().MachineBroketable = true;
  RunBatch(w);
  EXPECT_EQ(w->State, MachineState::Idle);
  EXPECT_TRUE(mgr().MachineBroketable);
  EXPECT_FALSE(mgr().MachineBrokeClold);
}

TEST_F(Breakdown, ThePlayerRepairsByStandingStillForMaintainTimeOverSeveralVisits) {
  TestWasher* w = AddBreakableWasher();
  PlayerController* player = AddPlayer({0, 0, 30});
  TestCarrier* porter = AddCarrier("AIPlayer", {0, 0, 35});
  Frames(1);
  mgr().MachineBroketable = true;
  RunBatch(w);
  ASSERT_EQ(w->State, MachineState::Malfunction);
  MalfunctionCell* spot = Spot(w);

  // A porter on the spot changes nothing.
  porter->transform().SetPosition({0, 0, -6});
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(spot->maintainTime, 0.0f);
  EXPECT_FALSE(spot->Canvas->activeSelf());
  porter->transform().SetPosition({0, 0, 35});

  player->transform().SetPosition({0, 0, -6});
  Seconds(2.0f);
  EXPECT_TRUE(spot->Canvas->activeSelf());
  EXPECT_NEAR(spot->maintainTime, 2.0f, 0.05f);
  EXPECT_NEAR(spot->Progress->fillAmount(), 2.0f / 3.0f, 0.02f);

  // Leaving keeps the time gathered.
  player->transform().SetPosition({0, 0, 30});
  Seconds(2.0f);
  EXPECT_NEAR(spot->maintainTime, 2.0f, 0.05f);
  EXPECT_EQ(w->State, MachineState::Malfunction);

  player->transform().SetPosition({0, 0, -6});
  Seconds(1.1f);
  EXPECT_EQ(w->State, MachineState::Idle);
  EXPECT_FALSE(BoolOf(w, "break"));
  EXPECT_FALSE(spot->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(spot->maintainTime, 0.0f);

  // Mended, it takes a batch again.
  TestCarrier* loader = AddCarrier("AIPlayer", {0, 0, 45});
  Give(loader, CarryType::DirtyClothes, 2);
  w->OnRoleStay(loader);
  EXPECT_EQ(w->clothesInWash, 2);
}

TEST_F(Breakdown, AWalkingPlayerGathersNoRepairTime) {
  TestWasher* w = AddBreakableWasher();
  PlayerController* player = AddPlayer({0, 0, 30});
  Frames(1);
  mgr().MachineBroketable = true;
  RunBatch(w);
  ASSERT_EQ(w->State, MachineState::Malfunction);
  MalfunctionCell* spot = Spot(w);
  spot->gameObject()->GetComponent<Collider>()->size = glm::vec3(40.0f);  // room to walk about on it
  player->transform().SetPosition({0, 0, -6});
  world.input().SetPointer(true, {500, 500});
  Frames(2);
  const float before = spot->maintainTime;
  for (int i = 0; i < 30; ++i) {
    world.input().SetPointer(true, {500 + 40, 500});
    Frames(1);
  }
  EXPECT_TRUE(player->CheckMove());
  EXPECT_LE(spot->maintainTime - before, 0.05f);
  world.input().SetPointer(false, {0, 0});
}

TEST_F(Breakdown, ARepairTimeOfZeroMendsAtTheFirstStillStep) {
  GameMgr::Config().MaintainTime = 0.0f;
  TestWasher* w = AddBreakableWasher();
  PlayerController* player = AddPlayer({0, 0, 30});
  Frames(1);
  mgr().MachineBroketable = true;
  RunBatch(w);
  ASSERT_EQ(w->State, MachineState::Malfunction);
  player->transform().SetPosition({0, 0, -6});
  Frames(3);
  EXPECT_EQ(w->State, MachineState::Idle);
}

}  // namespace
}  // namespace suds::test
