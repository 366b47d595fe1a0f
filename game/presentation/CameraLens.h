#pragma once
// CameraLens: how the shop camera's pose becomes the picture on a screen of a given shape. Pure
// functions, shared by the window's view (frontend/SceneCamera) and by game code that must know
// where a screen point lies in the world (the money counter's anchor, CreditAnchor.h).
//
// [SECTION] Framing
//   Landscape and square screens: the camera's own pose, 60 degrees of vertical field of view.
//   Upright screens keep the horizontal field at 60 degrees instead (so the shop's width stays in
//   view however narrow the phone), and tilt the camera down about the floor point it looks at,
//   keeping its distance, so the taller view spends its rows on the shop rather than beyond its
//   walls. The tilt grows with the screen's height-to-width ratio up to kUprightPitch at 16:9.
//   Given the floor's bounds, an upright shot also slides along its heading so that its top and
//   bottom rows land on the floor (nearer the floor when the view is deeper than it), and leans
//   sideways toward the floor's middle so a player by a side wall still sees the shop beside them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace suds {

struct CameraShot {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  float verticalFov = 60;  // degrees
};

// The floor's extent on the ground plane: x in .x, z in .y (world units).
struct FloorBounds {
  glm::vec2 min{0.0f}, max{0.0f};
  bool valid = false;
};

class World;

struct CameraLens {
  static constexpr float kFieldOfView = 60.0f;   // degrees: vertical on landscape, horizontal upright
  static constexpr float kUprightPitch = 72.0f;  // degrees below the horizon on a 9:16 screen
  static constexpr float kNear = 0.3f, kFar = 200.0f;

  // [in] position, rotation: the scene camera's pose. [in] aspect: width / height [Limits: > 0].
  // [in] floor: optional; see Framing.
  static CameraShot Frame(const glm::vec3& position, const glm::quat& rotation, float aspect,
                          const FloorBounds& floor = {});
  // The union of the world's active walkable floors (NavFloor), invalid when there is none.
  static FloorBounds Floors(const World& world);
  // Left-handed view and projection of a shot (+x right, +y up, +z forward).
  static glm::mat4 View(const CameraShot& shot);
  static glm::mat4 Projection(const CameraShot& shot, float aspect);
  // The world point `depth` units in front of the camera that shows at `pixel` (y down from the
  // top-left) of a width x height screen.
  static glm::vec3 ScreenToWorld(const CameraShot& shot, glm::vec2 pixel, int width, int height, float depth);
};

}  // namespace suds
