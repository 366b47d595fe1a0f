// The broad-phase grid: a query never misses a box that touches it, whatever the boxes are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/PhysicsGrid.h"

namespace suds {
namespace {

struct Box {
  glm::vec3 min, max;
};

// Touching counts, edges included; a box with NaN in it is never ruled out.
bool Touches(const Box& a, const Box& q) {
  return !(a.max.x < q.min.x || a.min.x > q.max.x || a.max.z < q.min.z || a.min.z > q.max.z);
}

// Boxes of every kind a scene holds: small and large, on cell edges, far out, degenerate.
Box RandomBox(std::mt19937& rng) {
  std::uniform_real_distribution<float> at(-30, 30), extent(0, 4), kind(0, 1);
  const float k = kind(rng);
  if (k < 0.05f) return {{-1e9f, 0, -1e9f}, {1e9f, 0, 1e9f}};  // covers the world
  if (k < 0.08f) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {{nan, 0, 0}, {nan, 0, 1}};
  }
  if (k < 0.11f) return {{1e8f, 0, 1e8f}, {1e8f + 1, 0, 1e8f + 1}};  // beyond any cell number
  glm::vec3 min(at(rng), 0, at(rng));
  if (k < 0.3f) min = {std::round(min.x / 2) * 2, 0, std::round(min.z / 2) * 2};  // on a 2-unit grid's cell edges
  const glm::vec3 size(k < 0.4f ? 0 : extent(rng), 1, k < 0.5f ? extent(rng) * 8 : extent(rng));
  return {min, min + size};
}

TEST(FootprintGrid, QueriesMissNoTouchingBoxAndReturnEachOnceInOrder) {
  std::mt19937 rng(7);
  for (const float cell : {0.5f, 2.0f, 7.0f}) {
    for (int round = 0; round < 20; ++round) {
      FootprintGrid grid(cell);
      std::vector<Box> boxes;
      const int count = round == 0 ? 0 : static_cast<int>(rng() % 200);
      for (int i = 0; i < count; ++i) {
        boxes.push_back(RandomBox(rng));
        grid.Add(static_cast<uint32_t>(i) * 3, boxes.back().min, boxes.back().max);  // ids need not be dense
      }
      grid.Build();
      std::vector<uint32_t> found;
      for (int q = 0; q < 50; ++q) {
        const Box query = RandomBox(rng);
        grid.Query(query.min, query.max, found);
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
        ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "an id twice";
        for (int i = 0; i < count; ++i) {
          const bool listed = std::binary_search(found.begin(), found.end(), static_cast<uint32_t>(i) * 3);
          if (Touches(boxes[static_cast<size_t>(i)], query)) {
            ASSERT_TRUE(listed) << "cell " << cell << ", box " << i << " missed";
          }
        }
      }
    }
  }
}

// Clear() forgets the boxes; a grid filled again answers for the new ones only.
TEST(FootprintGrid, RefilledGridAnswersForTheNewBoxes) {
  FootprintGrid grid(2.0f);
  grid.Add(0, {0, 0, 0}, {1, 0, 1});
  grid.Build();
  grid.Clear();
  grid.Add(5, {40, 0, 40}, {41, 0, 41});
  std::vector<uint32_t> found;
  grid.Query({0, 0, 0}, {1, 0, 1}, found);
  EXPECT_EQ(found, (std::vector<uint32_t>{5})) << "before Build every id is a candidate";
  grid.Build();
  grid.Query({0, 0, 0}, {1, 0, 1}, found);
  EXPECT_TRUE(found.empty());
  grid.Query({41, 0, 41}, {42, 0, 42}, found);
  EXPECT_EQ(found, (std::vector<uint32_t>{5}));
}

}  // namespace
}  // namespace suds
