// The plain solids as library models: drawn indexed with back faces culled, so every face must
// wind outward (an inward face is a hole) and every index must stay inside its solid; a
// capsule's three pieces must together be the whole capsule, its caps on their own side of
// the equator and its band a unit of height; a flat quad must show from both sides. No GL
// context needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "frontend/ModelLibrary.h"
#include "frontend/SolidModels.h"

namespace suds {
namespace {

struct Faces {
  int outward = 0, inward = 0, total = 0;
  float lowY = 1e30f, highY = -1e30f;
};

// [in] centre: a point inside the solid that every face looks away from.
Faces Count(const ModelLibrary& library, const Model& m, const glm::vec3& centre) {
  Faces f;
  const ModelNode& node = m.nodes.front();
  for (uint32_t t = 0; t < m.indexCount; t += 3) {
    glm::vec3 p[3];
    for (uint32_t c = 0; c < 3; ++c) {
      const uint32_t k = library.indices()[m.firstIndex + t + c];
      EXPECT_LT(k, node.count) << m.name;
      p[c] = library.vertices()[node.first + k].p;
      f.lowY = std::min(f.lowY, p[c].y);
      f.highY = std::max(f.highY, p[c].y);
    }
    const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    if (glm::length(n) < 1e-7f) continue;  // a pole's sliver
    ++f.total;
    glm::vec3 away = (p[0] + p[1] + p[2]) / 3.0f - centre;
    if (m.name.find("Band") != std::string::npos) away.y = 0;  // the band looks out sideways
    (glm::dot(n, away) > 0 ? f.outward : f.inward) += 1;
  }
  return f;
}

TEST(SolidModelsTest, EverySolidIsClosedOutwardAndInRange) {
  ModelLibrary library;
  AddSolidModels(library);
  for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
    for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Sphere}) {
      const Model* m = library.Find(SolidModelName(kind, detail));
      ASSERT_NE(m, nullptr) << SolidModelName(kind, detail);
      const Faces f = Count(library, *m, glm::vec3(0));
      EXPECT_GT(f.total, 0) << m->name;
      EXPECT_EQ(f.inward, 0) << m->name;
    }
    // The capsule: caps on their own side, the band from -0.5 to 0.5, all of it outward, and
    // every face of the stretched mesh in exactly one piece.
    struct Piece {
      SolidPart part;
      float lowY, highY;
    } pieces[] = {{SolidPart::CapsuleTop, 0.0f, 0.5f}, {SolidPart::CapsuleBand, -0.5f, 0.5f},
                  {SolidPart::CapsuleBottom, -0.5f, 0.0f}};
    uint32_t indices = 0;
    for (const Piece& p : pieces) {
      const Model* m = library.Find(SolidModelName(ShapeKind::Capsule, detail, p.part));
      ASSERT_NE(m, nullptr) << SolidModelName(ShapeKind::Capsule, detail, p.part);
      const Faces f = Count(library, *m, glm::vec3(0));
      EXPECT_GT(f.total, 0) << m->name;
      EXPECT_EQ(f.inward, 0) << m->name;
      EXPECT_NEAR(f.lowY, p.lowY, 1e-5f) << m->name;
      EXPECT_NEAR(f.highY, p.highY, 1e-5f) << m->name;
      indices += m->indexCount;
    }
    EXPECT_EQ(indices, UnitMesh(ShapeKind::Capsule, detail).i.size());
    // A quad lying flat is seen from above and from below alike.
    const Model* quad = library.Find(SolidModelName(ShapeKind::Quad, detail));
    ASSERT_NE(quad, nullptr);
    const Faces up = Count(library, *quad, {0, -1, 0}), down = Count(library, *quad, {0, 1, 0});
    EXPECT_EQ(up.outward, down.outward);
    EXPECT_GT(up.outward, 0);
  }
  // No model file can take a solid's name: its stem would need a folder separator.
  EXPECT_NE(SolidModelName(ShapeKind::Box, MeshDetail::Full).find('/'), std::string::npos);
}

}  // namespace
}  // namespace suds
