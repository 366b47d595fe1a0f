// Collected money flies into the money counter: a note taken off a counter's pile in the shipped
// shop ends its flight at a world point that the window's camera shows inside the counter's
// screen rectangle, on an upright phone and on a desktop screen alike, and it pays the purse.
#include <gtest/gtest.h>


#include <filesystem>
#include <optional>

#include "carry/PlayerController.h"
#include "customers/MoneyPile.h"
#include "frontend/SceneCamera.h"
#include "platform/World.h"
#include "presentation/HudLayout.h"
#include "common/ShippedGame.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

struct Screen {
  int width, height;
};

class NoteFlightTest : public test::ShippedGameTest<::testing::TestWithParam<Screen>> {};

TEST_P(NoteFlightTest, NoteEndsInsideTheMoneyCounter) {
  const Screen screen = GetParam();
  World& world = _game->world();
  world.input().SetScreenSize(screen.width, screen.height);
  for (int i = 0; i < 30; ++i) _game->Tick();  // the camera settles behind the player

  GameMgr* mgr = GameMgr::Current();
  ASSERT_NE(mgr, nullptr);
  GameObject* reception = world.FindPath("Shop/Machines/ReceptionA");
  ASSERT_NE(reception, nullptr);
  GameObject* noteObject = mgr->MoneyPool().Get(reception);
  ASSERT_NE(noteObject, nullptr);
  Money* note = noteObject->GetComponent<Money>();
  ASSERT_NE(note, nullptr);
  noteObject->transform().SetPosition(reception->transform().position() + glm::vec3(0, 1, 0));

  PlayerController* player = mgr->Player.Get();
  ASSERT_NE(player, nullptr);
  const float before = player->GetMoneyAmount();
  MoneyPile pile;
  pile.Push(note);
  std::optional<glm::vec3> landedAt;
  pile.PopOne(world, [&](int) { landedAt = noteObject->transform().position(); });
  for (int i = 0; i < 60 && !landedAt; ++i) _game->Tick();
  ASSERT_TRUE(landedAt.has_value()) << "the note never landed";
  EXPECT_EQ(player->GetMoneyAmount(), before + static_cast<float>(note->Amount));

  const SceneCamera camera = SceneCamera::FromWorld(world, screen.width, screen.height);
  const auto at = camera.ToScreen(*landedAt);
  ASSERT_TRUE(at.has_value()) << "the note ended behind the camera";
  const ScreenRect counter = HudLayout::MoneyCounter(screen.width, screen.height);
  EXPECT_TRUE(counter.Contains(*at)) << "ended at " << at->x << "," << at->y << ", counter " << counter.min.x << ","
                                     << counter.min.y << " to " << counter.max.x << "," << counter.max.y;
}

INSTANTIATE_TEST_SUITE_P(Screens, NoteFlightTest, ::testing::Values(Screen{720, 1280}, Screen{1280, 720}),
                         [](const ::testing::TestParamInfo<Screen>& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace suds
