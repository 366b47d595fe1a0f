#include "presentation/CameraLens.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/World.h"
#include "platform/nav/Navigation.h"

namespace suds {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};
constexpr float kPhoneRatio = 16.0f / 9.0f;

// Where the camera's view meets the floor, or a point ahead when it looks too flat to meet it.
glm::vec3 FocusOf(const glm::vec3& position, const glm::vec3& forward) {
  if (forward.y < -0.05f && position.y > 0) return position + forward * (position.y / -forward.y);
  return position + forward * 10.0f;
}

// Where a ray from `from` along `dir` meets the floor, along the unit heading `h`; nothing when it
// never comes down to it.
std::optional<float> FloorReach(const glm::vec3& from, const glm::vec3& dir, glm::vec2 h) {
  if (dir.y > -1e-4f) return std::nullopt;
  const glm::vec3 hit = from + dir * (from.y / -dir.y);
  return glm::dot(glm::vec2(hit.x, hit.z), h);
}

struct FloorSpan {
  float nearRow, farRow;  // the view's bottom and top rows on the floor, along the heading
  float lo, hi;           // the floor along the heading
};

std::optional<FloorSpan> SpanOf(const CameraShot& shot, glm::vec2 heading, const FloorBounds& floor) {
  const glm::vec3 right = shot.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 forward = shot.rotation * kForward;
  const float half = glm::radians(shot.verticalFov) * 0.5f;
  const auto reach = [&](float angle) { return FloorReach(shot.position, glm::angleAxis(angle, right) * forward, heading); };
  const std::optional<float> nearRow = reach(half), farRow = reach(-half);
  if (!nearRow || !farRow) return std::nullopt;
  FloorSpan span{*nearRow, *farRow, 1e9f, -1e9f};
  for (float x : {floor.min.x, floor.max.x})
    for (float z : {floor.min.y, floor.max.y}) {
      const float along = glm::dot(glm::vec2(x, z), heading);
      span.lo = std::min(span.lo, along);
      span.hi = std::max(span.hi, along);
    }
  return span;
}

// Brings the camera nearer its focus until the view is no deeper than the floor (never nearer
// than kClosest of its distance, so the width stays in view), then slides it along its heading so
// the view's nearest row, then its farthest, lie on the floor.
void KeepOnFloor(CameraShot& shot, const glm::vec3& focus, glm::vec2 heading, const FloorBounds& floor) {
  constexpr float kClosest = 0.92f;
  std::optional<FloorSpan> span = SpanOf(shot, heading, floor);
  if (!span) return;
  const float depth = span->farRow - span->nearRow, room = span->hi - span->lo;
  if (depth > room && depth > 0) {
    shot.position = focus + (shot.position - focus) * std::max(kClosest, room / depth);
    span = SpanOf(shot, heading, floor);
    if (!span) return;
  }
  // The near edge wins: beyond the far edge the far wall stands up in the picture and hides more.
  float shift = 0;
  if (span->nearRow < span->lo) shift = span->lo - span->nearRow;
  else if (span->farRow > span->hi) shift = std::max(span->hi - span->farRow, span->lo - span->nearRow);
  shot.position += glm::vec3(heading.x, 0, heading.y) * shift;
}

// Slides the shot sideways halfway to the floor's middle (a player near a side wall still sees the
// shop beside them), at most a quarter of the view's width, and never past the side walls.
void LeanToMiddle(CameraShot& shot, const glm::vec3& focus, glm::vec2 heading, const FloorBounds& floor) {
  const glm::vec2 side{heading.y, -heading.x};  // screen right on the floor
  const glm::vec2 middle = (floor.min + floor.max) * 0.5f;
  const float distance = glm::length(focus - shot.position);
  const float half = distance * std::tan(glm::radians(CameraLens::kFieldOfView) * 0.5f);
  const float focusAlong = glm::dot(glm::vec2(focus.x, focus.z), side);
  float shift = std::clamp((glm::dot(middle, side) - focusAlong) * 0.5f, -half * 0.5f, half * 0.5f);
  float lo = 1e9f, hi = -1e9f;
  for (float x : {floor.min.x, floor.max.x})
    for (float z : {floor.min.y, floor.max.y}) {
      lo = std::min(lo, glm::dot(glm::vec2(x, z), side));
      hi = std::max(hi, glm::dot(glm::vec2(x, z), side));
    }
  if (hi - lo > 2 * half) shift = std::clamp(focusAlong + shift, lo + half, hi - half) - focusAlong;
  shot.position += glm::vec3(side.x, 0, side.y) * shift;
}

}  // namespace

