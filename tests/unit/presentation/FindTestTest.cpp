// The border indicator: always 15 pixels inside the edge, turned toward the target.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "presentation/FindTest.h"

namespace suds {
namespace {

TEST(FindTest, PlacesTheIndicatorOnTheBorder) {
  struct Case {
    glm::vec3 target;
    glm::vec2 position;
    float angle;
  };
  const Case cases[] = {
      {{0, 0, 10}, {0, 945}, 0},          // straight ahead: top centre, upright
      {{10, 0, 0}, {525, 0}, -90},        // to the right: right centre
      {{-10, 0, 0}, {-525, 0}, 90},       // to the left
      {{5, 0, 5}, {525, 945}, -45},       // up and right at equal distances: the corner
      {{0, 0, -3}, {0, -945}, 180},       // behind
      {{1, 7, 0.1f}, {525, 190.052f}, -84.2894f},  // height is ignored; a shallow angle reaches the side
  };
  for (const auto& c : cases) {
    const auto p = FindTest::PlaceIndicator({0, 0, 0}, c.target, 1080, 1920);
    EXPECT_NEAR(p.position.x, c.position.x, 0.01f) << c.target.x << "," << c.target.z;
    EXPECT_NEAR(p.position.y, c.position.y, 0.01f) << c.target.x << "," << c.target.z;
    EXPECT_NEAR(p.angle, c.angle, 0.01f) << c.target.x << "," << c.target.z;
  }
}

TEST(FindTest, FollowsThePlayerEveryFrame) {
  World world;
  world.input().SetScreenSize(1080, 1920);
  GameObject* player = world.CreateObject("player");
  GameObject* target = world.CreateObject("target");
  target->transform().localPosition = {0, 0, 5};
  GameObject* indicator = world.CreateObject("indicator");
  auto* finder = world.CreateObject("finder")->AddComponent<FindTest>();
  finder->find = indicator;
  finder->player = player;
  finder->target = target;
  world.Tick(1.0f / 60);
  EXPECT_NEAR(indicator->transform().localPosition.y, 945.0f, 0.01f);
  player->transform().localPosition = {0, 0, 10};  // walked past it: now it is behind
  world.Tick(1.0f / 60);
  EXPECT_NEAR(indicator->transform().localPosition.y, -945.0f, 0.01f);
}

}  // namespace
}  // namespace suds
