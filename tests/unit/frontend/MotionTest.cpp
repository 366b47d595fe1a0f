// The window's answers to play, on the shipped shop run headless: what ShopWatch sees (money in,
// an upgrade bought, a machine opening, an area once the camera shows it, nothing at the first
// look), items hopping onto the
// player's stack along an arc and squashing where they land, a machine popping once its scale-in
// is over, and none of it reaching the game: a shop drawn with all this plays exactly as one
// that is not drawn at all.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "carry/PlayerController.h"
#include "common/ShippedGame.h"
#include "core/CarryItem.h"
#include "frontend/Motion.h"
#include "frontend/ShopWatch.h"
#include "machines/MachineMgr.h"
#include "platform/World.h"
#include "presentation/CameraFollow.h"
#include "shop/Game.h"
#include "staff/WorkerMgr.h"

namespace suds {
namespace {

constexpr int kWasher2 = 104;     // area 1's second washing machine: offered from the start
constexpr int kExpansion2 = 200;  // opens area 2
constexpr int kFirstUpgrade = 1;  // the player's first carry upgrade
constexpr glm::vec2 kAnchor{360, 640};

class MotionTest : public test::ShippedGameTest<> {
 protected:
  World& world() { return _game->world(); }
  // One game frame, then one look and one collection, as the window does before it draws.
  void Frame() {
    _game->Tick();
    _watch.Look(world());
    _motion.Collect(world(), _watch.events());
  }
  // The player's finger held `dx` pixels right of where it went down (negative: left).
  void Steer(float dx) { world().input().SetPointer(true, kAnchor + glm::vec2(dx, 0)); }
  PlayerController* player() {
    GameObject* p = world().FindWithTag("Player");
    return p ? p->GetComponent<PlayerController>() : nullptr;
  }
  // Walks the player left until x <= `x`, then lifts the finger.
  void WalkLeftTo(float x) {
    world().input().SetScreenSize(720, 1280);
    world().input().SetPointer(true, kAnchor);
    Frame();
    for (int i = 0; i < 240 && player()->transform().position().x > x; ++i) {
      Steer(-120);
      Frame();
    }
    world().input().SetPointer(false, kAnchor);
  }
  // How far the motion lifts `o`'s origin in the world, and its own vertical scale.
  float Lift(const GameObject& o) const {
    const glm::mat4* m = _motion.Find(&o);
    if (!m) return 0;
    const glm::mat4 w = o.transform().localToWorldMatrix();
    return (w * *m * glm::vec4(0, 0, 0, 1)).y - (w * glm::vec4(0, 0, 0, 1)).y;
  }
  float VerticalScale(const GameObject& o) const {
    const glm::mat4* m = _motion.Find(&o);
    return m ? glm::length(glm::vec3((*m)[1])) : 1.0f;
  }
  int Count(ShopEvent::Kind kind) const {
    int n = 0;
    for (const ShopEvent& e : _watch.events()) n += e.kind == kind;
    return n;
  }

