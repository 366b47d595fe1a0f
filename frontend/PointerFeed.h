#pragma once
// PointerFeed: turns SDL mouse and touch events into the game's primary pointer (Input.h):
// the left mouse button, or the first finger down until it lifts; other fingers are ignored.
// Positions are drawable pixels with y up, as the drag steering reads them.
//
// A press that lands on a HUD window belongs to the HUD: it does not start a drag, so tapping a
// button never steers the player. A finger that has not yet left a small circle around where it
// went down (kDeadZone, in 720-line pixels) is reported where it went down, so a tap or a trembling
// thumb does not walk the player.
#include <cstdint>

#include <glm/vec2.hpp>

union SDL_Event;

namespace suds {

class Input;

class PointerFeed {
 public:
  // [in] windowSize, drawableSize: for the pixel scale (HiDPI). [in] uiCaptured: the HUD wants
  // this press (ImGui's WantCaptureMouse at the time of the press).
  void OnEvent(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawableSize, bool uiCaptured);
  // Call once per frame before the world's tick.
  void Feed(Input& input, glm::ivec2 drawableSize) const;
  bool held() const { return _held; }
  static constexpr float kDeadZone = 10.0f;

 private:
  void Press(glm::vec2 pos, bool uiCaptured);
  bool _held = false;
  bool _finger = false;        // the drag is a finger's, not the mouse's
  int64_t _fingerId = 0;
  glm::vec2 _position{0.0f};   // drawable pixels, y up
  glm::vec2 _pressedAt{0.0f};  // where the drag began
};

}  // namespace suds
