// The walkers' shared path following: one step toward a waypoint, and the bookkeeping of a walk.
#include <gtest/gtest.h>

#include "platform/nav/PathFollow.h"

namespace suds {
namespace {

TEST(PathFollow, AStepSnapsWithinReachWalksTheStrideAndNeverOvershoots) {
  struct Case {
    const char* what;
    glm::vec3 waypoint;
    float stride;
    glm::vec3 to;
    bool snapped, reached;
  };
  const glm::vec3 from(0, 1, 0);
  for (const Case& c : {
           // Reach is measured on the ground: this waypoint is 0.05 away in x but a full unit
           // below the walker, so counting height would give about 1.0, beyond the 0.1 reach, and
           // no snap.
           Case{"within reach", {0.05f, 0, 0}, 1.0f, {0.05f, 1, 0}, true, true},
           Case{"a stride short of it", {3, 0, 0}, 1.0f, {1, 1, 0}, false, false},
           Case{"a stride past it", {3, 0, 4}, 9.0f, {3, 1, 4}, false, true},
           Case{"no time: no walk", {3, 0, 0}, 0.0f, {0, 1, 0}, false, false},
       }) {
    const WalkStep s = StepTowardWaypoint(from, c.waypoint, c.stride, 0.1f);
    EXPECT_NEAR(glm::length(s.to - c.to), 0.0f, 1e-5f) << c.what;
    EXPECT_EQ(s.snapped, c.snapped) << c.what;
    // Reached does not imply snapped: the waypoint at x 3, z 4 is 5 away, so a stride of 9 is cut
    // short to land on it, reached by walking.
    EXPECT_EQ(s.reached, c.reached) << c.what;
    EXPECT_FLOAT_EQ(s.to.y, 1.0f) << c.what << ": the walker keeps its own height";
  }
}

TEST(PathFollow, AWalkRunsWaypointByWaypointAndAnEmptyPathEndsAtOnce) {
  PathFollow walk;
  EXPECT_FALSE(walk.Walking());
  EXPECT_TRUE(walk.stopped);

  Path two;
  two.vectorPath = {{1, 0, 0}, {2, 0, 0}};
  walk.Begin(two);
  ASSERT_TRUE(walk.Walking());
  EXPECT_EQ(walk.Waypoint(), glm::vec3(1, 0, 0));
  walk.Advance();
  // The last waypoint still has to be walked to; the end comes only after an Advance past it.
  EXPECT_FALSE(walk.AtEnd());
  EXPECT_EQ(walk.Waypoint(), glm::vec3(2, 0, 0));
  walk.Advance();
  EXPECT_TRUE(walk.AtEnd());
  EXPECT_FALSE(walk.Walking());  // no waypoint is read past the end
  walk.End();
  EXPECT_TRUE(walk.stopped);
  EXPECT_FALSE(walk.hasPath);
  EXPECT_EQ(walk.Count(), 0);

  // A walk can begin again after End; without waypoints it is at its end before any Advance.
  walk.Begin(Path{});
  EXPECT_TRUE(walk.AtEnd());
  EXPECT_FALSE(walk.Walking());
}

}  // namespace
}  // namespace suds