FloorBounds CameraLens::Floors(const World& world) {
  FloorBounds b;
  // Asked every frame: the floors by class, not by a walk of the scene.
  world.ForEachOfClass<NavFloor>([&b](const NavFloor& f) {
    const glm::vec3 c = f.gameObject()->transform().position();
    const glm::vec2 lo{c.x - f.size.x * 0.5f, c.z - f.size.z * 0.5f}, hi{c.x + f.size.x * 0.5f, c.z + f.size.z * 0.5f};
    b.min = b.valid ? glm::min(b.min, lo) : lo;
    b.max = b.valid ? glm::max(b.max, hi) : hi;
    b.valid = true;
  });
  return b;
}

CameraShot CameraLens::Frame(const glm::vec3& position, const glm::quat& rotation, float aspect,
                             const FloorBounds& floor) {
  CameraShot shot{position, rotation, kFieldOfView};
  aspect = std::max(aspect, 1e-3f);
  if (aspect >= 1.0f) return shot;
  const float half = glm::radians(kFieldOfView) * 0.5f;
  shot.verticalFov = glm::degrees(2.0f * std::atan(std::tan(half) / aspect));

  const glm::vec3 forward = rotation * kForward;
  const glm::vec3 focus = FocusOf(position, forward);
  const float distance = glm::length(focus - position);
  const glm::vec2 flat{forward.x, forward.z};
  if (distance < 1e-4f || glm::dot(flat, flat) < 1e-8f) return shot;  // looking straight down already
  const float pitchNow = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
  const float t = std::clamp((1.0f / aspect - 1.0f) / (kPhoneRatio - 1.0f), 0.0f, 1.0f);
  const float pitch = std::max(pitchNow, glm::mix(pitchNow, glm::radians(kUprightPitch), t));
  const glm::vec2 heading = glm::normalize(flat);
  const glm::vec3 dir{heading.x * std::cos(pitch), -std::sin(pitch), heading.y * std::cos(pitch)};
  shot.position = focus - dir * distance;
  shot.rotation = glm::quatLookAtLH(dir, kUp);
  if (floor.valid) {
    KeepOnFloor(shot, focus, heading, floor);
    LeanToMiddle(shot, focus, heading, floor);
  }
  return shot;
}

glm::mat4 CameraLens::View(const CameraShot& shot) {
  const glm::vec3 forward = shot.rotation * kForward;
  const glm::vec3 up = shot.rotation * kUp;
  return glm::lookAtLH(shot.position, shot.position + forward, up);
}

glm::mat4 CameraLens::Projection(const CameraShot& shot, float aspect) {
  return glm::perspectiveLH_NO(glm::radians(shot.verticalFov), std::max(aspect, 1e-3f), kNear, kFar);
}

glm::vec3 CameraLens::ScreenToWorld(const CameraShot& shot, glm::vec2 pixel, int width, int height, float depth) {
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  const float ndcX = pixel.x / w * 2.0f - 1.0f, ndcY = 1.0f - pixel.y / h * 2.0f;
  const float tanHalf = std::tan(glm::radians(shot.verticalFov) * 0.5f);
  const glm::vec3 local{ndcX * tanHalf * (w / h) * depth, ndcY * tanHalf * depth, depth};
  return shot.position + shot.rotation * local;
}

}  // namespace suds
