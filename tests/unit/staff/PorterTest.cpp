// The porter on its own: its walk, the moment a mission ends, its carry limits and its rests.
#include "unit/staff/PorterScene.h"

#include <cmath>

namespace suds::test {
namespace {

using PorterTest = PorterScene;

// Follows one mission through its stages: waiting for the path, walking, standing at the end still
// in Work, and Idle only a moment later. The porter carries a finished item from the start, so the
// walk can be checked with full hands.
TEST_F(PorterTest, WalksAtHalfTheAreaSpeedAndEndsAFinishedMissionAfterStanding) {
  BuildFloor();
  Porter* p = MakePorter("P");
  Give(p, CarryType::CleanClothes);
  p->StartWork({6, 0, 0}, false);
  EXPECT_EQ(p->State, PorterState::Work);
  EXPECT_FALSE(p->CheckMove());  // standing until the path arrives

  Seconds(1.0f);
  EXPECT_TRUE(p->CheckMove());
  // One second from x = 0 should give 4. The tolerance of 0.35 is about five frames of walking (4
  // / 60 is roughly 0.067 a frame), which leaves room for the frames spent waiting for the path.
  EXPECT_NEAR(p->transform().position().x, 4.0f, 0.35f);  // 8 / 2 units a second
  EXPECT_TRUE(Anim(p, "Walk"));
  EXPECT_TRUE(Anim(p, "Holding"));

  // About 2 units are left, some 30 frames. The cap of 120 turns a porter that doesn't stop into a
  // failed assertion instead of an endless loop.
  int frames = 0;
  while (p->CheckMove() && frames++ < 120) Frames(1);
  ASSERT_FALSE(p->CheckMove());
  // Stepped exactly onto the end, never past it.
  EXPECT_NEAR(p->transform().position().x, 6.0f, 1e-4f);
  EXPECT_NEAR(p->transform().position().z, 0.0f, 1e-4f);
  EXPECT_EQ(p->State, PorterState::Work);
  // Seven frames are enough for the standing porter to close its mission; on arrival it was still
  // in Work.
  Seconds(0.12f);
  EXPECT_EQ(p->State, PorterState::Idle);
  EXPECT_FALSE(Anim(p, "Walk"));
}

TEST_F(PorterTest, PathWithoutWaypointsEndsTheMissionWhereItStands) {
  Porter* p = MakePorter("P");  // no navigation mesh: every path comes back empty
  p->StartWork({5, 0, 5}, false);
  Seconds(0.2f);
  EXPECT_EQ(p->State, PorterState::Idle);
  EXPECT_EQ(p->transform().position(), glm::vec3(0.0f));
}

TEST_F(PorterTest, WithoutPathFinderItLogsAndIgnoresMissions) {
  // Opened before MakePorter because the message is logged while the porter is being set up, and
  // the count of 1 also rules out a repeat in its first frame.
  LogCapture log;
  Porter* p = MakePorter("Lame", WorkerType::Porter, {0, 0, 0}, false);
  EXPECT_EQ(log.Count("path-finding component is missing"), 1);
  p->StartWork({3, 0, 0}, false);
  EXPECT_EQ(p->State, PorterState::Idle);
}

TEST_F(PorterTest, TakesOneKindUpToTheAreaLimitAndOneBigItem) {
  struct Case {
    const char* what;
    CarryType held;
    int heldCount;
    CarryType offered;
    int offeredCount;
    int group;
    int expected;
  };
  // The expected number is how many of the offered items the porter would accept now. With 3 held
  // and a limit of 4, an offer of 10 gives 4 - 3 = 1. Sheets and carpets ignore that limit: one
  // fills the porter, so 5 offered gives 1 with empty hands and 0 with a sheet already held.
  const Case cases[] = {
      {"empty, many offered", CarryType::Empty, 0, CarryType::CleanClothes, 10, 1, 4},
      {"empty, few offered", CarryType::Empty, 0, CarryType::CleanClothes, 2, 1, 2},
      {"room for one more", CarryType::CleanClothes, 3, CarryType::CleanClothes, 10, 1, 1},
      {"other kind", CarryType::CleanClothes, 1, CarryType::DirtyClothes, 10, 1, 0},
      {"dirty sheet", CarryType::Empty, 0, CarryType::DirtySheet, 5, 1, 1},
      {"clean carpet", CarryType::Empty, 0, CarryType::CleanCarpet, 5, 1, 1},
      {"second clean sheet", CarryType::CleanSheets, 1, CarryType::CleanSheets, 5, 1, 0},
      {"area nobody was hired in", CarryType::Empty, 0, CarryType::CleanClothes, 5, 2, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Porter* p = MakePorter("P" + std::to_string(++n));
    // Changed after the hire, so a porter set up in area 1 is asked under area 2, for which the
    // scene enters no carry limit.
    p->GroupId = c.group;
    if (c.held != CarryType::Empty) Give(p, c.held, c.heldCount);
    EXPECT_EQ(p->TryGetCarry(c.offeredCount, c.offered), c.expected);
  }
}

TEST_F(PorterTest, RawLoadKeepsTheMissionOpenWhileItKeepsChanging) {
  Porter* p = MakePorter("P");
  // Set directly instead of through StartWork, so there is no path whose end could close the
  // mission; only the load can.
  p->State = PorterState::Work;
  Give(p, CarryType::DirtyClothes);  // checks at 0.3, 0.6, 0.9 s
  Seconds(0.2f);
  Give(p, CarryType::DirtyClothes);
  Seconds(0.2f);
  // This makes three items, one below the limit of 4, so a full load can't be what ends the
  // mission. The 0.3 s check sees 2 after 1, the 0.6 s check 3 after 2, and the 0.9 s check 3
  // again.
  Give(p, CarryType::DirtyClothes);
  Seconds(0.4f);  // 0.8 s: changed at both checks so far
  EXPECT_EQ(p->State, PorterState::Work);
  Seconds(0.15f);  // the 0.9 s check saw no change
  EXPECT_EQ(p->State, PorterState::Idle);
}

TEST_F(PorterTest, RawLoadThatReachesTheLimitEndsAtTheNextCheck) {
  Porter* p = MakePorter("P");
  p->State = PorterState::Work;
  Give(p, CarryType::DirtyClothes);
  Seconds(0.2f);
  // 1 + 3 reaches the limit of 4. The count has changed since the start, which would otherwise
  // keep the mission open until a later check.
  Give(p, CarryType::DirtyClothes, 3);
  Seconds(0.15f);  // the 0.3 s check: changed, but full
  EXPECT_EQ(p->State, PorterState::Idle);
}

TEST_F(PorterTest, FirstFinishedItemEndsTheMissionAtOnce) {
  Porter* p = MakePorter("P");
  p->State = PorterState::Work;
  Give(p, CarryType::IroningClothes);
  // No frame runs between Give and this line, so the mission ends inside GetCarry itself and not
  // at a timed check. The item stays in the porter's hands.
  EXPECT_EQ(p->State, PorterState::Idle);
  EXPECT_EQ(p->GetCarryType(), CarryType::IroningClothes);
}

TEST_F(PorterTest, RestsForTheConfiguredTimeWithItsBodyOff) {
  GameMgr::Config().PorterRestTime = 2.0f;
  Porter* p = MakePorter("P");
  p->StartRest();
  EXPECT_EQ(p->State, PorterState::Rest);
  EXPECT_TRUE(Anim(p, "rest"));
  EXPECT_FALSE(p->gameObject()->GetComponent<Collider>()->enabled());
  // 1.9 s and then 0.2 s more bracket the configured 2 s, so a rest that ends clearly early or
  // late fails on one side.
  Seconds(1.9f);
  EXPECT_EQ(p->State, PorterState::Rest);
  Seconds(0.2f);
  EXPECT_EQ(p->State, PorterState::Idle);
  EXPECT_FALSE(Anim(p, "rest"));
  EXPECT_TRUE(p->gameObject()->GetComponent<Collider>()->enabled());
}

TEST_F(PorterTest, PlayerInTheRestAreaWakesOnlyARestingPorter) {
  GameMgr::Config().PorterRestTime = 3.0f;
  BuildFloor();
  Porter* resting = MakePorter("Resting", WorkerType::Porter, {0, 0, 0}, true, true);
  // Both porters have a rest area and each gets a player 0.5 units away, well inside the 1.5
  // radius, so their State is what decides who reacts. This one has no path finder because it only
  // stands there.
  Porter* working = MakePorter("Working", WorkerType::Porter, {10, 0, 0}, false, true);
  working->State = PorterState::Work;
  resting->StartRest();
  Seconds(0.5f);
  EXPECT_EQ(resting->State, PorterState::Rest);

  MakePlayerBody({0.5f, 0, 0});
  MakePlayerBody({10.5f, 0, 0});
  Frames(2);
  EXPECT_EQ(resting->State, PorterState::Idle);
  EXPECT_EQ(working->State, PorterState::Work);

  // Sent out again after the early wake-up: the old rest timer still sets it Idle when it runs
  // out, in the middle of its walk.
  resting->StartWork({15, 0, 0}, false);
  // About 0.53 s of the 3 s rest had passed at the wake-up. This wait brings the clock to about
  // 2.53 s, the next one to about 3.13 s, just past the old timer. The 15 units need 3.75 s at 4
  // units a second, so the porter is still on its way when it turns Idle.
  Seconds(2.0f);
  EXPECT_EQ(resting->State, PorterState::Work);
  Seconds(0.6f);
  EXPECT_EQ(resting->State, PorterState::Idle);
  EXPECT_TRUE(resting->CheckMove());
}

}  // namespace
}  // namespace suds::test
