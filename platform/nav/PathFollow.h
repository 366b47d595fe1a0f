#pragma once
// PathFollow: what every walker (customer, donor, porter) keeps while it follows a PathFinder's
// waypoints, and the shared arithmetic of one step and one turn. Read Navigation.h first; for how
// a walker uses it, read Customer::FixedUpdate.
//
//   RequestPath(*finder, this, from, to, &Customer::OnPathCompeleted);  // answered on a later frame
//   void Customer::OnPathCompeleted(const Path& p) { _walk.Begin(p); CheckLastPoint(); }
//   if (_walk.Walking()) { WalkStep s = StepTowardWaypoint(pos, _walk.Waypoint(), stride, reach); ... }
//   void Customer::CheckLastPoint() { if (!_walk.AtEnd()) return; _walk.End(); ...its own rules... }
//
// [SECTION] Bookkeeping. PathFollow only counts: a walker applies each step itself, in its own
//   order, and decides what the end of a walk means (a callback, a mission's end, a walk out).
//
// [SECTION] Stepping. The waypoint is taken at the walker's own height, so a path laid on the
//   floor never lifts or sinks a body. Within `reach` the walker is put straight on the waypoint;
//   otherwise it walks `stride` toward it and stops on it rather than walking past.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Ref.h"
#include "platform/nav/Navigation.h"

namespace suds {

// A walker's place on its path. Standing (stopped) until a path begins, and again once it ends.
struct PathFollow {
  Path path;           // the waypoints being walked
  int current = 0;     // index of the waypoint walked toward
  bool hasPath = false;
  bool stopped = true;

  // A path arrived: walk it from its first waypoint. A path with no waypoints is AtEnd at once.
  void Begin(const Path& p) {
    path = p;
    hasPath = true;
    current = 0;
    stopped = false;
  }
  // Walking, with a waypoint left to walk toward.
  bool Walking() const { return hasPath && !stopped && current < Count(); }
  // The waypoint walked toward; only while Walking().
  const glm::vec3& Waypoint() const { return path.vectorPath[static_cast<size_t>(current)]; }
  // The current waypoint is done with.
  void Advance() { ++current; }
  // Every waypoint is done with (true for a path with none).
  bool AtEnd() const { return current == Count(); }
  // The walk is over: the path is forgotten and the walker stands.
  void End() {
    current = 0;
    path.vectorPath.clear();  // keeps its room: the next path is copied in without allocating
    path.status = NavStatus::NotBuilt;
    hasPath = false;
    stopped = true;
  }
  int Count() const { return static_cast<int>(path.vectorPath.size()); }
};

struct WalkStep {
  glm::vec3 to{0.0f};      // where the walker stands after this step
  glm::vec3 facing{0.0f};  // level unit direction toward the waypoint; zero when already on it
  bool snapped = false;    // was within reach: put on the waypoint without walking
  bool reached = false;    // the waypoint is done with after this step
};

// [in] stride: the distance walked this frame (speed x delta time, world units, >= 0).
// [in] reach: the walker's arrival distance (world units, > 0).
WalkStep StepTowardWaypoint(const glm::vec3& from, const glm::vec3& waypoint, float stride, float reach);

// `rotation` turned the share `t` (clamped to 0..1) toward looking along `facing`; unchanged
// when facing is zero.
glm::quat TurnToward(const glm::quat& rotation, const glm::vec3& facing, float t);

// Asks `finder` for a path from `from` to `to`; on a later frame hands it to (walker->*arrived),
// unless the walker has been destroyed by then.
template <class Walker>
void RequestPath(PathFinder& finder, Walker* walker, const glm::vec3& from, const glm::vec3& to,
                 void (Walker::*arrived)(const Path&)) {
  finder.StartPath(from, to, [self = Ref<Walker>(walker), arrived](const Path& path) {
    if (Walker* w = self.Get()) (w->*arrived)(path);
  });
}

}  // namespace suds
