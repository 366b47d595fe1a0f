// Navigation mesh: paths keep off obstacles, unreachable targets end at the nearest reachable
// point, bad input and misuse come back as status values.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include <DetourAlloc.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/nav/NavMesh.h"

namespace suds {
namespace {

// --- Geometry checks, written independently of the builder's footprint code ---

// Moves a world point into the box's own frame (x, z), undoing its yaw.
glm::vec2 ToBoxFrame(const NavObstacle& box, const glm::vec3& p) {
  // Subtracting the centre first makes the box's middle the origin, so a plain rotation by the
  // negative yaw is enough. For a box at the origin with a yaw of 90, the world point (0, 0, -1)
  // becomes (1, 0), a point on the box's own x axis.
  const glm::mat4 undo =
      glm::rotate(glm::mat4(1.0f), glm::radians(-box.yawDegrees), glm::vec3(0, 1, 0));
  const glm::vec4 local = undo * glm::vec4(p.x - box.center.x, 0.0f, p.z - box.center.z, 0.0f);
  // From here on the second component of a 2D point holds z, so `.y` in the helpers below means
  // depth and not height.
  return {local.x, local.z};
}

// Slab test: does the open segment a-b pass through the rectangle's interior?
bool SegmentCrossesRect(glm::vec2 a, glm::vec2 b, glm::vec2 half) {
  // t0 and t1 bound the part of the segment that lies within the slabs handled so far. From (-3,
  // 0) to (3, 0) with half sizes of 1, the x slab leaves 1/3 to 2/3. The z slab removes nothing,
  // so the segment crosses.
  float t0 = 0.0f;
  float t1 = 1.0f;
  const glm::vec2 d = b - a;
  for (int axis = 0; axis < 2; ++axis) {
    // A segment that runs parallel to this slab has no entry or exit, and dividing by d would blow
    // up. It is either between the two sides for its whole length or misses the rectangle.
    if (std::fabs(d[axis]) < 1e-9f) {
      // Equality counts as outside, so a segment that only runs along an edge does not cross the
      // interior.
      if (std::fabs(a[axis]) >= half[axis]) return false;
      continue;
    }
    float ta = (-half[axis] - a[axis]) / d[axis];
    float tb = (half[axis] - a[axis]) / d[axis];
    // When the segment runs in the negative direction it meets the far side first, so the two
    // values are swapped to keep ta as the entry.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // An empty or single-point overlap means the segment misses the interior or just touches a
    // corner.
    if (t0 >= t1) return false;
  }
  return true;
}

// Projects p onto the line and clamps to the segment's ends. A leg of zero length, as when the
// target is the start, has no direction, so t stays 0 and the result is the distance to a.
float PointSegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = b - a;
  const float len2 = glm::dot(d, d);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * d));
}

// Each component is how far p lies beyond the side on that axis, or 0 when it is within. With half
// sizes of 1, the point (4, 5) gives (3, 4) and a distance of 5.
float PointRectDistance(glm::vec2 p, glm::vec2 half) {
  const glm::vec2 out(std::max(std::fabs(p.x) - half.x, 0.0f),
                      std::max(std::fabs(p.y) - half.y, 0.0f));
  return glm::length(out);
}

