#pragma once
// GuidanceView: shows the next step of the loop (presentation/Guidance.h) and how to move:
//   - a yellow arrow bobbing over the goal and a trail of dots on the floor from the player to it;
//   - for a goal off the screen, an arrow at the screen's edge pointing toward it;
//   - in a new game (nothing paid for yet), a hand sliding across the lower screen with "Drag to
//     move", until the player first drags or walks;
//   - while a finger (or the mouse) drags, a joystick ring where the drag began, its knob toward
//     the finger.
// Nothing shows while the player cannot walk (a panel is open, the camera shows a new machine).
// All of it lies under the HUD's panels. Read WorldLabels.h first (it owns one and draws it).
#include <glm/vec2.hpp>

#include "presentation/Guidance.h"

namespace suds {

class World;
struct SceneCamera;

class GuidanceView {
 public:
  // [in] uiScale: HUD scale. [in] seconds: game time, for the animations.
  void Draw(World& world, const SceneCamera& camera, float uiScale, double seconds);

  // [SECTION] What the last Draw showed (for tests)
  struct Arrow {
    bool shown = false;
    bool atEdge = false;       // the goal is off screen: the arrow sits on the edge
    glm::vec2 at{0.0f};        // its centre, pixels, y down from the top-left
    glm::vec2 pointing{0.0f};  // unit direction its tip points, on the screen
  };
  const GuidanceGoal& goal() const { return _goal; }
  const Arrow& arrow() const { return _arrow; }
  bool handShown() const { return _handShown; }

 private:
  void DrawGoal(World& world, const SceneCamera& camera, float s, double seconds);
  void DrawHand(World& world, float s, double seconds);
  void DrawJoystick(World& world, float s);

  GuidanceGoal _goal;
  Arrow _arrow;
  bool _dragged = false;
  bool _handShown = false;
  bool _startSeen = false;
  glm::vec2 _start{0.0f};  // the player's position when first seen (x, z)
};

}  // namespace suds
