// CameraFollow and the game manager's show: the follow step keeps its offset behind and above the
// target with smoothed height and (optionally) turn, pauses while the player is frozen, and a show
// freezes the player, flies over, holds, flies back to where the player stands then and unfreezes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "carry/PlayerController.h"
#include "common/TempDir.h"
#include "shop/GameMgr.h"
#include "core/GameSettings.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "presentation/CameraFollow.h"

namespace suds {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kSnap = 1000;  // a damping whose factor reaches the wanted value in one frame

::testing::AssertionResult Near(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f) {
  if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tol)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not near ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class CameraFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    followed = world.CreateObject("Player");
    GameObject* cam = world.CreateObject("Main Camera");
    cam->transform().localPosition = {0, 14, -11};
    cam->transform().SetEulerAngles({52, 0, 0});
    camera = cam->AddComponent<CameraFollow>();
    camera->target = followed;
  }
  void TearDown() override { world.Shutdown(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // Frames until `done` holds; the game seconds that took, or -1 past `maxSeconds`.
  double RunUntil(const std::function<bool()>& done, double maxSeconds = 10) {
    const double start = world.time().time;
    while (!done()) {
      if (world.time().time - start > maxSeconds) return -1;
      world.Tick(kFrame);
    }
    return world.time().time - start;
  }
  glm::vec3 CameraPos() const { return camera->transform().position(); }

  World world;
  GameObject* followed = nullptr;
  CameraFollow* camera = nullptr;
};

TEST_F(CameraFollowTest, SitsBehindAndAboveTheTargetAndLooksAtIt) {
  camera->heightDamping = kSnap;
  followed->transform().localPosition = {2, 1, 3};
  Frames(1);
  EXPECT_TRUE(Near(CameraPos(), {2, 1 + 8, 3 - 6}));
  EXPECT_TRUE(Near(camera->transform().forward(), glm::normalize(glm::vec3(0, -8, 6))));

  followed->transform().localPosition = {-4, 1, 7};
  Frames(1);
  EXPECT_TRUE(Near(CameraPos(), {-4, 9, 1})) << "the offset is kept wherever the target goes";
}

TEST_F(CameraFollowTest, HeightIsSmoothedAtItsDampingRate) {
  // From 14 toward 8 at 4 per second: each 1/60 s frame covers a fifteenth of what is left.
  Frames(1);
  EXPECT_NEAR(CameraPos().y, 14 + (8 - 14) / 15.0f, 1e-3f);
  EXPECT_NEAR(camera->CurrentHeight(), CameraPos().y, 1e-5f);
  Frames(5 * 60);
  EXPECT_NEAR(CameraPos().y, 8, 1e-3f);
  EXPECT_NEAR(CameraPos().z, -6, 1e-4f) << "the distance behind is never smoothed";
}

struct TurnCase {
  const char* what;
  float cameraHeading, targetHeading, rotationDamping;
  float wantHeading;  // the camera's heading after one 1/60 s frame
};

class CameraTurnTest : public CameraFollowTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(CameraTurnTest, HeadingAfterOneFrame) {
  const TurnCase& c = GetParam();
  camera->heightDamping = kSnap;
  camera->rotationDamping = c.rotationDamping;
  camera->transform().SetRotation(Yaw(c.cameraHeading));
  followed->transform().localRotation = Yaw(c.targetHeading);
  Frames(1);
  const float heading = CameraFollow::Heading(camera->transform().rotation());
  EXPECT_NEAR(std::remainder(heading - c.wantHeading, 360.0f), 0.0f, 0.05f) << c.what << ": " << heading;
  const glm::vec3 behind = Yaw(c.wantHeading) * glm::vec3(0, 0, -6);
  EXPECT_TRUE(Near(CameraPos(), glm::vec3(behind.x, 8, behind.z)));
}

INSTANTIATE_TEST_SUITE_P(
    Turns, CameraTurnTest,
    ::testing::Values(TurnCase{"damping 0 never turns", 0, 90, 0, 0},
                      TurnCase{"damping 0 keeps a placed heading", 30, -120, 0, 30},
                      TurnCase{"a fast damping swings behind the target", 0, 90, kSnap, 90},
                      // 30 per second over 1/60 s: half way, along the 20-degree arc through 180.
                      TurnCase{"half way along the shorter arc", 170, -170, 30, 180},
                      TurnCase{"and the other way round", -170, 170, 30, 180}));

TEST_F(CameraFollowTest, WithoutATargetTheCameraStaysPut) {
  camera->target = nullptr;
  Frames(3);
  EXPECT_TRUE(Near(CameraPos(), {0, 14, -11}));
  camera->target = followed;
  world.Destroy(followed);
  Frames(1);  // gone at the end of this frame
  const glm::vec3 left = CameraPos();
  Frames(3);
  EXPECT_TRUE(Near(CameraPos(), left)) << "a destroyed target reads as none";
}

TEST_F(CameraFollowTest, AFrozenPlayerStopsTheFollowingAndUnfreezingResumesIt) {
  camera->heightDamping = kSnap;
  GameObject* mgrObj = world.CreateObject("GameMgr");
  mgrObj->SetActive(false);  // only its switch matters here, not its start-up
  GameMgr* mgr = mgrObj->AddComponent<GameMgr>();
  Frames(1);
  EXPECT_TRUE(Near(CameraPos(), {0, 8, -6}));

  mgr->PlayerOperability = false;
  followed->transform().localPosition = {5, 0, 5};
  Frames(10);
  EXPECT_TRUE(Near(CameraPos(), {0, 8, -6}));

  mgr->PlayerOperability = true;
  Frames(1);
  EXPECT_TRUE(Near(CameraPos(), {5, 8, -1}));
}

TEST_F(CameraFollowTest, AFlightGlidesToLookAtThePlaceKeepingRotationThenCallsBackOnce) {
  camera->heightDamping = kSnap;
  Frames(1);
  camera->target = nullptr;  // nothing pulls it back meanwhile
  const glm::quat before = camera->transform().rotation();
  int calls = 0;
  camera->MoveToLookTarget({10, 3, 10}, [&] { ++calls; });
  EXPECT_TRUE(Near(camera->MoveTargetPos(), {10, 8, 4})) << "height is kept, not taken from the place";

  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(camera->IsFlying());
  const double took = RunUntil([&] { return calls > 0; });
  EXPECT_NEAR(1.0 + took, CameraFollow::kFlightSeconds, 2.0 * kFrame);
  EXPECT_TRUE(Near(CameraPos(), {10, 8, 4}));
  const glm::quat after = camera->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-5f);
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraFollowTest, AFlightBeforeAnyFollowStepKeepsThePlacedHeightAndHeading) {
  camera->target = nullptr;
  camera->MoveToLookTarget({5, 0, 5}, {});
  EXPECT_TRUE(Near(camera->MoveTargetPos(), {5, 14, -1}));
  RunUntil([&] { return !camera->IsFlying(); });
  EXPECT_TRUE(Near(CameraPos(), {5, 14, -1}));
}

