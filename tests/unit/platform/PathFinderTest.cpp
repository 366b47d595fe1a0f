// The path-finding component: answers on a later frame, around the level's obstacles.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/nav/Navigation.h"

namespace suds {
namespace {

TEST(PathFinder, AnswersOnALaterFrameAroundAnObstacle) {
  World world;
  world.CreateObject("floor")->AddComponent<NavFloor>()->size = {20, 0, 20};
  GameObject* wall = world.CreateObject("wall");
  wall->transform().localPosition = {0, 1, 0};
  wall->AddComponent<Collider>()->size = {1, 2, 12};
  ASSERT_EQ(Navigation::Of(world).Build(world), NavStatus::Ok);

  auto* finder = world.CreateObject("walker")->AddComponent<PathFinder>();
  Path got;
  int calls = 0;
  finder->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path& p) {
    got = p;
    ++calls;
  });
  EXPECT_EQ(calls, 0);  // never inside the call
  world.Tick(1.0f / 60);
  ASSERT_EQ(calls, 1);
  ASSERT_GE(got.vectorPath.size(), 2u);  // around the wall's end, then to the target
  EXPECT_NEAR(got.vectorPath.back().x, 5.0f, 0.05f);
  bool detoured = false;
  for (const glm::vec3& w : got.vectorPath) detoured |= std::abs(w.z) >= 6.0f;
  EXPECT_TRUE(detoured);
}

TEST(PathFinder, NoMeshGivesAnEmptyPath) {
  World world;
  auto* finder = world.CreateObject("walker")->AddComponent<PathFinder>();
  Path got;
  got.vectorPath.resize(3);
  finder->StartPath({0, 0, 0}, {1, 0, 1}, [&](const Path& p) { got = p; });
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  EXPECT_TRUE(got.vectorPath.empty());
  EXPECT_TRUE(NavFailed(got.status));
}

}  // namespace
}  // namespace suds

namespace suds {
namespace {

// A request made during a frame's Update is answered on the next frame, not later in the same one.
class AsksInUpdate : public Component {
  SUDS_COMPONENT(AsksInUpdate)
 public:
  PathFinder* finder = nullptr;
  long askedIn = 0, answeredIn = 0;
  void Update() override {
    if (askedIn) return;
    askedIn = world().time().frameCount;
    finder->StartPath({-2, 0, 0}, {2, 0, 0}, [this](const Path&) { answeredIn = world().time().frameCount; });
  }
};

TEST(PathFinder, RequestFromUpdateIsAnsweredNextFrame) {
  World world;
  world.CreateObject("floor")->AddComponent<NavFloor>()->size = {10, 0, 10};
  Navigation::Of(world).Build(world);
  GameObject* walker = world.CreateObject("walker");
  auto* asker = walker->AddComponent<AsksInUpdate>();  // runs before the finder's Update
  asker->finder = walker->AddComponent<PathFinder>();
  for (int i = 0; i < 3; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(asker->answeredIn, asker->askedIn + 1);
}

}  // namespace
}  // namespace suds

namespace suds {
namespace {

// A mesh built off the frame: queries wait for it and answer as after a build done at once, and
// of several requests in a row the last one's world is the one walked.
TEST(PathFinder, BackgroundBuildsAnswerAsTheLatestWorldWasWhenAsked) {
  auto straightAcross = [](World& world) {
    glm::vec3 points[64];
    int count = 0;
    const NavStatus status = Navigation::Of(world).mesh().FindPath({-5, 0, 0}, {5, 0, 0}, points, 64, &count);
    EXPECT_EQ(status, NavStatus::Ok);
    for (int i = 0; i < count; ++i)
      if (std::abs(points[i].z) > 0.5f) return false;
    return count > 0;
  };
  struct Case {
    const char* name;
    std::vector<bool> wallUpAtRequests;  // the wall's state at each request, in order
  };
  const Case cases[] = {
      {"one request, wall up", {true}},
      {"one request, wall down", {false}},
      {"wall taken down after the first request", {true, false}},
      {"wall put up after the first request", {false, true}},
      {"three requests", {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.CreateObject("floor")->AddComponent<NavFloor>()->size = {20, 0, 20};
    GameObject* wall = world.CreateObject("wall");
    wall->transform().localPosition = {0, 1, 0};
    wall->AddComponent<Collider>()->size = {1, 2, 12};
    for (bool up : c.wallUpAtRequests) {
      wall->SetActive(up);
      Navigation::Of(world).BuildInBackground(world);
    }
    wall->SetActive(true);  // changes after the last request do not reach its mesh
    EXPECT_EQ(straightAcross(world), !c.wallUpAtRequests.back());
    EXPECT_EQ(Navigation::Of(world).mesh().IsBuilt(), true);
  }
}

// A load holds builds: of the requests noted meanwhile, the last one is built once released, and
// a query before the release builds it at once.
TEST(PathFinder, HeldBuildsMakeTheLastNotedRequestTheMesh) {
  for (bool queryWhileHeld : {false, true}) {
    SCOPED_TRACE(queryWhileHeld ? "queried while held" : "released");
    World world;
    world.CreateObject("floor")->AddComponent<NavFloor>()->size = {20, 0, 20};
    GameObject* wall = world.CreateObject("wall");
    wall->transform().localPosition = {0, 1, 0};
    wall->AddComponent<Collider>()->size = {1, 2, 12};
    Navigation& nav = Navigation::Of(world);
    nav.HoldBuilds();
    nav.BuildInBackground(world);  // wall up: moot
    wall->SetActive(false);
    nav.BuildInBackground(world);  // wall down: the one noted last
    wall->SetActive(true);
    glm::vec3 points[64];
    int count = 0;
    if (!queryWhileHeld) nav.ReleaseBuilds();
    ASSERT_EQ(nav.mesh().FindPath({-5, 0, 0}, {5, 0, 0}, points, 64, &count), NavStatus::Ok);
    if (queryWhileHeld) nav.ReleaseBuilds();  // nothing left to start
    for (int i = 0; i < count; ++i) EXPECT_LT(std::abs(points[i].z), 0.5f) << "a detour round the wall";
  }
}

TEST(PathFinder, AWorldEndingWhileItsMeshBuildsWaitsForTheBuild) {
  for (int i = 0; i < 3; ++i) {
    World world;
    world.CreateObject("floor")->AddComponent<NavFloor>()->size = {30, 0, 30};
    Navigation::Of(world).BuildInBackground(world);
    Navigation::Of(world).BuildInBackground(world);
  }  // no query: the builds are joined as the world goes
}

}  // namespace
}  // namespace suds
