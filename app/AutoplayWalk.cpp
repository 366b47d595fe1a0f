// AutoplayWalk: pointer steering along navigation-mesh paths.
#include "AutoplayWalk.h"

#include <glm/geometric.hpp>

#include "platform/World.h"
#include "platform/nav/Navigation.h"

namespace suds {

namespace {

constexpr glm::vec2 kAnchor{540, 960};
constexpr int kMaxWaypoints = 64;
constexpr int kReplansBeforeBlocked = 2;
constexpr float kNearEnough = 1.0f;  // stuck on the last leg this near: as close as the body lets it

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

bool AutoplayWalk::Toward(glm::vec3 here, glm::vec3 target, float tolerance, double now) {
  _blocked = false;
  if (Flat(here, target) <= tolerance) {
    Stop();
    return true;
  }
  if (Flat(target, _target) > 0.3f) _replans = 0;
  if (Flat(target, _target) > 0.3f || now - _plannedAt > kReplanSeconds) Plan(here, target, now);
  while (_next + 1 < _path.size() && Flat(here, _path[_next]) < kWaypointReach) {
    ++_next;
    _best = 1e9f;
    _bestAt = now;
  }
  const bool lastLeg = _next + 1 >= _path.size();
  const glm::vec3 aim = lastLeg ? target : _path[_next];
  const float d = Flat(here, aim);
  if (d < _best - 0.02f) {
    _best = d;
    _bestAt = now;
  }
  if (now - _bestAt > kStuckSeconds) {
    if (lastLeg && d < kNearEnough) {
      Stop();
      return true;
    }
    if (++_replans > kReplansBeforeBlocked) {
      _blocked = true;
      _replans = 0;
      Stop();
      return false;
    }
    Plan(here, target, now);
  }
  Press(glm::vec2(aim.x - here.x, aim.z - here.z));
  return false;
}

void AutoplayWalk::Plan(glm::vec3 here, glm::vec3 target, double now) {
  _target = target;
  _plannedAt = now;
  _next = 0;
  _best = 1e9f;
  _bestAt = now;
  _path.clear();
  glm::vec3 points[kMaxWaypoints];
  int count = 0;
  const NavStatus status = Navigation::Of(_world).mesh().FindPath(here, target, points, kMaxWaypoints, &count);
  if (!NavFailed(status)) _path.assign(points, points + count);
  // No mesh or no way: the straight line is all there is.
  if (_path.empty()) _path.push_back(target);
}

void AutoplayWalk::Press(glm::vec2 dir) {
  Input& input = _world.input();
  if (!_held || glm::length(dir) < 1e-4f) {  // the press sets the anchor; the walk starts next frame
    input.SetPointer(true, kAnchor);
    _held = true;
    return;
  }
  input.SetPointer(true, kAnchor + glm::normalize(dir) * kDragPixels);
}

void AutoplayWalk::Stop() {
  _world.input().SetPointer(false, kAnchor);
  _held = false;
}

}  // namespace suds