TEST_F(CameraFollowTest, ANewFlightReplacesOneUnderWayAndOnlyItCallsBack) {
  camera->heightDamping = kSnap;
  Frames(1);
  camera->target = nullptr;
  int first = 0, second = 0;
  camera->MoveToLookTarget({10, 0, 0}, [&] { ++first; });
  Frames(30);
  camera->MoveToLookTarget({-10, 0, 0}, [&] { ++second; });
  RunUntil([&] { return second > 0; });
  Frames(120);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(Near(CameraPos(), {-10, 8, -6}));
}

// A game manager started on a bare scene: no tables, no machines, a fresh data folder.
class CameraShowTest : public CameraFollowTest {
 protected:
  void SetUp() override {
    CameraFollowTest::SetUp();
    dataDir = test::FreshTempDir("suds-camera");
    GameSettings::Instance().DataFolder = dataDir;
    GameSettings::Instance().Tables = std::make_shared<GameTables>();
    camera->heightDamping = kSnap;
    World::BuildScope build(world);
    player = followed->AddComponent<PlayerController>();
    mgr = world.CreateObject("GameMgr")->AddComponent<GameMgr>();
    mgr->Player = player;
    mgr->_cameraFollow = camera;
  }
  void TearDown() override {
    CameraFollowTest::TearDown();
    std::filesystem::remove_all(dataDir);
  }

