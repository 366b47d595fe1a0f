// The character mover: blocked by obstacles, slides along them, stands on the floor.
#include <gtest/gtest.h>

#include "platform/CharacterMover.h"
#include "platform/World.h"

namespace suds {
namespace {

TEST(CharacterMover, StopsAtAWallAndSlidesAlongIt) {
  World world;
  GameObject* wall = world.CreateObject("wall");
  wall->transform().localPosition = {0, 1, 2};
  wall->AddComponent<Collider>()->size = {10, 2, 1};  // z from 1.5 to 2.5
  GameObject* player = world.CreateObject("player");
  auto* mover = player->AddComponent<CharacterMover>();
  mover->radius = 0.4f;

  for (int i = 0; i < 100; ++i) mover->Move({0.05f, 0, 0.05f});  // diagonal into the wall
  const glm::vec3 p = player->transform().position();
  EXPECT_NEAR(p.z, 1.1f, 1e-4);  // held at the wall's face minus the radius
  EXPECT_NEAR(p.x, 5.0f, 1e-4);  // kept sliding along it
  EXPECT_TRUE(mover->isGrounded());

  mover->Move({0, 0.5f, 0});
  EXPECT_FALSE(mover->isGrounded());
  mover->Move({0, -1, 0});
  EXPECT_TRUE(mover->isGrounded());
  EXPECT_EQ(player->transform().position().y, 0.0f);
}

TEST(CharacterMover, TriggersAndInactiveObstaclesDoNotBlock) {
  World world;
  GameObject* pad = world.CreateObject("pad");
  auto* trigger = pad->AddComponent<Collider>();
  trigger->isTrigger = true;
  GameObject* hidden = world.CreateObject("hidden");
  hidden->transform().localPosition = {0, 0, 2};
  hidden->AddComponent<Collider>();
  hidden->SetActive(false);
  auto* mover = world.CreateObject("player")->AddComponent<CharacterMover>();
  mover->Move({0, 0, 2});
  EXPECT_FLOAT_EQ(mover->transform().position().z, 2.0f);
}

// Shapes are shared per physics step; one shown after the step still blocks at once, and a
// crowd of far obstacles does not stop a walk through free floor.
TEST(CharacterMover, ObstacleShownAfterAStepBlocksAndFarOnesDoNot) {
  World world;
  for (int i = 0; i < 50; ++i) {
    GameObject* far = world.CreateObject("far");
    far->transform().localPosition = {20.0f + static_cast<float>(i), 1, 0};
    far->AddComponent<Collider>();
  }
  GameObject* wall = world.CreateObject("wall");
  wall->transform().localPosition = {0, 1, 2};
  wall->AddComponent<Collider>()->size = {10, 2, 1};
  wall->SetActive(false);
  auto* mover = world.CreateObject("player")->AddComponent<CharacterMover>();
  mover->Move({0, 0, 0.5f});
  world.Tick(0.02f);
  wall->SetActive(true);
  for (int i = 0; i < 20; ++i) mover->Move({0, 0, 0.1f});
  EXPECT_NEAR(mover->transform().position().z, 1.1f, 1e-4);
  for (int i = 0; i < 10; ++i) mover->Move({0.1f, 0, -0.1f});
  EXPECT_NEAR(mover->transform().position().x, 1.0f, 1e-4);
  EXPECT_NEAR(mover->transform().position().z, 0.1f, 1e-4);
}

}  // namespace
}  // namespace suds
