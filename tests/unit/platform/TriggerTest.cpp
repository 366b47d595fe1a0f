// Trigger volumes and bodies: enter, stay and leave, including a side switched off or destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/World.h"

namespace suds {
namespace {

class Watcher : public Component {
  SUDS_COMPONENT(Watcher)
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider* c) override { events.push_back("enter " + c->name()); }
  void OnTriggerStay(Collider* c) override { events.push_back("stay " + c->name()); }
  void OnTriggerExit(Collider* c) override { events.push_back("exit " + c->name()); }
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    volume = world.CreateObject("pad");
    auto* box = volume->AddComponent<Collider>();
    box->isTrigger = true;
    box->size = {2, 1, 2};
    // Components added after the collider awake at once; re-awake order does not matter here.
    watcher = volume->AddComponent<Watcher>();
    body = world.CreateObject("player");
    body->transform().localPosition = {10, 0, 0};
    auto* capsule = body->AddComponent<Collider>();
    capsule->isBody = true;
    capsule->shape = ColliderShape::Capsule;
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
  }
  void Step() { world.Tick(0.02f); }
  std::vector<std::string> Take() {
    auto e = watcher->events;
    watcher->events.clear();
    return e;
  }

  World world;
  GameObject* volume = nullptr;
  GameObject* body = nullptr;
  Watcher* watcher = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(TriggerTest, EnterStayLeave) {
  Step();
  EXPECT_TRUE(Take().empty());
  body->transform().localPosition = {1.3f, 0, 0};  // capsule edge at 0.9: inside the 1-unit half width
  Step();
  Step();
  EXPECT_EQ(Take(), (Events{"enter player", "stay player"}));
  body->transform().localPosition = {1.5f, 0, 0};  // edge at 1.1: outside
  Step();
  Step();
  EXPECT_EQ(Take(), (Events{"exit player"}));
}

TEST_F(TriggerTest, BodyDeactivatedOrDestroyedLeaves) {
  body->transform().localPosition = {0, 0, 0};
  Step();
  body->SetActive(false);
  Step();
  EXPECT_EQ(Take(), (Events{"enter player", "exit player"}));
  body->SetActive(true);
  Step();
  world.Destroy(body);
  world.Tick(0.0f);  // no physics step: the leave comes with the destruction
  EXPECT_EQ(Take(), (Events{"enter player", "exit player"}));
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, VolumeDeactivatedGetsOneLeaveThenSilenceDestroyedGetsNothing) {
  body->transform().localPosition = {0, 0, 0};
  Step();
  volume->SetActive(false);
  Step();
  Step();
  EXPECT_EQ(Take(), (Events{"enter player", "exit player"}));
  volume->SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Events{"enter player"}));
  world.Destroy(volume);
  world.Tick(0.02f);
  Step();
  SUCCEED();  // the watcher is gone with its object; nothing may touch it
}

// World shapes are kept between steps while nothing moves: every way an object can move must
// reach the shapes of the colliders on it and under it, or a trigger fires at the old place.
TEST(TriggerShapes, FollowEveryWayAnObjectMoves) {
  struct Scene {
    GameObject *pad, *grand, *holder, *player;
    Collider* padBox;
  };
  struct Case {
    const char* what;
    void (*move)(Scene&);
  };
  const Case cases[] = {
      {"holder moved", [](Scene& s) { s.holder->transform().localPosition = {-5, 0, 0}; }},
      {"holder moved by +=", [](Scene& s) { s.holder->transform().localPosition += {-10, 0, 0}; }},
      {"grandparent moved", [](Scene& s) { s.grand->transform().localPosition = {-10, 0, 0}; }},
      {"holder turned half round",
       [](Scene& s) { s.holder->transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)); }},
      {"holder mirrored", [](Scene& s) { s.holder->transform().localScale = {-1, 1, 1}; }},
      {"player re-parented in place",
       [](Scene& s) {
         GameObject* other = s.pad->world().CreateObject("other");
         other->transform().localPosition = {-5, 0, 0};
         s.player->SetParent(other, false);
       }},
      {"pad moved", [](Scene& s) { s.pad->transform().localPosition = {10, 0, 0}; }},
      {"pad grown", [](Scene& s) { s.padBox->size = {22, 1, 2}; }},
  };
  for (const Case& c : cases) {
    World world;
    Scene s{};
    s.pad = world.CreateObject("pad");
    s.padBox = s.pad->AddComponent<Collider>();
    s.padBox->isTrigger = true;
    s.padBox->size = {2, 1, 2};
    auto* watcher = s.pad->AddComponent<Watcher>();
    s.grand = world.CreateObject("grand");
    s.holder = world.CreateObject("holder", s.grand);
    s.holder->transform().localPosition = {5, 0, 0};
    s.player = world.CreateObject("player", s.holder);
    s.player->transform().localPosition = {5, 0, 0};  // at x = 10, well clear of the pad
    auto* body = s.player->AddComponent<Collider>();
    body->isBody = true;
    body->shape = ColliderShape::Sphere;
    body->radius = 0.4f;
    world.Tick(0.02f);
    world.Tick(0.02f);
    ASSERT_TRUE(watcher->events.empty()) << c.what;
    c.move(s);
    world.Tick(0.02f);
    EXPECT_EQ(watcher->events, (Events{"enter player"})) << c.what;
  }
}