// Horizontal clearance between a segment and a box; 0 when the segment crosses it.
float Clearance(const glm::vec3& a3, const glm::vec3& b3, const NavObstacle& box) {
  const glm::vec2 a = ToBoxFrame(box, a3);
  const glm::vec2 b = ToBoxFrame(box, b3);
  const glm::vec2 half(box.halfExtents.x, box.halfExtents.z);
  if (SegmentCrossesRect(a, b, half)) return 0.0f;
  // When a segment and a rectangle do not cross, their shortest distance always involves an end of
  // the segment or a corner of the rectangle. Two end checks and four corner checks therefore
  // cover every case.
  float best = std::min(PointRectDistance(a, half), PointRectDistance(b, half));
  const glm::vec2 corners[4] = {
      {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  for (const glm::vec2& c : corners) best = std::min(best, PointSegmentDistance(c, a, b));
  return best;
}

// Height is left out, so the y value the mesh gives a waypoint does not affect the comparison.
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Takes half sizes: Box(10, 10, 0.5, 6) covers x from 9.5 to 10.5 and z from 4 to 16. The fixed
// centre height and half height of 0.5 stand it on the floor, one unit tall.
NavObstacle Box(float x, float z, float hx, float hz, float yaw = 0.0f) {
  return NavObstacle{glm::vec3(x, 0.5f, z), glm::vec3(hx, 0.5f, hz), yaw};
}

struct Path {
  NavStatus status = NavStatus::NotBuilt;
  std::vector<glm::vec3> points;  // start first, then the waypoints
};

// The start goes in front of the waypoints so that the first leg is checked for clearance too. If
// a query fails the path holds just the start, which is why callers assert the number of points
// before relying on the last one as an end.
Path Walk(NavMesh& nav, const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 buffer[64];
  int count = -1;
  Path path;
  path.status = nav.FindPath(from, to, buffer, 64, &count);
  path.points.push_back(from);
  path.points.insert(path.points.end(), buffer, buffer + std::max(count, 0));
  return path;
}

// Asserts that no leg of the walk crosses a box, and that each keeps at least minClearance off it.
void ExpectClearOf(const Path& path, const std::vector<NavObstacle>& boxes, float minClearance) {
  // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap round for an empty
  // path.
  for (size_t i = 0; i + 1 < path.points.size(); ++i) {
    for (size_t k = 0; k < boxes.size(); ++k) {
      const float c = Clearance(path.points[i], path.points[i + 1], boxes[k]);
      // Kept apart from the check below because callers may pass a minimum of 0, which a crossing
      // leg with a clearance of 0 would satisfy.
      EXPECT_GT(c, 0.0f) << "leg " << i << " crosses box " << k;
      EXPECT_GE(c, minClearance) << "leg " << i << " passes box " << k << " at " << c;
    }
  }
}

NavBuildInput Floor(float minX, float minZ, float maxX, float maxZ,
                    std::vector<NavObstacle> boxes = {}) {
  NavBuildInput input;
  input.floors.push_back({minX, minZ, maxX, maxZ});
  input.obstacles = std::move(boxes);
  return input;
}

// Half the agent radius: Recast's voxels and contour simplification eat into the rest.
constexpr float kMinClearance = 0.2f;

// --- The checks themselves ---

TEST(NavGeometryCheck, SegmentVersusBox) {
  // Guards the test's own helper: a wrong helper would let every path test pass.
  const NavObstacle box = Box(0, 0, 1, 1, 45.0f);
  // Turned by 45 degrees, the square's corners lie the square root of 2, about 1.414, from its
  // centre. Lines at z = 1.3 and z = 1.5 therefore fall on either side of the tip, which an
  // unturned box ending at z = 1 would not show.
  EXPECT_EQ(Clearance({-3, 0, 0}, {3, 0, 0}, box), 0.0f);
  EXPECT_GT(Clearance({-3, 0, 1.5f}, {3, 0, 1.5f}, box), 0.0f);  // clears the 45-degree diamond
  EXPECT_EQ(Clearance({-3, 0, 1.3f}, {3, 0, 1.3f}, box), 0.0f);  // its top corner is at z = 1.414
  // This box covers z from 2 to 4, so a line along z = 0 passes it at exactly 2.
  EXPECT_NEAR(Clearance({-3, 0, 0}, {3, 0, 0}, Box(0, 3, 1, 1)), 2.0f, 1e-5f);
}

TEST(NavGeometryCheck, FootprintTurnsLikeAnObjectsYaw) {
  // An obstacle's yaw is an object's Euler y angle, so a turned machine's footprint matches its body.
  const NavObstacle box{glm::vec3(3, 0.5f, -2), glm::vec3(1.5f, 0.5f, 0.5f), 35.0f};
  // Builds the turn from Euler angles as a quaternion, so the footprint is compared with an
  // object's rotation and not with the matrix used by the helper above.
  const glm::quat turn(glm::radians(glm::vec3(0, box.yawDegrees, 0)));
  // Corners are compared index by index, so this list must keep the order NavFootprint returns:
  // starting at negative x and negative z, then positive x, and on round the rectangle.
  const glm::vec3 local[4] = {{-1.5f, 0, -0.5f}, {1.5f, 0, -0.5f}, {1.5f, 0, 0.5f}, {-1.5f, 0, 0.5f}};
  const auto corners = NavFootprint(box);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 world = box.center + turn * local[i];
    EXPECT_NEAR(corners[i].x, world.x, 1e-5f) << "corner " << i;
    EXPECT_NEAR(corners[i].y, world.z, 1e-5f) << "corner " << i;
  }
}

TEST(NavMesh, StraightPathWhenNothingIsInTheWay) {
  NavMesh nav;
  ASSERT_EQ(nav.Build(Floor(0, 0, 20, 20)), NavStatus::Ok);
  const Path path = Walk(nav, {2, 0, 3}, {15, 0, 12});
  EXPECT_EQ(path.status, NavStatus::Ok);
  ASSERT_EQ(path.points.size(), 2u) << "start and the target, nothing between";
  EXPECT_LT(Flat(path.points.back(), {15, 0, 12}), 0.01f);
}

TEST(NavMesh, TargetAtTheStartStillEndsWithOneWaypoint) {
  NavMesh nav;
  ASSERT_EQ(nav.Build(Floor(0, 0, 10, 10)), NavStatus::Ok);
  const Path path = Walk(nav, {5, 0, 5}, {5, 0, 5});
  EXPECT_EQ(path.status, NavStatus::Ok);
  // The start plus one waypoint. A walker can thus read the last waypoint as its goal even when it
  // is already there.
  ASSERT_EQ(path.points.size(), 2u);
  EXPECT_LT(Flat(path.points.back(), {5, 0, 5}), 0.01f);
}

TEST(NavMesh, PathGoesAroundOneWall) {
  // The wall runs from z = 4 to z = 16 on a floor 20 deep, so it blocks the straight line at z =
  // 10 and leaves a gap of 4 at each end.
  const std::vector<NavObstacle> boxes = {Box(10, 10, 0.5f, 6)};
  NavMesh nav;
  ASSERT_EQ(nav.Build(Floor(0, 0, 20, 20, boxes)), NavStatus::Ok);
  const Path path = Walk(nav, {5, 0, 10}, {15, 0, 10});
  EXPECT_EQ(path.status, NavStatus::Ok);
  EXPECT_GE(path.points.size(), 4u) << "start, two corners round the wall, target";
  EXPECT_LT(Flat(path.points.back(), {15, 0, 10}), 0.01f);
  ExpectClearOf(path, boxes, kMinClearance);
}

TEST(NavMesh, PathsThreadThroughSeveralObstacles) {
  // Machines in a row; two turned counters; a wall with doors at both ends; a post; a diamond.
  const std::vector<NavObstacle> boxes = {
      Box(6, 5, 1, 1),      Box(9, 5, 1, 1),       Box(12, 5, 1, 1),
      Box(6, 15, 2, 0.6f, 30.0f),                  Box(14, 14, 1.5f, 0.5f, -60.0f),
      Box(10, 10, 7, 0.3f), Box(3, 20, 0.5f, 3),   Box(18, 3, 0.7f, 0.7f, 45.0f)};
  NavMesh nav;
  ASSERT_EQ(nav.Build(Floor(0, 0, 24, 24, boxes)), NavStatus::Ok);

  // The tightest case runs between the machines at x = 6 and x = 9. Their sides are at 7 and 8,
  // and keeping the agent radius of 0.4 off both leaves a walkable strip only about 0.2 wide.
  struct Case {
    glm::vec3 from, to;
  } cases[] = {
      {{10, 0, 2}, {10, 0, 20}},        // through a door in the wall
      {{2, 0, 2}, {20, 0, 22}},         // corner to corner across everything
      {{7.5f, 0, 3}, {7.5f, 0, 7.5f}},  // between two machines of the row
      {{1, 0, 18}, {20, 0, 15}},        // past the turned counters
      {{22, 0, 1}, {16, 0, 5}},         // round the diamond
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.z << ") -> (" << c.to.x
                                    << "," << c.to.z << ")");
    const Path path = Walk(nav, c.from, c.to);
    EXPECT_EQ(path.status, NavStatus::Ok);
    EXPECT_LT(Flat(path.points.back(), c.to), 0.01f);
    ExpectClearOf(path, boxes, kMinClearance);
  }
}

