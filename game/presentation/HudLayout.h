#pragma once
// HudLayout: where the HUD's fixed pieces sit on a screen of a given size, shared by the window's
// HUD (which draws them) and game code that aims at them (CreditAnchor: collected notes fly to the
// money counter's coin). Pixels, y down from the top-left corner.
//
// [SECTION] Scale: 1 on a screen 720 pixels on its short side [Limits: 0.75..3], so a phone
//   held upright and a desktop window get the same sizes in their own pixels.
// [SECTION] The money counter: a pill at the top, centred on upright screens (clear of the
//   thumb and of the pause button), at the top-left on landscape ones.
#include <glm/vec2.hpp>

namespace suds {

struct ScreenRect {
  glm::vec2 min{0.0f}, max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
};

struct HudLayout {
  static constexpr float kTouchTargetDp = 48.0f;  // smallest tap target, density-independent pixels

  // [in] width, height: screen pixels [Limits: > 0; smaller is taken as 1].
  static float Scale(int width, int height);
  // Screen pixels per density-independent pixel: an upright screen is taken for a phone 360 dp
  // wide (a 720-pixel-wide phone has two pixels to the dp), a landscape one for a desktop window
  // of one pixel to the dp at 720 lines.
  static float PixelsPerDp(int width, int height);
  // The smallest tap target's side in screen pixels (kTouchTargetDp).
  static float TouchTarget(int width, int height);
  static ScreenRect MoneyCounter(int width, int height);
  // The centre of the counter's coin: where collected notes end their flight.
  static glm::vec2 MoneyCoin(int width, int height);
  // The band across the top that holds the counter, the pause button and the shop's progress.
  static ScreenRect TopBar(int width, int height);
  // The shop's progress bar, under the counter inside the top band.
  static ScreenRect ProgressBar(int width, int height);
  // The square pause button in the top-right corner.
  static ScreenRect PauseButton(int width, int height);
};

}  // namespace suds
