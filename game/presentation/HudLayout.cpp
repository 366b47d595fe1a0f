/*
 * Computes the HUD's rectangles from the screen size alone, with no stored state. Scale sizes the
 * pieces, and the coin and the progress bar are derived from MoneyCounter, so moving the counter
 * moves them too.
 */
#include "presentation/HudLayout.h"

#include <algorithm>

namespace suds {

namespace {

constexpr float kMargin = 16, kCounterWidth = 210, kCounterHeight = 60, kPause = 56, kBar = 22;

}  // namespace

float HudLayout::Scale(int width, int height) {
  const int shortSide = std::max(std::min(width, height), 1);
  return std::clamp(static_cast<float>(shortSide) / 720.0f, 0.75f, 3.0f);
}

float HudLayout::PixelsPerDp(int width, int height) {
  const float shortSide = static_cast<float>(std::max(std::min(width, height), 1));
  // Upright 720 x 1280 gives 720 / 360 = 2, landscape 1280 x 720 gives 1.
  return std::clamp(shortSide / (height > width ? 360.0f : 720.0f), 0.75f, 4.0f);
}

float HudLayout::TouchTarget(int width, int height) { return kTouchTargetDp * PixelsPerDp(width, height); }

ScreenRect HudLayout::MoneyCounter(int width, int height) {
  const float s = Scale(width, height);
  const float w = kCounterWidth * s, h = kCounterHeight * s, top = kMargin * s;
  const float left = height > width ? (static_cast<float>(std::max(width, 1)) - w) * 0.5f : kMargin * s;
  return {{left, top}, {left + w, top + h}};
}

glm::vec2 HudLayout::MoneyCoin(int width, int height) {
  const ScreenRect r = MoneyCounter(width, height);
  const float h = r.max.y - r.min.y;
  // Centre of the square at the pill's left end: on 720 x 1280 the counter starts at (255, 16) and
  // is 60 high, giving (285, 46).
  return {r.min.x + h * 0.5f, r.min.y + h * 0.5f};
}

ScreenRect HudLayout::TopBar(int width, int height) {
  const float s = Scale(width, height);
  // 130 at scale 1; the progress bar ends at 110, so a change to its gap or height must be matched
  // here.
  return {{0, 0}, {static_cast<float>(std::max(width, 1)), (kMargin * 2 + kCounterHeight + kBar + kMargin) * s}};
}

ScreenRect HudLayout::ProgressBar(int width, int height) {
  const float s = Scale(width, height);
  const ScreenRect counter = MoneyCounter(width, height);
  const float top = counter.max.y + kMargin * 0.75f * s;
  const float w = height > width ? static_cast<float>(std::max(width, 1)) * 0.7f : kCounterWidth * 1.4f * s;
  const float left = height > width ? (static_cast<float>(std::max(width, 1)) - w) * 0.5f : counter.min.x;
  return {{left, top}, {left + w, top + kBar * s}};
}

ScreenRect HudLayout::PauseButton(int width, int height) {
  const float s = Scale(width, height);
  // The touch target wins on upright phones: at 720 x 1280 it is 96 against 56.
  const float size = std::max(kPause * s, TouchTarget(width, height)), right = static_cast<float>(std::max(width, 1)) - kMargin * s;
  return {{right - size, kMargin * s}, {right, kMargin * s + size}};
}

}  // namespace suds
