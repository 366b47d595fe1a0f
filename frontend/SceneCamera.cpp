#include "frontend/SceneCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/World.h"

namespace suds {

namespace {

GameObject* FindCamera(const World& world) {
  if (GameObject* tagged = world.FindWithTag("MainCamera")) return tagged;
  return world.Find("Main Camera");
}

}  // namespace

SceneCamera SceneCamera::FromWorld(const World& world, int width, int height) {
  SceneCamera c;
  c.width = std::max(width, 1);
  c.height = std::max(height, 1);
  glm::vec3 up{0, 1, 0};
  if (GameObject* cam = FindCamera(world)) {
    c.position = cam->transform().position();
    c.forward = cam->transform().forward();
    up = cam->transform().rotation() * glm::vec3(0, 1, 0);
  } else {
    // The follow camera's fresh values: 6 behind, 8 above.
    const GameObject* player = world.FindWithTag("Player");
    const glm::vec3 target = player ? player->transform().position() : glm::vec3(0.0f);
    c.position = target + glm::vec3(0, 8, -6);
    c.forward = glm::normalize(target - c.position);
  }
  c.view = glm::lookAtLH(c.position, c.position + c.forward, up);
  c.projection = glm::perspectiveLH_NO(glm::radians(kFieldOfView), static_cast<float>(c.width) / c.height,
                                       kNear, kFar);
  // Planes from the rows of the view-projection: clip w +/- x, y, z.
  const glm::mat4 m = glm::transpose(c.projection * c.view);
  for (int axis = 0; axis < 3; ++axis) {
    c.frustum[static_cast<size_t>(2 * axis)] = m[3] + m[axis];
    c.frustum[static_cast<size_t>(2 * axis + 1)] = m[3] - m[axis];
  }
  for (glm::vec4& p : c.frustum) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
  return c;
}

std::optional<glm::vec2> SceneCamera::ToScreen(const glm::vec3& world) const {
  const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
  if (clip.w <= kNear * 0.5f) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec2((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
}

bool SceneCamera::Sees(const glm::vec3& centre, float radius) const {
  return std::all_of(frustum.begin(), frustum.end(),
                     [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), centre) + p.w >= -radius; });
}

float SceneCamera::PixelsAcross(const glm::vec3& centre, float length) const {
  const float depth = std::max(glm::dot(centre - position, forward), kNear);
  return length * static_cast<float>(height) / (2.0f * std::tan(glm::radians(kFieldOfView) * 0.5f) * depth);
}

}  // namespace suds