  LogCapture quiet;  // the bare shop's start-up complaints
  std::filesystem::path dataDir;
  PlayerController* player = nullptr;
  GameMgr* mgr = nullptr;
};

TEST_F(CameraShowTest, FreezesFliesOverHoldsReturnsToWhereThePlayerStandsThenAndUnfreezes) {
  Frames(1);
  EXPECT_TRUE(Near(CameraPos(), {0, 8, -6}));

  mgr->MoveCameraToMachine({10, 0, 10});
  EXPECT_FALSE(mgr->PlayerOperability);
  const double there = RunUntil([&] { return !camera->IsFlying(); });
  EXPECT_NEAR(there, 1.5, 2.0 * kFrame);
  EXPECT_TRUE(Near(CameraPos(), {10, 8, 4}));

  // The player is moved during the hold; the camera does not follow it there...
  followed->transform().localPosition = {3, 0, -2};
  Frames(50);
  EXPECT_FALSE(mgr->PlayerOperability);
  EXPECT_TRUE(Near(CameraPos(), {10, 8, 4}));
  // ...and the return flight aims at where it stands when the hold ends.
  const double held = RunUntil([&] { return camera->IsFlying(); });
  EXPECT_NEAR(there + 50 * kFrame + held, 2.5, 2.0 * kFrame);
  const double back = RunUntil([&] { return mgr->PlayerOperability; });
  EXPECT_NEAR(back, 1.5, 2.0 * kFrame);
  EXPECT_TRUE(Near(CameraPos(), {3, 8, -8}));

  followed->transform().localPosition = {-2, 0, 1};
  Frames(1);
  EXPECT_TRUE(Near(CameraPos(), {-2, 8, -5})) << "following resumes";
}

TEST_F(CameraShowTest, ASecondShowTakesOverAndOneReturnEndsBoth) {
  Frames(1);
  mgr->MoveCameraToMachine({10, 0, 10});
  RunUntil([&] { return !camera->IsFlying(); });
  Frames(30);  // half way through the first hold
  mgr->MoveCameraToMachine({-10, 0, 10});
  RunUntil([&] { return !camera->IsFlying(); });
  EXPECT_TRUE(Near(CameraPos(), {-10, 8, 4}));
  // The first hold was dropped: nothing flies back until this show's own hold of 1 s is over.
  Frames(50);
  EXPECT_FALSE(camera->IsFlying());
  EXPECT_TRUE(Near(CameraPos(), {-10, 8, 4}));
  const double back = RunUntil([&] { return mgr->PlayerOperability; });
  EXPECT_GT(back, 1.5);
  EXPECT_LT(back, 2.0);
  EXPECT_TRUE(Near(CameraPos(), {0, 8, -6}));
  Frames(4 * 60);
  EXPECT_TRUE(mgr->PlayerOperability);
}

TEST_F(CameraShowTest, WithoutACameraTheShowIsSkippedAndThePlayerKeepsControl) {
  mgr->_cameraFollow = nullptr;
  LogCapture log;
  mgr->MoveCameraToMachine({10, 0, 10});
  EXPECT_TRUE(mgr->PlayerOperability);
  EXPECT_EQ(log.Count("no _cameraFollow"), 1);

  int calls = 0;
  mgr->MoveCamera({1, 0, 1}, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "a flight that cannot happen still lets its caller go on";
}

}  // namespace
}  // namespace suds
