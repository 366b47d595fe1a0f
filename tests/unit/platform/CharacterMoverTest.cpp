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

GameObject* AddBox(World& world, const char* name, glm::vec3 at, glm::vec3 size) {
  GameObject* o = world.CreateObject(name);
  o->transform().localPosition = at;
  o->AddComponent<Collider>()->size = size;
  return o;
}

// A push can carry the mover far from where it started (a machine set down on the player): the
// obstacles it lands among push it too, in creation order, whichever was created first.
TEST(CharacterMover, LongPushMeetsTheObstaclesWhereItLands) {
  for (const bool bigFirst : {true, false}) {
    World world;
    auto big = [&] { AddBox(world, "big", {0, 1, 0}, {8, 2, 8}); };            // x and z from -4 to 4
    auto post = [&] { AddBox(world, "post", {4.5f, 1, 0}, {1, 2, 1}); };       // x from 4 to 5
    if (bigFirst) big(), post(); else post(), big();
    auto* mover = world.CreateObject("player")->AddComponent<CharacterMover>();
    mover->transform().localPosition = {2, 0, 0.3f};
    mover->Move({0, 0, 0});
    // Out of the big box by its nearest side (x = 4 + radius), into the post, out of it by its
    // nearest side (z = 0.5 + radius).
    const glm::vec3 p = mover->transform().position();
    EXPECT_NEAR(p.x, 4.4f, 1e-4) << (bigFirst ? "big first" : "post first");
    EXPECT_NEAR(p.z, 0.9f, 1e-4) << (bigFirst ? "big first" : "post first");
  }
}

// The mover sees every change to the obstacles at once, without waiting for a physics step: one
// created, moved in from afar, grown, turned, or left after an older one was destroyed.
TEST(CharacterMover, ObstaclesChangedBetweenStepsCountAtOnce) {
  struct Case {
    const char* what;
    GameObject* (*before)(World&);  // the scene; returns the object `after` changes
    void (*after)(World&, GameObject*);
  };
  const Case cases[] = {
      {"created", [](World&) -> GameObject* { return nullptr; },
       [](World& w, GameObject*) { AddBox(w, "wall", {0, 1, 2}, {10, 2, 1}); }},
      {"moved in", [](World& w) { return AddBox(w, "wall", {0, 1, 60}, {10, 2, 1}); },
       [](World&, GameObject* wall) { wall->transform().localPosition = {0, 1, 2}; }},
      {"grown", [](World& w) { return AddBox(w, "wall", {0, 1, 2}, {0.2f, 2, 1}); },
       [](World&, GameObject* wall) { wall->GetComponent<Collider>()->size = {10, 2, 1}; }},
      {"turned", [](World& w) { return AddBox(w, "wall", {0, 1, 2}, {1, 2, 10}); },
       [](World&, GameObject* wall) { wall->transform().SetLocalEulerAngles({0, 90, 0}); }},
      {"after a destroyed one",
       [](World& w) {
         GameObject* first = AddBox(w, "first", {-30, 1, 0}, {1, 2, 1});
         AddBox(w, "wall", {0, 1, 2}, {10, 2, 1});
         return first;
       },
       [](World& w, GameObject* first) {
         w.Destroy(first);
         w.Tick(0.0f);  // freed at the end of the frame, with no physics step
       }},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* changed = c.before(world);
    auto* mover = world.CreateObject("player")->AddComponent<CharacterMover>();
    mover->transform().localPosition = {3, 0, 0};
    world.Tick(0.02f);
    mover->Move({0, 0, 0.1f});
    c.after(world, changed);
    for (int i = 0; i < 20; ++i) mover->Move({0, 0, 0.1f});
    EXPECT_NEAR(mover->transform().position().z, 1.1f, 1e-4) << c.what;
  }
}

}  // namespace
}  // namespace suds
