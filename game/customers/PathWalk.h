#pragma once
// PathWalk: one frame of a walker's level step toward its current waypoint, and its turn to face
// the way it walks. Pure arithmetic: the walker applies the result, in its own order, and does its
// own waypoint bookkeeping. Read Customer.cpp's FixedUpdate for how a walker uses it.
//
// The waypoint is taken at the walker's own height, so a path laid on the floor never lifts or
// sinks a body. Within `reach` the walker is put straight on the waypoint; otherwise it walks
// `stride` toward it and stops on it rather than walking past.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace suds {

struct WalkStep {
  glm::vec3 to{0.0f};      // where the walker stands after this step
  glm::vec3 facing{0.0f};  // level unit direction toward the waypoint; zero when already on it
  bool snapped = false;    // was within reach: put on the waypoint without walking
  bool reached = false;    // the waypoint is done with after this step
};

// [in] stride: the distance walked this frame (speed x delta time). [in] reach: the walker's
// arrival distance (world units).
WalkStep StepTowardWaypoint(const glm::vec3& from, const glm::vec3& waypoint, float stride, float reach);

// `rotation` turned the share `t` (clamped to 0..1) toward looking along `facing`; unchanged
// when facing is zero.
glm::quat TurnToward(const glm::quat& rotation, const glm::vec3& facing, float t);

}  // namespace suds
