/*
 * Reduces mouse and touch events to one drag, held as a current position, a press position and two
 * flags for whether it is held and whether a finger owns it. Events update this state as they
 * arrive, and the per-frame feed only reads it, so several events in one frame collapse into the
 * last position.
 */
#include "frontend/PointerFeed.h"

#include <SDL.h>

#include <glm/geometric.hpp>

#include "platform/Input.h"
#include "presentation/HudLayout.h"

namespace suds {

namespace {

// Scales to drawable pixels and flips y. With an 800-wide window on a 1600-wide drawable, x = 100
// becomes 200, and window y = 0 becomes the drawable's full height.
glm::vec2 FromWindow(int x, int y, glm::ivec2 windowSize, glm::ivec2 drawable) {
  const float sx = windowSize.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(windowSize.x) : 1.0f;
  const float sy = windowSize.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(windowSize.y) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(drawable.y) - static_cast<float>(y) * sy};
}

// SDL gives touch positions as fractions of the window, so no window size is needed here.
glm::vec2 FromTouch(float x, float y, glm::ivec2 drawable) {
  return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

}  // namespace

void PointerFeed::Press(glm::vec2 pos, bool uiCaptured) {
  _position = _pressedAt = pos;
  // A press the HUD took still moves the pointer, but it is not held and so starts no drag.
  _held = !uiCaptured;
}

void PointerFeed::OnEvent(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawable, bool uiCaptured) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also send mouse events made from touches, marked with this id. Dropping them keeps
      // one touch from being handled twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _held) return;
      _finger = false;
      Press(FromWindow(e.button.x, e.button.y, windowSize, drawable), uiCaptured);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || _finger) return;
      _position = FromWindow(e.motion.x, e.motion.y, windowSize, drawable);
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _finger) return;
      _held = false;
      return;
    case SDL_FINGERDOWN:
      if (_held) return;  // a second finger, or the mouse already drags
      _finger = true;
      _fingerId = e.tfinger.fingerId;
      Press(FromTouch(e.tfinger.x, e.tfinger.y, drawable), uiCaptured);
      return;
    case SDL_FINGERMOTION:
      if (_finger && e.tfinger.fingerId == _fingerId) _position = FromTouch(e.tfinger.x, e.tfinger.y, drawable);
      return;
    case SDL_FINGERUP:
      if (_finger && e.tfinger.fingerId == _fingerId) {
        _held = false;
        _finger = false;
      }
      return;
    case SDL_WINDOWEVENT:
      // A drag that leaves with the focus would otherwise steer for ever.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _held = _finger = false;
      return;
    default:
      return;
  }
}

void PointerFeed::Feed(Input& input, glm::ivec2 drawable) const {
  input.SetScreenSize(drawable.x, drawable.y);
  const float deadZone = kDeadZone * HudLayout::Scale(drawable.x, drawable.y);
  const glm::vec2 off = _position - _pressedAt;
  // Squared lengths are compared. At a scale of 2 the radius is 20 pixels, so an offset of (12,
  // 16) is exactly on the edge and already reports the real position. Nothing latches: a drag that
  // comes back inside the circle reports the press point again.
  input.SetPointer(_held, _held && glm::dot(off, off) < deadZone * deadZone ? _pressedAt : _position);
}

}  // namespace suds
