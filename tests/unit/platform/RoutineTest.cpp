// Routines: every kind of wait, waiting on another routine, and ending with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/World.h"

namespace suds {
namespace {

// Drives coroutines and tweens by ticking a World one sixtieth of a second at a time, so waits are
// measured in world time. Host supplies routines that append to its log as they advance, and the
// tests read that log after a chosen number of ticks to see what ran and in which order. The tween
// tests need no host: they count completion callbacks and read the transforms.
class Host : public Component {
  SUDS_COMPONENT(Host)
 public:
  std::vector<std::string> log;
  double Now() const { return world().time().time; }

  // id is taken by value because the coroutine outlives the call: a reference to the caller's
  // temporary string would dangle after the first wait.
  Routine Seconds(float s, std::string id) {
    co_await WaitForSeconds(s);
    log.push_back(id);
  }
  Routine Frames() {
    log.push_back("frame0");
    co_await NextFrame();
    log.push_back("frame1");
    co_await NextFrame();
    log.push_back("frame2");
  }
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until");
  }
  Routine Outer() {
    RoutineHandle inner = StartCoroutine(Seconds(0.5f, "inner"));
    co_await inner;
    log.push_back("outer");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { host = world.CreateObject("host")->AddComponent<Host>(); }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole tick: 0.19 s is 11.4 frames and gives 11 ticks, 0.05
    // s gives 3.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Tick(1.0f / 60);
  }
  World world;
  Host* host = nullptr;
};

TEST_F(RoutineTest, SecondsResumeInTheOrderTheirWaitsEnd) {
  host->StartCoroutine(host->Seconds(0.5f, "late"));
  host->StartCoroutine(host->Seconds(0.2f, "early"));
  host->StartCoroutine(host->Seconds(0.2f, "early-second"));
  // 11 ticks reach about 0.183 s, just short of the 0.2 s waits; the next 3 reach 0.233 s, and 18
  // more reach 0.533 s, past the late one.
  Run(0.19f);
  EXPECT_TRUE(host->log.empty());
  Run(0.05f);
  EXPECT_EQ(host->log, (std::vector<std::string>{"early", "early-second"}));
  Run(0.3f);
  EXPECT_EQ(host->log.back(), "late");
}

TEST_F(RoutineTest, NextFrameConditionAndNestedRoutine) {
  bool flag = false;
  host->StartCoroutine(host->Frames());
  host->StartCoroutine(host->Until(&flag));
  host->StartCoroutine(host->Outer());
  EXPECT_EQ(host->log, (std::vector<std::string>{"frame0"}));  // runs at once until its first wait
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  EXPECT_EQ(host->log, (std::vector<std::string>{"frame0", "frame1", "frame2"}));
  flag = true;
  world.Tick(1.0f / 60);
  EXPECT_EQ(host->log.back(), "until");
  // 30 more ticks make 33 in all, about 0.55 s, enough for the inner 0.5 s wait and the outer
  // routine that resumes after it.
  Run(0.5f);
  EXPECT_EQ(host->log, (std::vector<std::string>{"frame0", "frame1", "frame2", "until", "inner", "outer"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerOrHandle) {
  RoutineHandle a = host->StartCoroutine(host->Seconds(0.1f, "stopped"));
  a.Stop();
  Run(0.2f);
  EXPECT_TRUE(host->log.empty());
  EXPECT_FALSE(a.IsRunning());

  host->StartCoroutine(host->Seconds(0.1f, "deactivated"));
  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);  // deactivation ends them for good
  Run(0.2f);
  EXPECT_TRUE(host->log.empty());

  RoutineHandle b = host->StartCoroutine(host->Seconds(0.1f, "destroyed"));
  // The host goes with its object, so from here the checks use the handle and the scheduler and no
  // longer touch host.
  world.Destroy(host->gameObject());
  Run(0.2f);
  EXPECT_FALSE(b.IsRunning());
  EXPECT_EQ(world.scheduler().running(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
  host->gameObject()->SetActive(false);
  RoutineHandle h = host->StartCoroutine(host->Seconds(0.1f, "never"));
  EXPECT_FALSE(h.IsRunning());
}

TEST(TweenTest, CompletesOnTimeAndDropsSilentlyWithItsObject) {
  World world;
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  int doneA = 0, doneB = 0;
  world.tweens().Move(a, {3, 0, 0}, 0.5f, [&] { ++doneA; }, Ease::OutQuad);
  world.tweens().Move(b, {3, 0, 0}, 0.5f, [&] { ++doneB; });
  // 15 ticks are 0.25 s, half way through both moves; the 16 after the destruction make 0.517 s,
  // past the end of a's.
  for (int i = 0; i < 15; ++i) world.Tick(1.0f / 60);
  EXPECT_GT(a->transform().position().x, 0.0f);
  EXPECT_LT(a->transform().position().x, 3.0f);
  world.Destroy(b);
  for (int i = 0; i < 16; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(doneB, 0);
  EXPECT_FLOAT_EQ(a->transform().position().x, 3.0f);
  EXPECT_EQ(world.tweens().running(), 0u);
}

TEST(TweenTest, LocalMoveAndRotateFollowTheParent) {
  World world;
  GameObject* parent = world.CreateObject("p");
  parent->transform().localPosition = {10, 0, 0};
  GameObject* child = world.CreateObject("c", parent);
  bool chained = false;
  world.tweens().LocalMove(child, {0, 1, 0}, 0.1f, [&] {
    world.tweens().LocalRotate(child, {0, 90, 0}, 0.1f, [&] { chained = true; });
  });
  // Each tween takes about 6 ticks and the second starts when the first completes, so 12 are
  // needed and the 13th leaves room for float rounding.
  for (int i = 0; i < 13; ++i) world.Tick(1.0f / 60);
  EXPECT_TRUE(chained);
  EXPECT_NEAR(child->transform().position().x, 10.0f, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 1.0f, 1e-5);
  EXPECT_NEAR(child->transform().forward().x, 1.0f, 1e-5);  // turned 90 degrees about y
}

}  // namespace
}  // namespace suds
