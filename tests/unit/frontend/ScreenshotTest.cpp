// The shipped shop rendered offscreen (SDL's offscreen driver, EGL, llvmpipe) as
// `suds --screenshot` does: the picture is not blank and shows the shop's colours where the
// world says they are. Known pixels come from projecting the placed objects, so moving a machine
// or the camera does not break the test, while a wrong projection, a black frame or lost
// colours do.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "common/ShippedGame.h"
#include "shop/Game.h"
#include "frontend/FrontendMain.h"
#include "frontend/SceneCamera.h"
#include "platform/LineRenderer.h"
#include "platform/Shape.h"
#include "platform/World.h"
#include "presentation/HudLayout.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const Picture& p, glm::vec2 at) {
  uint8_t px[4];
  p.At(static_cast<int>(at.x), static_cast<int>(at.y), px);
  return {px[0], px[1], px[2]};
}

Rgb FromColor(Color c) {
  return {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class ScreenshotTest : public test::ShippedGameTest<> {};

TEST_F(ScreenshotTest, ShippedShopShowsItsColoursWhereTheWorldPutsThem) {
  FrameStats stats;
  const Picture pic = RenderScreenshot(*_game, {.file = {}, .seconds = 1.0f, .width = 640, .height = 360}, &stats);
  if (pic.width == 0) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 360);

  // Not blank: many colours, none covering nearly everything.
  std::map<uint32_t, int> counts;
  for (size_t i = 0; i < pic.rgba.size(); i += 4)
    ++counts[(uint32_t{pic.rgba[i]} << 16) | (uint32_t{pic.rgba[i + 1]} << 8) | pic.rgba[i + 2]];
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  EXPECT_GT(counts.size(), 50u);
  EXPECT_LT(most, pic.width * pic.height * 9 / 10);

  World& world = _game->world();
  const SceneCamera camera = SceneCamera::FromWorld(world, pic.width, pic.height);

  // The player's body, at its projected centre, in the body's own colour (lighting aside).
  GameObject* model = world.FindPath("Shop/Player/Model");
  ASSERT_NE(model, nullptr);
  const Shape* body = model->GetComponent<Shape>();
  ASSERT_NE(body, nullptr);
  const auto bodyAt = camera.ToScreen(model->transform().TransformPoint(body->center));
  ASSERT_TRUE(bodyAt.has_value());
  EXPECT_TRUE(Near(PixelAt(pic, *bodyAt), FromColor(body->color), 45))
      << "player body pixel " << PixelAt(pic, *bodyAt).r << "," << PixelAt(pic, *bodyAt).g << ","
      << PixelAt(pic, *bodyAt).b;

  // The floor: a good part of the picture has the floor's colour.
  GameObject* floor = world.FindPath("Shop/Floor");
  ASSERT_NE(floor, nullptr);
  const Rgb floorColour = FromColor(floor->GetComponent<Shape>()->color);
  int floorPixels = 0;
  for (int y = 0; y < pic.height; y += 4)
    for (int x = 0; x < pic.width; x += 4) floorPixels += Near(PixelAt(pic, {x, y}), floorColour, 30);
  EXPECT_GT(floorPixels, (pic.width / 4) * (pic.height / 4) / 6);

  // The money display sits on its light pill near the top-left corner (at its right end: clear of
  // the coin and the amount).
  const ScreenRect counter = HudLayout::MoneyCounter(pic.width, pic.height);
  EXPECT_LT(counter.max.x, pic.width / 2);
  const Rgb pill = PixelAt(pic, {counter.max.x - 12, counter.centre().y});
  EXPECT_GT(pill.r + pill.g + pill.b, 3 * 180);

  // One instanced draw per kind and material, plus the HUD: well inside the budget.
  EXPECT_GT(stats.instances, 10);
  EXPECT_LE(stats.draws(), 40);
}

// A pipe-like line hung above the player shows in its colour along its length; a disabled one
// beside it does not show at all.
TEST_F(ScreenshotTest, EnabledLineShowsAndDisabledLineDoesNot) {
  World& world = _game->world();
  GameObject* player = world.FindPath("Shop/Player");
  ASSERT_NE(player, nullptr);
  const glm::vec3 above = player->transform().position() + glm::vec3(0, 2.5f, 0);
  const auto addLine = [&](const char* name, glm::vec3 offset, Color color, bool enabled) {
    auto* line = world.CreateObject(name)->AddComponent<LineRenderer>();
    line->width = 0.4f;
    line->color = color;
    line->SetPosition(0, above + offset - glm::vec3(1.5f, 0, 0));
    line->SetPosition(1, above + offset + glm::vec3(1.5f, 0, 0));
    line->SetEnabled(enabled);
    return line;
  };
  const LineRenderer* shown = addLine("Shown line", {0, 0, 0}, {1, 0, 1, 1}, true);
  const LineRenderer* hidden = addLine("Hidden line", {0, 0, 1.2f}, {0, 1, 1, 1}, false);

  const Picture pic = RenderScreenshot(*_game, {.file = {}, .seconds = 0.0f, .width = 640, .height = 360});
  if (pic.width == 0) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
  const SceneCamera camera = SceneCamera::FromWorld(world, pic.width, pic.height);
  const auto pointOf = [](const LineRenderer* l, float t) { return glm::mix(l->GetPosition(0), l->GetPosition(1), t); };
  for (float t : {0.2f, 0.5f, 0.8f}) {
    const auto at = camera.ToScreen(pointOf(shown, t));
    ASSERT_TRUE(at.has_value());
    const Rgb px = PixelAt(pic, *at);
    EXPECT_TRUE(px.r > 110 && px.b > 110 && px.g < 60) << "line at " << t << ": " << px.r << "," << px.g << "," << px.b;
  }
  const auto hiddenAt = camera.ToScreen(pointOf(hidden, 0.5f));
  ASSERT_TRUE(hiddenAt.has_value());
  const Rgb px = PixelAt(pic, *hiddenAt);
  EXPECT_FALSE(px.g > 110 && px.b > 110 && px.r < 60) << "disabled line drawn: " << px.r << "," << px.g << "," << px.b;
}

TEST_F(ScreenshotTest, ScreenshotFileIsWritten) {
  const fs::path file = _dataDir / "shot.png";
  const Picture pic = RenderScreenshot(*_game, {.file = file, .seconds = 0.2f, .width = 320, .height = 240});
  if (pic.width == 0) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_GT(fs::file_size(file), 1000u);
  // A folder that does not exist is reported, not a crash.
  EXPECT_FALSE(WritePng(pic, _dataDir / "missing" / "shot.png"));
}

}  // namespace
}  // namespace suds
