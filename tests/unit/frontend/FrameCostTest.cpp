// What keeps the frame cheap must not change the picture: closed meshes wind every face outward
// (back faces are culled, so an inward face is a hole), the view test drops only what is really
// off screen, and the thickened outline font grows its own glyphs without bleeding into the
// letters of the text font beside them in the atlas. No GL context needed.
#include <gtest/gtest.h>

#include <imgui.h>

#include <vector>

#include <glm/glm.hpp>

#include "frontend/Meshes.h"
#include "frontend/OutlineFont.h"
#include "frontend/SceneCamera.h"
#include "platform/World.h"

namespace suds {
namespace {

glm::vec3 P(const MeshData& m, unsigned index) {
  const MeshVertex& v = m.v[index];
  return {v.p[0], v.p[1], v.p[2]};
}

TEST(FrameCostTest, ClosedMeshesWindEveryFaceOutward) {
  for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Sphere, ShapeKind::Capsule})
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
      const MeshData m = UnitMesh(kind, detail);
      ASSERT_EQ(m.i.size() % 3, 0u);
      int inward = 0, faces = 0;
      for (size_t t = 0; t < m.i.size(); t += 3) {
        const glm::vec3 a = P(m, m.i[t]), b = P(m, m.i[t + 1]), c = P(m, m.i[t + 2]);
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-7f) continue;  // a pole's sliver
        ++faces;
        inward += glm::dot(n, (a + b + c) / 3.0f) <= 0.0f;
      }
      EXPECT_GT(faces, 0);
      EXPECT_EQ(inward, 0) << "kind " << KindIndex(kind) << " detail " << static_cast<int>(detail);
    }
  // The low mesh is the cheap one.
  EXPECT_LT(UnitMesh(ShapeKind::Sphere, MeshDetail::Low).i.size(), UnitMesh(ShapeKind::Sphere, MeshDetail::Full).i.size());
}

SceneCamera LookingAlongZ() {
  World world;
  GameObject* cam = world.CreateObject("Main Camera");
  cam->transform().localPosition = {0, 0, -10};
  return SceneCamera::FromWorld(world, 1280, 720);
}

TEST(FrameCostTest, ViewTestDropsOnlyWhatIsOffScreen) {
  const SceneCamera c = LookingAlongZ();
  struct Case {
    glm::vec3 centre;
    float radius;
    bool seen;
  } cases[] = {
      {{0, 0, 0}, 0.5f, true},      // straight ahead
      {{0, 0, -20}, 0.5f, false},   // behind the camera
      {{0, 0, -10.5f}, 1.0f, true}, // around the camera itself
      {{40, 0, 0}, 1.0f, false},    // far off to the right
      {{-40, 0, 0}, 1.0f, false},   // and to the left
      {{0, 30, 0}, 1.0f, false},    // above
      {{0, 0, 500}, 1.0f, false},   // beyond the far plane
  };
  for (const Case& k : cases)
    EXPECT_EQ(c.Sees(k.centre, k.radius), k.seen) << k.centre.x << "," << k.centre.y << "," << k.centre.z;
  // Just outside the right edge: a ball reaching over it still shows.
  const glm::vec2 edge = *c.ToScreen({10, 0, 0});
  const float x = 10.0f * 640.0f / (edge.x - 640.0f) + 0.3f;  // a little past the edge at depth 10
  EXPECT_FALSE(c.Sees({x, 0, 0}, 0.05f));
  EXPECT_TRUE(c.Sees({x, 0, 0}, 1.0f));
  // A camera with no planes (built by hand) culls nothing.
  EXPECT_TRUE(SceneCamera{}.Sees({0, 0, -1000}, 0.1f));
}

TEST(FrameCostTest, PixelsAcrossMatchesTheProjection) {
  const SceneCamera c = LookingAlongZ();
  const float projected = c.ToScreen({0, 0.5f, 0})->y - c.ToScreen({0, -0.5f, 0})->y;
  EXPECT_NEAR(c.PixelsAcross({0, 0, 0}, 1.0f), std::abs(projected), 1.0f);
  EXPECT_NEAR(c.PixelsAcross({0, 0, 10}, 1.0f), c.PixelsAcross({0, 0, 0}, 1.0f) / 2, 1.0f);
}

// Alpha of one glyph's rectangle in the atlas.
int Coverage(const unsigned char* pixels, int w, int h, const ImFontGlyph& g) {
  int sum = 0;
  for (int y = static_cast<int>(g.V0 * h + 0.5f); y < static_cast<int>(g.V1 * h + 0.5f); ++y)
    for (int x = static_cast<int>(g.U0 * w + 0.5f); x < static_cast<int>(g.U1 * w + 0.5f); ++x) sum += pixels[y * w + x];
  return sum;
}

TEST(FrameCostTest, OutlineFontGrowsItsGlyphsOnly) {
  ImGui::CreateContext();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const int radius = 2;
  PrepareOutlineAtlas(atlas, radius);
  ImFont* text = atlas.AddFontDefault();
  ImFont* outline = atlas.AddFontDefault();
  ASSERT_TRUE(atlas.Build());
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
  std::vector<int> before;
  for (const ImFontGlyph& g : text->Glyphs) before.push_back(Coverage(pixels, w, h, g));
  const ImFontGlyph plain = *outline->FindGlyph('H');
  const int plainCoverage = Coverage(pixels, w, h, plain);

  BakeOutlineFont(atlas, outline, radius);
  EXPECT_EQ(OutlineFont(), outline);
  const ImFontGlyph grown = *outline->FindGlyph('H');
  EXPECT_FLOAT_EQ(grown.X0, plain.X0 - radius);
  EXPECT_FLOAT_EQ(grown.X1, plain.X1 + radius);
  EXPECT_FLOAT_EQ(grown.AdvanceX, plain.AdvanceX);  // the letters stay where they were
  EXPECT_GT(Coverage(pixels, w, h, grown), plainCoverage * 2);
  for (int i = 0; i < text->Glyphs.Size; ++i)
    EXPECT_EQ(Coverage(pixels, w, h, text->Glyphs[i]), before[static_cast<size_t>(i)]) << "glyph " << i;

  ForgetOutlineFont();
  EXPECT_EQ(OutlineFont(), nullptr);
  ImGui::DestroyContext();
}

}  // namespace
}  // namespace suds
