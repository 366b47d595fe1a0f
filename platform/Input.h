#pragma once
// Input: the primary pointer (first finger, or the left mouse button) and the screen size.
// The window feeds it from SDL; tests and the autoplay player feed it directly. Positions are in
// pixels with y up (0 at the bottom), as the game's drag steering reads them.
#include <glm/vec2.hpp>

namespace suds {

class Input {
 public:
  // Feeding side: call once per frame before World::Tick.
  void SetPointer(bool held, glm::vec2 position);
  void SetScreenSize(int width, int height) {
    _width = width;
    _height = height;
  }
  // Reading side.
  bool GetMouseButtonDown() const { return _down; }  // went down this frame
  bool GetMouseButtonUp() const { return _up; }      // went up this frame
  bool GetMouseButton() const { return _held; }      // held this frame
  glm::vec2 mousePosition() const { return _position; }
  int screenWidth() const { return _width; }
  int screenHeight() const { return _height; }

  // Called by the world at the end of a frame: "down" and "up" last one frame.
  void EndFrame() { _down = _up = false; }

 private:
  bool _held = false, _down = false, _up = false;
  glm::vec2 _position{0.0f};
  int _width = 1080, _height = 1920;
};

inline void Input::SetPointer(bool held, glm::vec2 position) {
  if (held && !_held) _down = true;
  if (!held && _held) _up = true;
  _held = held;
  _position = position;
}

}  // namespace suds
