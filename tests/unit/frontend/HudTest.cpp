// The HUD's own panel, through ImGui with no GL: the pause button pauses the game by its time
// scale and the resume restores the scale the game had; a tap on a game panel's button reaches
// the button's handlers through Button::Click(), and a greyed button ignores it.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <string>

#include "frontend/Hud.h"
#include "unit/frontend/HeadlessImGui.h"
#include "platform/UIControls.h"
#include "platform/World.h"

namespace suds {
namespace {

class HudTest : public ::testing::Test {
 protected:
  // One HUD frame with the mouse at `at`, pressed or not.
  void Frame(ImVec2 at, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60;
    io.MousePos = at;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    hud.Draw(world, settings, 1.0f);
    ImGui::Render();
  }
  // ImGui knows where its windows are from the frame before, so a finger rests one frame first.
  void Tap(ImVec2 at) {
    Frame(at, false);
    Frame(at, false);
    Frame(at, true);
    Frame(at, false);
  }

  static constexpr float kWidth = 800, kHeight = 600;
  test::HeadlessImGui _imgui{kWidth, kHeight};
  // The pause button: 44 pixels, 16 from the right edge and 12 from the top, inside an 8-pixel padding.
  const ImVec2 pauseButton{kWidth - 16 - 8 - 22, 12 + 8 + 22};
  World world;
  Hud hud;
  PlayerSettings settings;
};

TEST_F(HudTest, PauseButtonStopsGameTimeAndResumeRestoresIt) {
  world.time().timeScale = 2;
  Tap(pauseButton);
  EXPECT_TRUE(hud.paused());
  EXPECT_EQ(world.time().timeScale, 0);
  Tap(pauseButton);
  EXPECT_FALSE(hud.paused());
  EXPECT_EQ(world.time().timeScale, 2);
}

TEST_F(HudTest, PanelButtonTapRunsTheGameHandlerUnlessGreyed) {
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = world.CreateObject("Panel", canvas);
  GameObject* pay = world.CreateObject("Pay", panel);
  auto* button = pay->AddComponent<Button>();
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  GameObject* caption = world.CreateObject("Text", pay);
  caption->AddComponent<Text>()->SetText("$40");

  // The panel is centred and fits its content; find where ImGui put the button once it settled.
  for (int i = 0; i < 3; ++i) Frame({0, 0}, false);
  const std::string title = "Panel###" + std::to_string(reinterpret_cast<uintptr_t>(panel));
  ImGuiWindow* window = ImGui::FindWindowByName(title.c_str());
  ASSERT_NE(window, nullptr);
  const ImVec2 at{window->DC.CursorStartPos.x + 10, window->DC.CursorStartPos.y + 10};
  Tap(at);
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Tap(at);
  EXPECT_EQ(clicks, 1);
}


TEST(VolumePercentTest, ShowsTheZeroToOneVolumeAsAWholePercent) {
  struct Case {
    float volume;
    int percent;
  };
  for (const Case c : {Case{0.8f, 80}, {0.333f, 33}, {0, 0}, {1, 100}, {1.7f, 100}, {-0.2f, 0}})
    EXPECT_EQ(VolumePercent(c.volume), c.percent) << c.volume;
}

TEST_F(HudTest, VolumeSliderRunsFromSilentToFullAcrossItsTrack) {
  Tap(pauseButton);
  ImGuiWindow* card = ImGui::FindWindowByName("Settings");
  ASSERT_NE(card, nullptr);
  const ImGuiID slider = card->GetID("##volume");
  const auto hovers = [&](ImVec2 at) {
    Frame(at, false);
    return ImGui::GetCurrentContext()->HoveredId == slider;
  };
  // Where the slider is: its row down the card's middle, then its ends along that row.
  float row = -1;
  for (float y = card->Pos.y; y < card->Pos.y + card->Size.y && row < 0; y += 4)
    if (hovers({card->Pos.x + card->Size.x / 2, y})) row = y;
  ASSERT_GE(row, 0) << "no volume slider on the settings card";
  float left = card->Pos.x + card->Size.x / 2, right = left;
  while (hovers({left - 1, row})) --left;
  while (hovers({right + 1, row})) ++right;
  struct Case {
    float x;
    float volume;
  };
  for (const Case c : {Case{left + 1, 0.0f}, {right - 1, 1.0f}, {(left + right) / 2, 0.5f}}) {
    Tap({c.x, row});
    EXPECT_NEAR(settings.volume, c.volume, 0.011f) << "pressed at " << c.x - left << " of " << right - left;
  }
}

}  // namespace
}  // namespace suds
