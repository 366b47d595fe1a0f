#pragma once
// SceneCamera: where the main camera stands and how the world maps to the screen. Read this
// first among the drawing files; ShapeRenderer and WorldLabels both take one.
//
// The main camera is the scene's object tagged "MainCamera", else the one named "Main Camera"
// (the game's camera behaviour moves that object; we only read its transform). With neither, the
// view trails the "Player"-tagged object from behind and above, so a scene without a camera
// still shows something. The world is left-handed as the game reads it: +x right, +y up, +z
// forward; screen right is world +x. The picture's framing on upright screens (wider field, more
// tilt) is presentation/CameraLens.h's, which game code shares.
#include <array>
#include <optional>

#include <glm/glm.hpp>

namespace suds {

class World;

struct SceneCamera {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0, 0, 1};
  int width = 1, height = 1;  // drawable size, pixels
  // The view volume's six planes (xyz inward normal, w offset); all zero lets everything pass.
  std::array<glm::vec4, 6> frustum{};

  float verticalFov = 60.0f;  // degrees; the lens picks it from the screen's shape
  static constexpr float kNear = 0.3f, kFar = 200.0f;

  // [in] width, height: drawable size in pixels [Limits: > 0; smaller values are taken as 1].
  static SceneCamera FromWorld(const World& world, int width, int height);

  // Screen position of a world point in pixels, y down from the top-left (as ImGui draws), or
  // nothing when the point is behind the camera.
  std::optional<glm::vec2> ToScreen(const glm::vec3& world) const;
  // False only when a ball of `radius` around `centre` lies wholly outside the view.
  bool Sees(const glm::vec3& centre, float radius) const;
  // About how many pixels tall `length` world units look at `centre` (large when very near).
  float PixelsAcross(const glm::vec3& centre, float length) const;
};

// Puts the main camera where it takes in every walkable floor of the world at once, looking north
// and down, for a picture of the whole shop (the follow camera moves it back on the next frame).
// Nothing changes without a camera or a floor.
void PlaceOverviewCamera(World& world, int width, int height);

}  // namespace suds
