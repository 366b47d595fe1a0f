/*
 * Takes a snapshot of the main camera for one picture size, with its matrices and clipping planes,
 * after the shared lens has adjusted the framing. The projection, visibility and size queries read
 * only that snapshot, so a camera moved later needs a new one. The overview placement works the
 * other way: it writes to the camera object's transform in the world, and shows only in snapshots
 * taken afterwards.
 */
#include "frontend/SceneCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/World.h"
#include "presentation/CameraLens.h"

namespace suds {

namespace {

GameObject* FindCamera(const World& world) {
  if (GameObject* tagged = world.FindWithTag("MainCamera")) return tagged;
  return world.Find("Main Camera");
}

}  // namespace

SceneCamera SceneCamera::FromWorld(const World& world, int width, int height) {
  SceneCamera c;
  // At least one pixel each way, so the aspect ratio below never divides by zero.
  c.width = std::max(width, 1);
  c.height = std::max(height, 1);
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  if (GameObject* cam = FindCamera(world)) {
    position = cam->transform().position();
    rotation = cam->transform().rotation();
  } else {
    // The follow camera's fresh values: 6 behind, 8 above.
    const GameObject* player = world.FindWithTag("Player");
    const glm::vec3 target = player ? player->transform().position() : glm::vec3(0.0f);
    position = target + glm::vec3(0, 8, -6);
    // The offset (0, 8, -6) has length 10, so the view direction is (0, -0.8, 0.6).
    rotation = glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0));
  }
  const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  // The lens may move or tilt the view, so position and forward below come from the shot, not from
  // the camera object.
  const CameraShot shot = CameraLens::Frame(position, rotation, aspect, CameraLens::Floors(world));
  c.position = shot.position;
  c.forward = shot.rotation * glm::vec3(0, 0, 1);
  c.verticalFov = shot.verticalFov;
  c.view = CameraLens::View(shot);
  c.projection = CameraLens::Projection(shot, aspect);
  // Planes from the rows of the view-projection: clip w +/- x, y, z.
  const glm::mat4 m = glm::transpose(c.projection * c.view);
  // A point is inside when -w <= x <= w, and likewise for y and z, so each axis gives two planes:
  // w + axis and w - axis. The transpose is needed because glm indexes columns, and these are
  // rows.
  for (int axis = 0; axis < 3; ++axis) {
    c.frustum[static_cast<size_t>(2 * axis)] = m[3] + m[axis];
    c.frustum[static_cast<size_t>(2 * axis + 1)] = m[3] - m[axis];
  }
  // With unit normals the plane equation gives a distance in world units, which Sees compares with
  // a radius.
  for (glm::vec4& p : c.frustum) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
  return c;
}

std::optional<glm::vec2> SceneCamera::ToScreen(const glm::vec3& world) const {
  const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
  // At or behind the eye w is zero or negative, and the division would blow up or mirror the point
  // on to the screen.
  if (clip.w <= kNear * 0.5f) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Clip space has y up and the screen has y down: ndc y = 1 lands on pixel row 0.
  return glm::vec2((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
}

// A centre 2 units outside a plane still passes with radius 3. A ball near a corner can pass all
// six tests and yet be out of view, so true means only that it may be visible.
bool SceneCamera::Sees(const glm::vec3& centre, float radius) const {
  return std::all_of(frustum.begin(), frustum.end(),
                     [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), centre) + p.w >= -radius; });
}

float SceneCamera::PixelsAcross(const glm::vec3& centre, float length) const {
  // Depth runs along the view direction, not straight to the point. With a 90 degree field, 1000
  // pixels of height and depth 5, the picture is 10 units tall, so one unit is 100 pixels.
  const float depth = std::max(glm::dot(centre - position, forward), kNear);
  return length * static_cast<float>(height) / (2.0f * std::tan(glm::radians(verticalFov) * 0.5f) * depth);
}

void PlaceOverviewCamera(World& world, int width, int height) {
  constexpr float kPitch = 58.0f, kMargin = 1.5f;
  GameObject* cam = FindCamera(world);
  const FloorBounds floor = CameraLens::Floors(world);
  if (!cam || !floor.valid) return;
  const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  const glm::vec3 dir{0, -std::sin(glm::radians(kPitch)), std::cos(glm::radians(kPitch))};
  const glm::quat rotation = glm::quatLookAtLH(dir, glm::vec3(0, 1, 0));
  // The floor bounds are two-dimensional: their y holds world z.
  const glm::vec2 lo = floor.min - kMargin, hi = floor.max + kMargin;
  const glm::vec3 middle{(lo.x + hi.x) * 0.5f, 0, (lo.y + hi.y) * 0.5f};
  // Backs away until every corner of the floor (and a wall's height above it) is in the picture.
  const auto fits = [&](const glm::vec3& position) {
    const CameraShot shot = CameraLens::Frame(position, rotation, aspect);
    const glm::mat4 m = CameraLens::Projection(shot, aspect) * CameraLens::View(shot);
    for (float x : {lo.x, hi.x})
      for (float z : {lo.y, hi.y})
        for (float y : {0.0f, 2.0f}) {
          const glm::vec4 clip = m * glm::vec4(x, y, z, 1);
          if (clip.w <= 0 || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w) return false;
        }
    return true;
  };
  // Each step backs off by 5%, so the result is at most about 5% further than needed. If nothing
  // fits, the loop ends just past 500 and the camera is placed there anyway.
  float distance = 5;
  while (distance < 500 && !fits(middle - dir * distance)) distance *= 1.05f;
  cam->transform().SetPosition(middle - dir * distance);
  cam->transform().SetRotation(rotation);
}

}  // namespace suds