TEST(TriggerShapes, OverlapTests) {
  World world;
  auto make = [&](ColliderShape shape, glm::vec3 pos, glm::vec3 size, float radius, float yaw) {
    GameObject* o = world.CreateObject("o");
    o->transform().localPosition = pos;
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    auto* c = o->AddComponent<Collider>();
    c->shape = shape;
    c->size = size;
    c->radius = radius;
    c->height = 2;
    return ComputeWorldShape(*c);
  };
  const WorldShape box = make(ColliderShape::Box, {0, 0, 0}, {4, 1, 1}, 0, 0);
  const WorldShape turned = make(ColliderShape::Box, {0, 0, 0}, {4, 1, 1}, 0, 90);
  const WorldShape sphereX = make(ColliderShape::Sphere, {2.3f, 0, 0}, {}, 0.5f, 0);
  const WorldShape sphereZ = make(ColliderShape::Sphere, {0, 0, 2.3f}, {}, 0.5f, 0);
  const WorldShape far = make(ColliderShape::Capsule, {0, 0, 3}, {}, 0.5f, 0);
  EXPECT_TRUE(Overlaps(box, sphereX));
  EXPECT_FALSE(Overlaps(box, sphereZ));
  EXPECT_FALSE(Overlaps(turned, sphereX));
  EXPECT_TRUE(Overlaps(turned, sphereZ));
  EXPECT_FALSE(Overlaps(box, far));
  EXPECT_TRUE(Overlaps(box, turned));
}