  ShopWatch _watch;
  MotionMap _motion;
};

TEST_F(MotionTest, WatchTellsWhatAPlayerNoticesAndNothingAtTheFirstLook) {
  Frame();
  EXPECT_TRUE(_watch.events().empty()) << "machines active at start, the purse and bought upgrades are no news";
  world().MakeCurrent();

  player()->GetMoney(50);
  Frame();
  ASSERT_EQ(Count(ShopEvent::Kind::MoneyIn), 1);
  EXPECT_EQ(_watch.events().front().amount, 50);

  WorkerMgr::Instance().ActiveUpgradeCell(kFirstUpgrade);
  Frame();
  EXPECT_EQ(Count(ShopEvent::Kind::Purchase), 1);

  MachineMgr::Instance().ActiveMachine(kWasher2);
  Frame();
  EXPECT_EQ(Count(ShopEvent::Kind::MachineOpened), 1);
  EXPECT_EQ(Count(ShopEvent::Kind::AreaOpened), 0);

  // An area is told when the camera, sent to show it, gets there.
  MachineMgr::Instance().ActiveMachine(kExpansion2);
  const CameraFollow* camera = world().FindObjectOfType<CameraFollow>();
  ASSERT_NE(camera, nullptr);
  bool flew = false;
  int frames = 0;
  for (; frames < 300 && Count(ShopEvent::Kind::AreaOpened) == 0; ++frames) {
    Frame();
    flew |= camera->IsFlying();
  }
  ASSERT_EQ(Count(ShopEvent::Kind::AreaOpened), 1);
  EXPECT_TRUE(flew && !camera->IsFlying()) << "told once the camera has arrived, after " << frames << " frames";
  for (const ShopEvent& e : _watch.events()) {
    if (e.kind == ShopEvent::Kind::AreaOpened) {
      EXPECT_GT(e.at.x, 10.25f) << "the burst is in the new area, east of area 1";
      EXPECT_NEAR(camera->transform().position().x, e.at.x, 1.0f) << "where the camera has gone to show it";
    }
  }

  // Its decoration pops as it comes into view, and the area is told only once.
  const GameObject* decor = world().FindPath("Shop/Machines/Expansion2/Area/Decor");
  ASSERT_TRUE(decor && !decor->children().empty());
  float biggest = 1;
  for (int i = 0; i < 40; ++i) {
    Frame();
    biggest = std::max(biggest, VerticalScale(*decor->children().front()));
    EXPECT_EQ(Count(ShopEvent::Kind::AreaOpened), 0) << "told once";
  }
  EXPECT_GT(biggest, 1.1f);
}

TEST_F(MotionTest, ItemsHopOntoTheStackAlongAnArcAndSquashWhereTheyLand) {
  WalkLeftTo(-2.8f);  // onto the basket's pickup pad
  float highest = 0, flattest = 1;
  for (int i = 0; i < 180; ++i) {
    Frame();
    std::vector<CarryItem*> items;
    world().FindObjectsOfType(items);
    for (const CarryItem* item : items) {
      highest = std::max(highest, Lift(*item->gameObject()));
      flattest = std::min(flattest, VerticalScale(*item->gameObject()));
    }
  }
  EXPECT_FALSE(player()->CheckEmpty()) << "the player took items from the basket";
  EXPECT_GT(highest, 0.2f) << "items arc over their glide";
  EXPECT_LT(highest, 1.3f);
  EXPECT_LT(flattest, 0.85f) << "items squash where they land";
}

TEST_F(MotionTest, AnOpenedMachinePopsOnceItsScaleInHasEnded) {
  Frame();
  world().MakeCurrent();
  MachineMgr::Instance().ActiveMachine(kWasher2);
  const GameObject* model = world().FindPath("Shop/Machines/Washer2/Model");
  ASSERT_NE(model, nullptr);
  float biggest = 1, whileScalingIn = 1;
  int framesAfter = 0;
  for (int i = 0; i < 90; ++i) {
    Frame();
    const float s = VerticalScale(*model);
    biggest = std::max(biggest, s);
    if (model->transform().localScale.y < 0.999f) whileScalingIn = std::max(whileScalingIn, s);
    else if (s == 1.0f && biggest > 1.0f) ++framesAfter;
  }
  EXPECT_GT(biggest, 1.1f) << "the machine pops";
  EXPECT_EQ(whileScalingIn, 1.0f) << "not while it still scales in";
  EXPECT_GT(framesAfter, 0) << "and comes to rest";
}

// Two games on the same seed and the same finger, one drawn with every answer and one not drawn
// at all, end in the same state.
TEST_F(MotionTest, TheAnswersLeaveTheGameAsItWouldBe) {
  const std::filesystem::path otherDir = test::FreshTempDir("suds-undrawn");
  GameOptions options;
  options.dataDir = otherDir;
  auto undrawn = std::make_unique<Game>(options);
  ASSERT_TRUE(undrawn->Start());
  // Walks to the basket and takes items, walks up toward the washers, then wanders; a machine
  // opens on the way.
  struct Leg {
    int until;      // frame the leg ends
    glm::vec2 off;  // finger off the anchor; none: lifted
    bool held;
  };
  const Leg legs[] = {{40, {-120, 0}, true}, {300, {}, false}, {420, {60, -120}, true},
                      {600, {}, false},      {900, {120, 40}, true}, {1200, {-120, 60}, true}};
  const auto play = [&](World& w, int frame) {
    w.MakeCurrent();
    w.input().SetScreenSize(720, 1280);
    const Leg* leg = legs;
    int begins = 0;
    while (frame >= leg->until) begins = (leg++)->until;
    w.input().SetPointer(leg->held, frame == begins ? kAnchor : kAnchor + leg->off);
    if (frame == 100) MachineMgr::Instance().ActiveMachine(kWasher2);
  };
  for (int frame = 0; frame < 1200; ++frame) {
    play(world(), frame);
    Frame();
    play(undrawn->world(), frame);
    undrawn->Tick();
  }
  world().MakeCurrent();
  const glm::vec3 drawnAt = player()->transform().position();
  const int drawnMoney = static_cast<int>(player()->GetMoneyAmount());
  std::vector<CarryItem*> drawnItems, undrawnItems;
  world().FindObjectsOfType(drawnItems);
  undrawn->world().MakeCurrent();
  GameObject* other = undrawn->world().FindWithTag("Player");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->transform().position(), drawnAt);
  EXPECT_EQ(static_cast<int>(other->GetComponent<PlayerController>()->GetMoneyAmount()), drawnMoney);
  undrawn->world().FindObjectsOfType(undrawnItems);
  ASSERT_EQ(undrawnItems.size(), drawnItems.size());
  EXPECT_GT(drawnItems.size(), 0u) << "the run handled items";
  for (size_t i = 0; i < drawnItems.size(); ++i)
    EXPECT_EQ(undrawnItems[i]->transform().position(), drawnItems[i]->transform().position()) << i;
  undrawn.reset();
  std::filesystem::remove_all(otherDir);
  world().MakeCurrent();
}

TEST(MotionShapeTest, EveryAnswerStartsAndEndsAtRestWithoutAJump) {
  struct Curve {
    const char* name;
    float (*at)(float);  // of seconds, or of progress 0..1
    float length;        // the span it plays over
    float rest;
  };
  const Curve curves[] = {
      {"hop", [](float p) { return MotionMap::HopHeight(1.5f, p); }, 1.0f, 0.0f},
      {"squash", &MotionMap::LandSquash, MotionMap::kLandSeconds, 1.0f},
      {"bounce", &MotionMap::BounceScale, MotionMap::kBounceSeconds, 1.0f},
  };
  for (const Curve& c : curves) {
    EXPECT_FLOAT_EQ(c.at(0), c.rest) << c.name;
    EXPECT_NEAR(c.at(c.length), c.rest, 1e-5f) << c.name;
    constexpr int kSteps = 200;
    for (int i = 0; i < kSteps; ++i) {
      const float a = c.length * static_cast<float>(i) / kSteps, b = c.length * static_cast<float>(i + 1) / kSteps;
      EXPECT_LT(std::abs(c.at(b) - c.at(a)), 0.05f) << c.name << " jumps at " << a;
    }
  }
  EXPECT_LT(MotionMap::HopHeight(0.2f, 0.5f), MotionMap::HopHeight(2.0f, 0.5f)) << "a longer glide arcs higher";
  EXPECT_LE(MotionMap::HopHeight(50.0f, 0.5f), 1.2f) << "but never off the screen";
}

}  // namespace
}  // namespace suds
