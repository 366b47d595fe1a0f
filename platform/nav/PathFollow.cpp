/*
 * Computes one level step toward a waypoint and one partial turn toward a direction, as plain
 * functions that keep no state.
 */
#include "platform/nav/PathFollow.h"

#include <algorithm>

#include "platform/Transform.h"

namespace suds {

WalkStep StepTowardWaypoint(const glm::vec3& from, const glm::vec3& waypoint, float stride, float reach) {
  const glm::vec3 level(waypoint.x, from.y, waypoint.z);
  const glm::vec3 delta = level - from;
  const float d = glm::length(delta);
  WalkStep s;
  s.facing = d > 0.0f ? delta / d : glm::vec3(0.0f);
  if (d < reach) {
    s.to = level;
    s.snapped = s.reached = true;
    return s;
  }
  const float walked = std::min(stride, d);
  // With stride 0.5, reach 0.1 and 0.3 left to go, walked is 0.3: the step ends on the waypoint
  // and counts as reached.
  s.reached = walked >= d;
  s.to = from + s.facing * walked;
  return s;
}

glm::quat TurnToward(const glm::quat& rotation, const glm::vec3& facing, float t) {
  if (facing == glm::vec3(0.0f)) return rotation;
  return glm::slerp(rotation, Transform::LookRotation(facing), std::clamp(t, 0.0f, 1.0f));
}

}  // namespace suds
