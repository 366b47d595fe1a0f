// A line becomes a thin box of the box batch: the box's ends sit on the line's two points, its
// cross-section is the line's width whatever way the line runs (upright ones included), it never
// mirrors (a mirrored box would be drawn inside out with its front faces culled), and a line with
// nothing to show gives no box. No GL context needed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "frontend/ShapeRenderer.h"

namespace suds {
namespace {

glm::vec3 Corner(const LineBox& box, glm::vec3 unit) { return glm::vec3(box.model * glm::vec4(unit * box.size, 1.0f)); }

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
  EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": " << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                       << b.y << "," << b.z;
}

TEST(LineBoxTest, BoxRunsFromPointToPointWithTheLinesWidth) {
  struct Case {
    glm::vec3 from, to;
    float width;
  } cases[] = {
      {{0, 0, 0}, {4, 0, 0}, 0.15f},      // along x on the floor
      {{-2, 0.5f, 3}, {1, 0.5f, -1}, 0.3f},  // a level diagonal
      {{1, 0, 1}, {2, 3, 4}, 0.1f},        // rising
      {{0, 0, 0}, {0, 2, 0}, 0.2f},        // straight up
      {{0, 2, 0}, {0, 0, 0}, 0.2f},        // straight down
      {{5, 1, 5}, {5.001f, 4, 5}, 0.2f},   // nearly upright
  };
  for (const Case& k : cases) {
    const auto box = LineAsBox(k.from, k.to, k.width);
    ASSERT_TRUE(box.has_value());
    ExpectNear(Corner(*box, {0, 0, -0.5f}), k.from, "start");
    ExpectNear(Corner(*box, {0, 0, 0.5f}), k.to, "end");
    const glm::mat3 r(box->model);
    EXPECT_NEAR(glm::determinant(r), 1.0f, 1e-4f);  // a pure rotation: not mirrored, not scaled
    EXPECT_NEAR(glm::length(Corner(*box, {0.5f, 0, 0}) - Corner(*box, {-0.5f, 0, 0})), k.width, 1e-4f);
    EXPECT_NEAR(glm::length(Corner(*box, {0, 0.5f, 0}) - Corner(*box, {0, -0.5f, 0})), k.width, 1e-4f);
  }
}

TEST(LineBoxTest, LineWithNothingToShowGivesNoBox) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(LineAsBox({1, 2, 3}, {1, 2, 3}, 0.1f));  // both points the same (a fresh pipe)
  EXPECT_FALSE(LineAsBox({0, 0, 0}, {1, 0, 0}, 0.0f));
  EXPECT_FALSE(LineAsBox({0, 0, 0}, {1, 0, 0}, -0.2f));
  EXPECT_FALSE(LineAsBox({0, 0, 0}, {1, 0, 0}, nan));
  EXPECT_FALSE(LineAsBox({0, 0, 0}, {nan, 0, 0}, 0.1f));
  EXPECT_FALSE(LineAsBox({0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}, 0.1f));
}

}  // namespace
}  // namespace suds
