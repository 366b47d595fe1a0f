// Thumb-sized targets on a phone: the shipped shop's upgrade panel (both pages) and the settings
// card, laid out by the HUD for an upright 720x1280 phone (360 dp wide, two pixels to the dp), have
// every tap target at least 48 dp on both sides; a 1280x720 desktop window gets 48 pixels.
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>

#include "frontend/Hud.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "presentation/UpgradePanel.h"
#include "common/ShippedGame.h"
#include "shop/Game.h"
#include "unit/frontend/HeadlessImGui.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

struct Screen {
  int width, height;
  float minimum;  // pixels: 48 dp at the screen's density
};

class TouchTargetTest : public test::ShippedGameTest<::testing::TestWithParam<Screen>> {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ImGui::GetIO().DeltaTime = 1.0f / 60;
      ImGui::NewFrame();
      _hud.Draw(_game->world(), _settings, HudLayout::Scale(GetParam().width, GetParam().height));
      ImGui::Render();
    }
  }
  void ExpectThumbSized(const char* what, size_t atLeast) {
    const std::vector<ScreenRect> targets = _hud.tapTargets();
    EXPECT_GE(targets.size(), atLeast) << what;
    for (const ScreenRect& r : targets) {
      EXPECT_GE(r.max.x - r.min.x, GetParam().minimum) << what << " target at " << r.min.x << "," << r.min.y;
      EXPECT_GE(r.max.y - r.min.y, GetParam().minimum) << what << " target at " << r.min.x << "," << r.min.y;
    }
  }

  test::HeadlessImGui _imgui{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
  Hud _hud;
  PlayerSettings _settings;
};

TEST_P(TouchTargetTest, UpgradePanelAndSettingsTargetsAreThumbSized) {
  UpgradePanel* panel = GameMgr::Current()->UpgradePanel.Get();
  ASSERT_NE(panel, nullptr);
  panel->Show(1);
  Frames(3);
  ExpectThumbSized("hire page", 4);  // two tabs, the close cross, the pause button at least
  ASSERT_NE(panel->UpgradeToggle.Get(), nullptr);
  panel->UpgradeToggle.Get()->Click();
  Frames(3);
  ExpectThumbSized("upgrade page", 5);  // and at least one row's pay button
  panel->OnMessage("OnCloseBtnClick");

  _settings.canVibrate = true;
  _hud.Resume(_game->world());
  Frames(1);
  // Open the settings the way a tap does: through the pause button's own target.
  const ScreenRect pause = HudLayout::PauseButton(GetParam().width, GetParam().height);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = {pause.centre().x, pause.centre().y};
  Frames(2);
  io.MouseDown[0] = true;
  Frames(1);
  io.MouseDown[0] = false;
  Frames(2);
  ASSERT_TRUE(_hud.paused());
  ExpectThumbSized("settings", 7);  // pause, sound, music, vibration, volume, fullscreen, resume
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchTargetTest,
                         ::testing::Values(Screen{720, 1280, 96.0f}, Screen{1280, 720, 48.0f}),
                         [](const ::testing::TestParamInfo<Screen>& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace suds
