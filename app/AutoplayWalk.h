#pragma once
// AutoplayWalk: walks the player to a spot along the level's navigation mesh, steering by the
// pointer only, as a finger would: press at an anchor, hold off it toward the next waypoint, lift
// when there.
//
//   AutoplayWalk walk(world);
//   if (walk.Toward(here, target, 0.15f, now)) { /* standing there: the pointer is up */ }
//   if (walk.Blocked()) { /* no way closer: the caller gives the station a rest */ }
//
// The path is asked for again when the target moves, now and then on a long walk, and when the
// player stops getting closer. The last leg goes straight at the target, whose spot may lie on a
// machine's body, off the mesh: there the walk ends as close as the body lets it.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace suds {

class World;

class AutoplayWalk {
 public:
  static constexpr float kDragPixels = 120;
  static constexpr double kReplanSeconds = 3;     // a long walk asks for its path again this often
  static constexpr double kStuckSeconds = 1.0;    // walking this long without getting closer
  static constexpr float kWaypointReach = 0.25f;  // a waypoint this near is passed

  explicit AutoplayWalk(World& world) : _world(world) {}

  // One frame toward `target`. True when the player stands there (within `tolerance`, or as near
  // as the last leg gets); the pointer is then up.
  bool Toward(glm::vec3 here, glm::vec3 target, float tolerance, double now);
  // Lifts the finger.
  void Stop();
  // One frame straight in `dir` (x, z): a step off a spot, to enter it again.
  void Step(glm::vec2 dir) { Press(dir); }
  // The last Toward found no way closer, even with a fresh path.
  bool Blocked() const { return _blocked; }

 private:
  void Plan(glm::vec3 here, glm::vec3 target, double now);
  void Press(glm::vec2 dir);

  World& _world;
  bool _held = false;
  std::vector<glm::vec3> _path;
  size_t _next = 0;
  glm::vec3 _target{1e9f};
  double _plannedAt = -1e9;
  float _best = 1e9f;  // nearest the player came to the current waypoint
  double _bestAt = 0;
  int _replans = 0;    // fresh paths in a row without getting closer
  bool _blocked = false;
};

}  // namespace suds
