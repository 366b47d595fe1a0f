#pragma once
// NavGeometry: what a level hands the navigation mesh builder: walkable floor rectangles and static
// obstacle boxes. Read this first, then NavMesh.h.
//
// Conventions: world units (wu), y up, the floor lies at y = 0. A yaw turns a box about the y axis by
// that many degrees; positive yaw turns local +z toward +x (the same rotation a y-up transform gives
// for an Euler angle of (0, yaw, 0)).
#include <array>
#include <cmath>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace suds {

// One walkable rectangle of floor at y = 0. Rectangles may overlap or share edges; those that touch
// form one connected floor, a gap between two makes separate islands.
struct NavFloorRect {
  float minX = 0.0f;  // [wu] [Limits: minX < maxX]
  float minZ = 0.0f;  // [wu] [Limits: minZ < maxZ]
  float maxX = 0.0f;  // [wu]
  float maxZ = 0.0f;  // [wu]
};

// A static obstacle: a box given by its centre, half-extents and yaw. It blocks walking where its
// vertical range overlaps the agent's (from the floor up to the agent height); a box that lies wholly
// above the agent's head or wholly below the floor blocks nothing.
struct NavObstacle {
  glm::vec3 center{0.0f};       // [wu]
  glm::vec3 halfExtents{0.0f};  // [wu] [Limits: each >= 0]
  float yawDegrees = 0.0f;      // [degrees] any finite value
};

// Everything one level's mesh is built from.
struct NavBuildInput {
  std::vector<NavFloorRect> floors;     // [Limits: at least one]
  std::vector<NavObstacle> obstacles;   // may be empty
};

// The obstacle's footprint on the floor: its four corners in (x, z), in order around the box,
// starting at the local (-x, -z) corner.
inline std::array<glm::vec2, 4> NavFootprint(const NavObstacle& box) {
  const float yaw = box.yawDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  const glm::vec2 local[4] = {{-box.halfExtents.x, -box.halfExtents.z},
                              {box.halfExtents.x, -box.halfExtents.z},
                              {box.halfExtents.x, box.halfExtents.z},
                              {-box.halfExtents.x, box.halfExtents.z}};
  std::array<glm::vec2, 4> corners{};
  for (int i = 0; i < 4; ++i) {
    // Rotation about +y: x' = x cos + z sin, z' = -x sin + z cos.
    corners[i] = {box.center.x + local[i].x * c + local[i].y * s,
                  box.center.z - local[i].x * s + local[i].y * c};
  }
  return corners;
}

}  // namespace suds
