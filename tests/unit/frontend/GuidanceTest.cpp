// Guidance through the shipped shop's first loop: with the player carried from step to step as a
// player would walk (standing on each pad until it answers), the next goal goes basket -> washer
// (until the batch is full) -> collect -> counter -> money, and in every step the window's arrow points at that
// goal: over it when it is on screen, from the screen's edge toward it when it is not. The "drag to
// move" lesson shows at the start and is gone once the player has walked.
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <functional>

#include "carry/PlayerController.h"
#include "frontend/GuidanceView.h"
#include "machines/DryMachine.h"
#include "frontend/SceneCamera.h"
#include "platform/World.h"
#include "common/ShippedGame.h"
#include "shop/Game.h"
#include "unit/frontend/HeadlessImGui.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720, kHeight = 1280;

class GuidanceTest : public test::ShippedGameTest<> {
 protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    if (HasFatalFailure()) return;
    _game->world().input().SetScreenSize(kWidth, kHeight);
  }

  World& world() { return _game->world(); }
  PlayerController& player() { return *GameMgr::Current()->Player.Get(); }

  // Ticks until `done` holds, at most `seconds` of game time; false if it never did.
  bool TickUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      _game->Tick();
    }
    return done();
  }
  // The player stands on the goal's pad.
  void StandOn(const GuidanceGoal& goal) {
    player().transform().SetPosition(goal.position);
    _game->Tick();
  }

  // Draws the guidance once and checks its arrow against the goal.
  void ExpectArrowPointsAtGoal(GuidanceStep step) {
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    const SceneCamera camera = SceneCamera::FromWorld(world(), kWidth, kHeight);
    _view.Draw(world(), camera, 1.0f, world().time().time);
    ImGui::Render();
    const std::string name(GuidanceStepName(step));
    ASSERT_EQ(static_cast<int>(_view.goal().step), static_cast<int>(step)) << "wanted " << name << ", got " << GuidanceStepName(_view.goal().step);
    const GuidanceView::Arrow& arrow = _view.arrow();
    ASSERT_TRUE(arrow.shown) << name;
    const auto goalAt = camera.ToScreen(_view.goal().position);
    ASSERT_TRUE(goalAt.has_value()) << name;
    if (!arrow.atEdge) {
      EXPECT_NEAR(arrow.at.x, goalAt->x, 2.0f) << name;
      EXPECT_LT(arrow.at.y, goalAt->y) << name << ": the arrow hangs over the goal";
      EXPECT_GT(arrow.pointing.y, 0.99f) << name << ": and points down at it";
    } else {
      const glm::vec2 toward = glm::normalize(*goalAt - glm::vec2(kWidth, kHeight) * 0.5f);
      EXPECT_GT(glm::dot(arrow.pointing, toward), 0.98f) << name;
    }
  }

  test::HeadlessImGui _imgui{kWidth, kHeight};
  GuidanceView _view;
};

TEST_F(GuidanceTest, ArrowLeadsThroughTheFirstLoop) {
  // A washer runs once its batch is full: basket and washer by turns until it does.
  const DryMachine* washer = world().FindPath("Shop/Machines/Washer1")->GetComponent<DryMachine>();
  ASSERT_NE(washer, nullptr);
  ExpectArrowPointsAtGoal(GuidanceStep::Basket);
  EXPECT_TRUE(_view.handShown()) << "a new game shows how to move";
  for (int trip = 0; trip < 8 && washer->State != MachineState::Working; ++trip) {
    ExpectArrowPointsAtGoal(GuidanceStep::Basket);
    StandOn(NextGoal(world()));
    ASSERT_TRUE(TickUntil([&] { return player().CarryCount() > 0; }, 10)) << "nothing picked up at the basket";

    ExpectArrowPointsAtGoal(GuidanceStep::Washer);
    StandOn(NextGoal(world()));
    ASSERT_TRUE(TickUntil([&] { return player().CarryCount() == 0; }, 10)) << "the washer took nothing";
    player().transform().SetPosition({0, 0, 0});  // and walks off the pad
    _game->Tick();
  }

  ASSERT_TRUE(TickUntil([&] { return NextGoal(world()).step == GuidanceStep::Collect; }, 90)) << "no wash finished: " << GuidanceStepName(NextGoal(world()).step) << " carrying " << player().CarryCount();
  ExpectArrowPointsAtGoal(GuidanceStep::Collect);
  StandOn(NextGoal(world()));
  ASSERT_TRUE(TickUntil([&] { return player().CarryCount() > 0; }, 10)) << "nothing taken from the washer";

  ExpectArrowPointsAtGoal(GuidanceStep::Counter);
  StandOn(NextGoal(world()));
  ASSERT_TRUE(TickUntil([&] { return NextGoal(world()).step == GuidanceStep::Money; }, 60)) << "nobody paid";

  ExpectArrowPointsAtGoal(GuidanceStep::Money);
  const float before = player().GetMoneyAmount();
  StandOn(NextGoal(world()));
  ASSERT_TRUE(TickUntil([&] { return player().GetMoneyAmount() > before; }, 10)) << "the money was not collected";
  EXPECT_FALSE(_view.handShown()) << "a player who has walked needs no lesson";
}

// A goal behind the player's back, off the top of an upright screen, gets the edge arrow.
TEST_F(GuidanceTest, OffScreenGoalGetsAnEdgeArrowTowardIt) {
  const GuidanceGoal basket = NextGoal(world());
  ASSERT_EQ(basket.step, GuidanceStep::Basket);
  player().transform().SetPosition(basket.position + glm::vec3(0, 0, -40));  // far south: the camera follows
  for (int i = 0; i < 120; ++i) _game->Tick();
  ExpectArrowPointsAtGoal(GuidanceStep::Basket);
}

}  // namespace
}  // namespace suds
