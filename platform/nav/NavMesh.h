#pragma once
// NavMesh: the level's navigation mesh. Built once per level from the floor and the static obstacles
// (Recast), then queried for walking paths and nearest walkable points (Detour).
// Read first: NavGeometry.h (what a level hands in), then Build, FindPath and NearestPoint below.
//
//   NavMesh nav;
//   if (NavFailed(nav.Build(input))) { ... }        // once per level: every allocation happens here
//   glm::vec3 points[32]; int count = 0;
//   NavStatus status = nav.FindPath(from, to, points, 32, &count);
//
// Paths keep the agent radius clear of every obstacle and of the floor's outer edge. Queries allocate
// nothing: the search scratch is sized at build time, the output buffers are the caller's. The mesh
// keeps one search scratch, so one query runs at a time (the game has one logic thread).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavGeometry.h"

namespace suds {

struct NavTile;

// Outcome of a build or a query. The first three are successes; NavFailed() tells the rest apart.
enum class NavStatus {
  Ok,                // built; or the path reaches the target itself; or a nearest point was found
  NearestReachable,  // the target cannot be reached (inside an obstacle, off the floor, on an island
                     // the start has no way to): the path ends at the nearest reachable point instead
  LimitReached,      // the search ran out of nodes or corridor, or the caller's buffer was full: the
                     // waypoints are a sound walk toward the target that stops short of it
  NotBuilt,          // no mesh: Build was not called, or it failed
  InvalidArgument,   // null or empty output buffer, a non-finite position, a bad setting or input
  NoFloor,           // build: no floor rectangle was given
  TooLarge,          // build: the floor's bounds exceed the voxel grid limit (see NavMeshSettings)
  EmptyMesh,         // build: nothing walkable is left once obstacles and clearance are taken off
  BuildFailed,       // build: Recast or Detour failed (memory, vertex limits); the log names the step
  OffMesh,           // query: no walkable polygon was found for a position
};

bool NavFailed(NavStatus status);
const char* NavStatusName(NavStatus status);

// Build settings. The defaults suit a shop floor of a few dozen units with person-sized walkers.
struct NavMeshSettings {
  // [wu] Clearance kept between a path and any obstacle or floor edge. [Limits: 0 <= value <= 5]
  float agentRadius = 0.4f;
  // [wu] Boxes whose bottom lies below this height (and top above the floor) block. [Limits: > 0]
  float agentHeight = 2.0f;
  // [wu] Horizontal voxel size: smaller follows obstacle edges closer but builds slower.
  // [Limits: 0.01 <= value <= 1; the floor's bounds may span at most kMaxGridCells cells a side]
  float cellSize = 0.1f;
  // Nodes the path search may open; a search that needs more returns LimitReached.
  // [Limits: 1 <= value <= 65535]
  int maxSearchNodes = 4096;
  // Polygons one path's corridor may cross; a longer way returns LimitReached.
  // [Limits: 1 <= value <= 65535]
  int maxCorridorPolys = 512;

  static constexpr int kMaxGridCells = 2048;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds the mesh, replacing any earlier one. On failure the mesh is left unbuilt (never half
  // built) and one log line says why.
  //  [in] input     The floor rectangles and obstacles, in world units.
  //  [in] settings  Agent size, voxel size and search limits.
  //  [out] keptTile  If given, receives the built tile's bytes as Detour first gets them: what
  //                   Adopt takes to make this same mesh again. Untouched on failure.
  // Returns Ok, or NoFloor, InvalidArgument, TooLarge, EmptyMesh, BuildFailed.
  NavStatus Build(const NavBuildInput& input, const NavMeshSettings& settings = {},
                  std::vector<uint8_t>* keptTile = nullptr);
  // True when Build would take this input and these settings (it may still fail later, at a
  // step of Recast's). Logs nothing.
  static bool CanBuild(const NavBuildInput& input, const NavMeshSettings& settings);
  // Takes a tile the builder made earlier (BuildNavTile's bytes, kept on disk): the mesh then
  // answers exactly as after the Build that made them. The bytes are copied; a tile whose sizes
  // do not add up is refused, leaving the mesh unbuilt.
  // Returns Ok, or InvalidArgument, BuildFailed.
  NavStatus Adopt(const uint8_t* tile, size_t size, const NavMeshSettings& settings);

  bool IsBuilt() const;
  // Number of walkable polygons (0 when not built). For diagnostics and tests.
  int PolyCount() const;
  const NavMeshSettings& Settings() const;

  // Finds a walking path from start to target.
  //  [in]  start          The walker's position [wu]. If it lies off the walkable mesh (too close to
  //                       an obstacle, off the floor) the walk begins at the nearest walkable point.
  //  [in]  target         Where the walker wants to go [wu].
  //  [out] waypoints      The waypoints in walking order. [Size: maxWaypoints]
  //                       The start itself is left out; but a start that had to be moved onto the
  //                       mesh keeps that walkable point as the first waypoint, so the walker steps
  //                       onto the mesh before going on. The last waypoint is always the path's end:
  //                       the target, or the nearest reachable point to it. A successful path has at
  //                       least one waypoint (the end, even when it equals the start).
  //  [in]  maxWaypoints   Capacity of waypoints. [Limits: >= 1]
  //  [out] waypointCount  Number of waypoints written; 0 on failure.
  // Returns Ok, NearestReachable, LimitReached, or NotBuilt, InvalidArgument, OffMesh.
  // Waypoint heights are the mesh's (about 0): walkers keep their own height.
  NavStatus FindPath(const glm::vec3& start, const glm::vec3& target, glm::vec3* waypoints,
                     int maxWaypoints, int* waypointCount);

  // Finds the walkable point nearest to p.
  //  [in]  p        Any position [wu].
  //  [out] nearest  The nearest point on the walkable mesh; unchanged on failure.
  // Returns Ok, or NotBuilt, InvalidArgument, OffMesh.
  NavStatus NearestPoint(const glm::vec3& p, glm::vec3* nearest) const;

 private:
  struct Impl;
  NavStatus Take(NavTile& tile, const NavMeshSettings& settings);
  std::unique_ptr<Impl> _impl;
  NavMeshSettings _settings;
};

}  // namespace suds