// A body at the very edge of a volume: a millimetre in touches, a millimetre out does not, for
// each pair of shapes a body meets (a capsule standing, lying or tilted; a sphere volume).
TEST(TriggerShapes, ReachIsExactAtTheEdge) {
  World world;
  auto make = [&](ColliderShape shape, glm::vec3 pos, glm::vec3 euler, glm::vec3 size, float radius) {
    GameObject* o = world.CreateObject("o");
    o->transform().localPosition = pos;
    o->transform().SetLocalEulerAngles(euler);
    auto* c = o->AddComponent<Collider>();
    c->shape = shape;
    c->size = size;
    c->radius = radius;
    c->height = 1.8f;
    return ComputeWorldShape(*c);
  };
  const WorldShape box = make(ColliderShape::Box, {0, 0, 0}, {0, 0, 0}, {2, 1, 2}, 0);
  const WorldShape turnedBox = make(ColliderShape::Box, {0, 0, 0}, {0, 45, 0}, {2, 1, 2}, 0);
  const WorldShape ball = make(ColliderShape::Sphere, {0, 0, 0}, {0, 0, 0}, {}, 1.0f);
  const float r = 0.4f, mm = 0.001f, diagonal = std::sqrt(2.0f);
  struct Case {
    const char* what;
    const WorldShape* volume;
    glm::vec3 pos, euler;
    bool touches;
  };
  const Case cases[] = {
      {"standing, just in", &box, {1 + r - mm, 0, 0}, {0, 0, 0}, true},
      {"standing, just out", &box, {1 + r + mm, 0, 0}, {0, 0, 0}, false},
      {"standing deep inside", &box, {0.2f, 0, 0.3f}, {0, 0, 0}, true},
      {"lying along x, end just in", &box, {1 + 0.5f + r - mm, 0, 0}, {0, 0, 90}, true},
      {"lying along x, end just out", &box, {1 + 0.5f + r + mm, 0, 0}, {0, 0, 90}, false},
      {"lying across the top, just in", &box, {0, 0.5f + r - mm, 0}, {0, 0, 90}, true},
      {"lying across the top, just out", &box, {0, 0.5f + r + mm, 0}, {0, 0, 90}, false},
      {"beside a turned box's face, just in", &turnedBox, {(1 + r - mm) / diagonal, 0, (1 + r - mm) / diagonal},
       {0, 0, 0}, true},
      {"beside a turned box's face, just out", &turnedBox,
       {(1 + r + mm) / diagonal, 0, (1 + r + mm) / diagonal}, {0, 0, 0}, false},
      // Leaning away from the face by 30 degrees: its lower end is the nearest point.
      {"leaning away, lower end just in", &box, {1 + r - mm + 0.5f * 0.5f, 0.5f * std::sqrt(0.75f), 0}, {0, 0, -30}, true},
      {"leaning away, lower end just out", &box, {1 + r + mm + 0.5f * 0.5f, 0.5f * std::sqrt(0.75f), 0}, {0, 0, -30},
       false},
      {"against a ball, just in", &ball, {1 + r - mm, 0, 0}, {0, 0, 0}, true},
      {"against a ball, just out", &ball, {1 + r + mm, 0, 0}, {0, 0, 0}, false},
      {"under a ball, end just in", &ball, {0, -(1 + r + 0.5f) + mm, 0}, {0, 0, 0}, true},
      {"under a ball, end just out", &ball, {0, -(1 + r + 0.5f) - mm, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const WorldShape capsule = make(ColliderShape::Capsule, c.pos, c.euler, {}, r);
    EXPECT_EQ(Overlaps(*c.volume, capsule), c.touches) << c.what;
  }
}

// Every volume's events go to one log, so the order across volumes shows too.
class LogWatcher : public Component {
  SUDS_COMPONENT(LogWatcher)
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider* c) override { log->push_back(name() + ": enter " + c->name()); }
  void OnTriggerStay(Collider* c) override { log->push_back(name() + ": stay " + c->name()); }
  void OnTriggerExit(Collider* c) override { log->push_back(name() + ": exit " + c->name()); }
};

// A crowd wanders through volumes of every kind (a floor-wide one, a tiny one on cell edges that
// grows, a turned box, a ball switched on and off, one carried by a body, one that always moves,
// one that moves and rests by turns, a row of small ones): every step each volume, in creation
// order, hears of exactly the bodies a test of every pair finds, in body creation order, then of
// those that left. Resting volumes sit in the grid; moving ones are met directly, or in the large
// crowd through a grid of their own.
TEST(TriggerCrowd, EachVolumeHearsOfExactlyTheBodiesItTouchesInOrder) {
  for (const int crowd : {12, 250}) {
    World world;
    std::vector<std::string> log;
    std::vector<Collider*> volumes, bodies;
    auto addVolume = [&](GameObject* o, ColliderShape shape, glm::vec3 size, float radius) {
      auto* c = o->AddComponent<Collider>();
      c->isTrigger = true;
      c->shape = shape;
      c->size = size;
      c->radius = radius;
      o->AddComponent<LogWatcher>()->log = &log;
      volumes.push_back(c);
    };
    auto place = [&](const std::string& name, glm::vec3 at, float yaw = 0) {
      GameObject* o = world.CreateObject(name);
      o->transform().localPosition = at;
      o->transform().SetLocalEulerAngles({0, yaw, 0});
      return o;
    };
    addVolume(place("pad", {0, 0, 0}), ColliderShape::Box, {3, 1, 3}, 0);
    addVolume(place("floor", {0, 0, 0}), ColliderShape::Box, {400, 0.02f, 400}, 0);
    addVolume(place("speck", {2, 0.5f, 2}), ColliderShape::Box, {0.3f, 1, 0.3f}, 0);
    addVolume(place("bench", {-4, 0.5f, 3}, 30), ColliderShape::Box, {5, 1, 1}, 0);
    addVolume(place("ball", {5, 0.5f, 5}), ColliderShape::Sphere, {}, 1.5f);
    for (int i = 0; i < 24; ++i)
      addVolume(place("row" + std::to_string(i), {-9.2f + 0.8f * static_cast<float>(i), 0.5f, -8}), ColliderShape::Box,
                {0.5f, 1, 0.5f}, 0);
    GameObject* cart = place("cart", {-6, 0.5f, -6});
    addVolume(cart, ColliderShape::Box, {2, 1, 2}, 0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spot(-10, 10), stride(-0.7f, 0.7f), chance(0, 1);
    for (int i = 0; i < crowd; ++i) {
      GameObject* o = place("b" + std::to_string(i), {spot(rng), 0, spot(rng)});
      auto* c = o->AddComponent<Collider>();
      c->isBody = true;
      c->shape = i % 5 == 0 ? ColliderShape::Sphere : ColliderShape::Capsule;
      c->radius = i % 5 == 0 ? 0.3f : 0.4f;
      c->height = 1.8f;
      c->center = {0, 0.9f, 0};
      bodies.push_back(c);
      // A porter's own area, never itself: in the large crowd, enough of them to need a grid.
      if (i % 10 == 3) addVolume(o, ColliderShape::Sphere, {}, 1.5f);
    }
    GameObject* door = place("door", {6, 0.5f, -3});
    addVolume(door, ColliderShape::Box, {1, 1, 3}, 0);
    if (crowd > 100) {
      ASSERT_GT((volumes.size() - 30) * bodies.size(), Physics::kDirectPairs);  // the carried ones alone
    }
    Collider* speck = volumes[2];
    GameObject* ball = volumes[4]->gameObject();
    std::vector<std::vector<Collider*>> held(volumes.size());
    for (int step = 0; step < 300; ++step) {
      for (Collider* b : bodies) {
        GameObject* o = b->gameObject();
        glm::vec3 p = o->transform().localPosition;
        p.x = std::clamp(p.x + stride(rng), -10.0f, 10.0f);
        p.z = std::clamp(p.z + stride(rng), -10.0f, 10.0f);
        o->transform().localPosition = p;
        if (chance(rng) < (o->activeSelf() ? 0.03f : 0.3f)) o->SetActive(!o->activeSelf());
      }
      cart->transform().localPosition = {std::sin(static_cast<float>(step) * 0.05f) * 9, 0.5f, -6};
      // The door slides for 20 steps, then rests for longer than a volume takes to settle.
      const uint64_t phase = static_cast<uint64_t>(step) % (20 + 2 * Physics::kSettleSteps);
      if (phase < 20) door->transform().localPosition += glm::vec3(step % 240 < 120 ? -0.4f : 0.4f, 0, 0);
      if (step % 37 == 0) ball->SetActive(!ball->activeSelf());
      if (step == 150) speck->size = {6, 1, 0.3f};
      world.Tick(0.02f);
      std::vector<std::string> expected;
      for (size_t k = 0; k < volumes.size(); ++k) {
        Collider* v = volumes[k];
        const WorldShape vs = ComputeWorldShape(*v);
        std::vector<Collider*> now;  // a volume switched off holds nobody
        for (Collider* b : bodies)
          if (v->isActiveAndEnabled() && b->isActiveAndEnabled() && b->gameObject() != v->gameObject() &&
              Overlaps(vs, ComputeWorldShape(*b)))
            now.push_back(b);
        const auto in = [](const std::vector<Collider*>& list, Collider* b) {
          return std::find(list.begin(), list.end(), b) != list.end();
        };
        for (Collider* b : now) expected.push_back(v->name() + (in(held[k], b) ? ": stay " : ": enter ") + b->name());
        for (Collider* b : held[k])
          if (!in(now, b)) expected.push_back(v->name() + ": exit " + b->name());
        held[k] = now;
      }
      ASSERT_EQ(log, expected) << "crowd " << crowd << ", step " << step;
      log.clear();
    }
  }
}

}  // namespace
}  // namespace suds