TEST(NavMesh, UnreachableTargetsEndAtTheNearestReachablePoint) {
  // The box is 2 x 6; a target just right of its centre is nearest to its right side.
  const std::vector<NavObstacle> boxes = {Box(10, 10, 1, 3)};
  NavBuildInput input = Floor(0, 0, 20, 20, boxes);
  input.floors.push_back({24, 0, 30, 20});  // an island with a gap of 4
  NavMesh nav;
  ASSERT_EQ(nav.Build(input), NavStatus::Ok);

  // Expected ends are the nearest edge moved in by the agent radius of 0.4. The box ends at x =
  // 11, which gives 11.4, and the floor ends at 20, which gives 19.6 for the island. The
  // tolerances allow for the mesh's edges being only approximate. In the first case the walk has
  // to go round the box, since stopping at the near side would end about 2.8 short.
  struct Case {
    const char* what;
    glm::vec3 target;
    glm::vec3 expectedEnd;  // the nearest point of the start's floor, kept the agent radius away
    float tolerance;
  } cases[] = {
      {"inside an obstacle", {10.5f, 0, 10}, {11.4f, 0, 10}, 0.25f},
      {"off the floor", {5, 0, -7}, {5, 0, 0.4f}, 0.25f},
      {"far off the floor", {-60, 0, 50}, {0.4f, 0, 19.6f}, 0.35f},
      {"on a disconnected island", {27, 0, 10}, {19.6f, 0, 10}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Path path = Walk(nav, {2, 0, 10}, c.target);
    // A status of its own, so a caller can tell a walk that ends short from one that arrives,
    // while still getting waypoints to follow.
    EXPECT_EQ(path.status, NavStatus::NearestReachable);
    ASSERT_GE(path.points.size(), 2u);
    EXPECT_LT(Flat(path.points.back(), c.expectedEnd), c.tolerance)
        << "ended at " << path.points.back().x << "," << path.points.back().z;
    ExpectClearOf(path, boxes, kMinClearance);
  }
}

TEST(NavMesh, StartTooCloseToAWallStepsOntoTheMeshFirst) {
  const std::vector<NavObstacle> boxes = {Box(10, 10, 1, 1)};
  NavMesh nav;
  ASSERT_EQ(nav.Build(Floor(0, 0, 20, 20, boxes)), NavStatus::Ok);
  const glm::vec3 start(11.1f, 0, 10);  // 0.1 from the box, inside the clearance
  const Path path = Walk(nav, start, {16, 0, 10});
  EXPECT_EQ(path.status, NavStatus::Ok);
  // The start, the step onto the mesh and the target. Without the middle point the walker would
  // set off from a place the mesh does not cover.
  ASSERT_GE(path.points.size(), 3u);
  glm::vec3 onMesh;
  ASSERT_EQ(nav.NearestPoint(start, &onMesh), NavStatus::Ok);
  EXPECT_LT(Flat(path.points[1], onMesh), 0.01f) << "first waypoint is the walkable start";
  // The box ends at x = 11, so the walkable edge is near 11.4. The limit of 11.3 leaves some room
  // for approximation, yet is well clear of the start at 11.1.
  EXPECT_GT(path.points[1].x, 11.3f);
}

TEST(NavMesh, NearestPoint) {
  NavMesh nav;
  glm::vec3 out(-1.0f);
  EXPECT_EQ(nav.NearestPoint({1, 0, 1}, &out), NavStatus::NotBuilt);
  ASSERT_EQ(nav.Build(Floor(0, 0, 10, 10, {Box(5, 5, 1, 1)})), NavStatus::Ok);

  ASSERT_EQ(nav.NearestPoint({2, 0, 3}, &out), NavStatus::Ok);
  EXPECT_LT(Flat(out, {2, 0, 3}), 0.01f) << "a walkable point is its own nearest point";
  // This point is inside the box, 0.2 from its right side at x = 6, so the nearest walkable point
  // is to the right, at about 6 + 0.4.
  ASSERT_EQ(nav.NearestPoint({5.8f, 0, 5}, &out), NavStatus::Ok);
  EXPECT_NEAR(out.x, 6.4f, 0.25f);
  EXPECT_NEAR(out.z, 5.0f, 0.25f);
  EXPECT_EQ(nav.NearestPoint({NAN, 0, 0}, &out), NavStatus::InvalidArgument);
  EXPECT_EQ(nav.NearestPoint({1, 0, 1}, nullptr), NavStatus::InvalidArgument);
}

TEST(NavMesh, QueryMisuseIsReportedNotFollowed) {
  NavMesh nav;
  glm::vec3 buffer[4];
  // Starts at a value no query would give here, so the zero checked below proves that the failing
  // call wrote the count and did not leave it alone.
  int count = 7;
  EXPECT_EQ(nav.FindPath({1, 0, 1}, {2, 0, 2}, buffer, 4, &count), NavStatus::NotBuilt);
  EXPECT_EQ(count, 0);

  ASSERT_EQ(nav.Build(Floor(0, 0, 10, 10)), NavStatus::Ok);
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(nav.FindPath({1, 0, 1}, {2, 0, 2}, nullptr, 4, &count), NavStatus::InvalidArgument);
  EXPECT_EQ(nav.FindPath({1, 0, 1}, {2, 0, 2}, buffer, 0, &count), NavStatus::InvalidArgument);
  EXPECT_EQ(nav.FindPath({1, 0, 1}, {2, 0, 2}, buffer, 4, nullptr), NavStatus::InvalidArgument);
  EXPECT_EQ(nav.FindPath({NAN, 0, 1}, {2, 0, 2}, buffer, 4, &count), NavStatus::InvalidArgument);
  EXPECT_EQ(nav.FindPath({1, 0, 1}, {inf, 0, 2}, buffer, 4, &count), NavStatus::InvalidArgument);
  EXPECT_EQ(count, 0);
}

// The walls leave gaps at alternate ends: above z = 14, below z = 6, then above z = 14 again. The
// walk from (2, 2) to (14, 2) must weave through all three.
TEST(NavMesh, FullBufferGivesTheFirstWaypointsAndSaysSo) {
  // A zigzag of walls forces several corners.
  const std::vector<NavObstacle> boxes = {Box(4, 7, 0.3f, 7), Box(8, 13, 0.3f, 7),
                                          Box(12, 7, 0.3f, 7)};
  NavMesh nav;
  ASSERT_EQ(nav.Build(Floor(0, 0, 16, 20, boxes)), NavStatus::Ok);
  const Path full = Walk(nav, {2, 0, 2}, {14, 0, 2});
  ASSERT_EQ(full.status, NavStatus::Ok);
  // Five points are the start and at least four waypoints, so a buffer of two is sure to be too
  // small and the entries compared below exist.
  ASSERT_GE(full.points.size(), 5u);

  glm::vec3 two[2];
  int count = 0;
  EXPECT_EQ(nav.FindPath({2, 0, 2}, {14, 0, 2}, two, 2, &count), NavStatus::LimitReached);
  ASSERT_EQ(count, 2);
  // Index 0 of the full path is the start, which FindPath does not return, so the waypoints are
  // compared one place further on.
  EXPECT_LT(Flat(two[0], full.points[1]), 1e-4f);
  EXPECT_LT(Flat(two[1], full.points[2]), 1e-4f);
}

TEST(NavMesh, SearchLimitsCutThePathShortAndSaySo) {
  const std::vector<NavObstacle> boxes = {Box(4, 7, 0.3f, 7), Box(8, 13, 0.3f, 7),
                                          Box(12, 7, 0.3f, 7)};
  NavMeshSettings tight;
  tight.maxCorridorPolys = 2;
  NavMesh nav;
  ASSERT_EQ(nav.Build(Floor(0, 0, 16, 20, boxes), tight), NavStatus::Ok);
  // Checks the test's own setup: with two polygons or fewer, the corridor limit of 2 would never
  // take effect.
  ASSERT_GT(nav.PolyCount(), 2);
  const Path path = Walk(nav, {2, 0, 2}, {14, 0, 2});
  EXPECT_EQ(path.status, NavStatus::LimitReached);
  // A limit is not a failure. The shortened path can still be walked, so it must keep clear of the
  // walls like a complete one.
  EXPECT_FALSE(NavFailed(path.status));
  ASSERT_GE(path.points.size(), 2u);
  EXPECT_GT(Flat(path.points.back(), {14, 0, 2}), 1.0f);
  ExpectClearOf(path, boxes, kMinClearance);
}

TEST(NavMesh, BadBuildsAreStatusValuesAndLeaveNoMesh) {
  NavMeshSettings badRadius;
  badRadius.agentRadius = -1.0f;
  // At this cell size a floor 40 wide would need 4000 cells along each side, which is what the
  // size limit has to refuse.
  NavMeshSettings tinyCells;
  tinyCells.cellSize = 0.01f;
  struct Case {
    const char* what;
    NavBuildInput input;
    NavMeshSettings settings;
    NavStatus expected;
  } cases[] = {
      {"no floor", NavBuildInput{}, {}, NavStatus::NoFloor},
      {"inverted floor", Floor(10, 0, 0, 10), {}, NavStatus::InvalidArgument},
      {"non-finite floor", Floor(0, 0, NAN, 10), {}, NavStatus::InvalidArgument},
      {"negative box", Floor(0, 0, 10, 10, {Box(5, 5, -1, 1)}), {}, NavStatus::InvalidArgument},
      {"bad settings", Floor(0, 0, 10, 10), badRadius, NavStatus::InvalidArgument},
      {"floor too large for the cells", Floor(0, 0, 40, 40), tinyCells, NavStatus::TooLarge},
      {"floor covered by a box", Floor(0, 0, 4, 4, {Box(2, 2, 3, 3)}), {}, NavStatus::EmptyMesh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMesh nav;
    // A good mesh is built first so that the failing build has something to drop. On a new NavMesh
    // the checks for an empty result would pass without proving anything.
    ASSERT_EQ(nav.Build(Floor(0, 0, 10, 10)), NavStatus::Ok);
    // Starts after the good build, so the text found below can only come from the failing one.
    LogCapture log;
    EXPECT_EQ(nav.Build(c.input, c.settings), c.expected);
    EXPECT_TRUE(NavFailed(c.expected));
    EXPECT_FALSE(nav.IsBuilt()) << "a failed rebuild drops the old mesh rather than mixing them";
    EXPECT_EQ(nav.PolyCount(), 0);
    EXPECT_NE(log.Text().find("navmesh"), std::string::npos) << "the log says why";
    glm::vec3 out[2];
    int count = 0;
    EXPECT_EQ(nav.FindPath({1, 0, 1}, {2, 0, 2}, out, 2, &count), NavStatus::NotBuilt);
  }
}

TEST(NavMesh, BoxesAboveTheAgentOrFlatOnTheFloorDoNotBlock) {
  NavBuildInput input = Floor(0, 0, 20, 20);
  // Both boxes cover x from 9 to 11 and z from 2 to 18, right across the walk at z = 10. The first
  // has its underside at 2.5, above the agent, and the second has no height at all. If either
  // blocked, the path would need corners and have more than two points.
  input.obstacles.push_back({glm::vec3(10, 3.0f, 10), glm::vec3(1, 0.5f, 8), 0.0f});  // overhead
  input.obstacles.push_back({glm::vec3(10, 0.0f, 10), glm::vec3(1, 0.0f, 8), 0.0f});  // floor mat
  NavMesh nav;
  ASSERT_EQ(nav.Build(input), NavStatus::Ok);
  const Path path = Walk(nav, {5, 0, 10}, {15, 0, 10});
  EXPECT_EQ(path.status, NavStatus::Ok);
  EXPECT_EQ(path.points.size(), 2u) << "walks straight under and over them";
}

// Detour allocates through one hook; counting there shows the queries run on build-time buffers.
int gDetourAllocs = 0;
void* CountingAlloc(size_t size, dtAllocHint) {
  ++gDetourAllocs;
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

TEST(NavMesh, QueriesAllocateNothing) {
  const std::vector<NavObstacle> boxes = {Box(10, 10, 0.5f, 6), Box(5, 15, 1, 1, 20.0f)};
  NavBuildInput input = Floor(0, 0, 20, 20, boxes);
  input.floors.push_back({24, 0, 30, 20});
  NavMesh nav;
  ASSERT_EQ(nav.Build(input), NavStatus::Ok);
  // Installed after Build, which may allocate as it likes, so that only the queries are counted.
  dtAllocSetCustom(CountingAlloc, CountingFree);
  gDetourAllocs = 0;
  glm::vec3 buffer[16];
  int count = 0;
  // One target behind the wall, one inside it, one off the floor and one on the island, so both
  // complete searches and the fallback to the nearest reachable point are counted.
  const glm::vec3 targets[] = {{15, 0, 10}, {10, 0, 10}, {5, 0, -30}, {27, 0, 10}};
  for (const glm::vec3& target : targets) {
    nav.FindPath({2, 0, 10}, target, buffer, 16, &count);
    nav.NearestPoint(target, &buffer[0]);
  }
  // The hook is global to the process. Null puts Detour's default allocator back before `nav`
  // frees its memory and before other tests run.
  dtAllocSetCustom(nullptr, nullptr);
  EXPECT_EQ(gDetourAllocs, 0);
}

TEST(NavMesh, ShopSizedBuildAndQueries) {
  // 40 x 40 floor with 60 boxes in a loose grid, some turned, like a busy late-game shop.
  NavBuildInput input = Floor(0, 0, 40, 40);
  // A fixed seed gives the same shop on every run, so a failure can be repeated.
  Random random(7);
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 10; ++col) {
      const float x = 3.0f + static_cast<float>(col) * 3.7f + random.Range(-0.4f, 0.4f);
      const float z = 4.0f + static_cast<float>(row) * 6.5f + random.Range(-0.4f, 0.4f);
      // Turns 20 of the 60 boxes; the others stay in line with the axes and draw no random number
      // for their yaw.
      const float yaw = (row + col) % 3 == 0 ? random.Range(0.0f, 90.0f) : 0.0f;
      input.obstacles.push_back(Box(x, z, random.Range(0.5f, 1.1f), random.Range(0.5f, 1.4f), yaw));
    }
  }
  NavMesh nav;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(nav.Build(input), NavStatus::Ok);
  const auto t1 = std::chrono::steady_clock::now();
  const double buildMs = std::chrono::duration<double, std::milli>(t1 - t0).count();

  int reached = 0;
  const int queries = 200;
  double queryMs = 0.0;
  for (int i = 0; i < queries; ++i) {
    glm::vec3 from;
    glm::vec3 to;
    // Moves the random start onto the mesh. A raw point could lie inside a box, and the first leg
    // would then count as crossing it.
    ASSERT_EQ(nav.NearestPoint({random.Range(0.0f, 40.0f), 0, random.Range(0.0f, 40.0f)}, &from),
              NavStatus::Ok);
    to = glm::vec3(random.Range(0.0f, 40.0f), 0, random.Range(0.0f, 40.0f));
    const auto q0 = std::chrono::steady_clock::now();
    const Path path = Walk(nav, from, to);
    // Times the path query alone, leaving out the search for a start and the clearance checks.
    queryMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - q0).count();
    // Reaching the target is not required: a random target may fall inside a box or too close to
    // one, and then the walk properly ends short. Only a real failure stops the test.
    ASSERT_FALSE(NavFailed(path.status)) << NavStatusName(path.status);
    ASSERT_GE(path.points.size(), 2u);
    reached += path.status == NavStatus::Ok ? 1 : 0;
    // With a minimum of 0 this still fails any leg that crosses or touches a box, but sets no
    // wider margin in the crowded layout.
    ExpectClearOf(path, input.obstacles, 0.0f);
    // EXPECT failures do not end a test by themselves, so the loop stops here and does not repeat
    // similar messages for up to 200 queries.
    if (testing::Test::HasFailure()) break;
  }
  std::printf(
      "[ navmesh ] 40x40 floor, %zu boxes: build %.1f ms, %d polygons; %d queries, %.3f ms "
      "each, %d reached their target\n",
      input.obstacles.size(), buildMs, nav.PolyCount(), queries, queryMs / queries, reached);
  // A wide bound meant to catch a build that stalls, not small slowdowns. The query time is
  // printed but has no limit.
  EXPECT_LT(buildMs, 5000.0) << "a level load must not stall";
}

}  // namespace
}  // namespace suds
