// The navigation meshes shipped in content/navmesh: each is what the builder makes of its layout
// today and answers every path as that build does, and every layout of the shop a game reaches
// (a new shop, each area opened, and the same shops loaded from their saves) starts on one, with
// nothing built or kept.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ShopFixture.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// Appended to the failures that a rebuild of the meshes would cure. A file that can't be read as a
// mesh file at all is reported as damaged instead.
constexpr const char* kRefresh = "content/navmesh is out of date with the level or the builder: run scripts/navmesh";

fs::path ShippedFolder() { return fs::path(SUDS_SOURCE_DIR) / "content" / "navmesh"; }

// The error_code overload turns a missing folder into an empty list instead of an exception. A
// caller must therefore check for an empty result, or a loop over the files passes without testing
// anything.
std::vector<fs::path> ShippedFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ShippedFolder(), ec))
    if (e.path().extension() == ".nav") files.push_back(e.path());
  return files;
}

// Paths between the points of a grid over the layout's floors, from both meshes.
void ExpectSameAnswers(NavMesh& a, NavMesh& b, const NavBuildInput& layout) {
  // The bounds start inverted, so the first floor sets both corners. Their y component holds world
  // z.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const NavFloorRect& r : layout.floors) {
    lo = glm::min(lo, glm::vec2(r.minX, r.minZ));
    hi = glm::max(hi, glm::vec2(r.maxX, r.maxZ));
  }
  std::vector<glm::vec3> points;
  // The grid starts one unit outside the floors and steps by a ninth of the span, so points off
  // the mesh are asked for too. A floor from 0 to 18 gives a step of 2 and the 11 values -1, 1,
  // ... 19.
  for (float x = lo.x - 1; x <= hi.x + 1; x += (hi.x - lo.x) / 9)
    for (float z = lo.y - 1; z <= hi.y + 1; z += (hi.y - lo.y) / 9) points.push_back({x, 0, z});
  glm::vec3 pa[256], pb[256];
  int differing = 0;
  for (const glm::vec3& from : points) {
    for (const glm::vec3& to : points) {
      int ca = 0, cb = 0;
      const NavStatus sa = a.FindPath(from, to, pa, 256, &ca);
      const NavStatus sb = b.FindPath(from, to, pb, 256, &cb);
      // The order matters: memcmp runs only once both counts agree, so ca covers both arrays.
      // Points must match bit for bit, with no tolerance.
      if (sa != sb || ca != cb || std::memcmp(pa, pb, sizeof(glm::vec3) * static_cast<size_t>(ca)) != 0) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << points.size() * points.size() << " paths";
}

TEST(ShippedNavMesh, EachIsWhatTheBuilderMakesOfItsLayoutAndAnswersAsThatBuild) {
  const std::vector<fs::path> files = ShippedFiles();
  ASSERT_FALSE(files.empty()) << kRefresh;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    NavMeshFileView view;
    ASSERT_TRUE(ReadNavMeshFile(bytes, &view)) << "damaged";
    NavBuildInput layout;
    NavMeshSettings settings;
    ASSERT_TRUE(DecodeNavBuildRecord(view.record, view.recordSize, &layout, &settings)) << kRefresh;
    // A file is named after the key of its own build record, so encoding the decoded layout and
    // settings again must lead back to the same name.
    EXPECT_EQ(file.stem().string(), NavRecordKey(NavBuildRecord(layout, settings)));
    std::vector<uint8_t> again;
    // The rebuild uses the layout stored in the file, so it exposes a changed builder but not an
    // edited level. ExpectShippedMesh covers that by asking which mesh the running game chose.
    ASSERT_EQ(EncodeNavMeshFile(layout, settings, &again), NavStatus::Ok);
    EXPECT_TRUE(again == bytes) << kRefresh;

    NavMesh shipped, built;
    ASSERT_EQ(shipped.Adopt(view.tile, view.tileSize, settings), NavStatus::Ok);
    ASSERT_EQ(built.Build(layout, settings), NavStatus::Ok);
    ExpectSameAnswers(shipped, built, layout);
  }
}

class ShippedLayouts : public ShopFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The data folder is fresh for each test, so a navmesh folder in it can only come from this
  // test's own game.
  void ExpectShippedMesh(const char* when) {
    EXPECT_EQ(Navigation::Of(world()).meshSource(), NavMeshSource::Shipped) << when << ": " << kRefresh;
    EXPECT_FALSE(fs::exists(_dataDir / "navmesh")) << when << ": a mesh was built and kept";
  }
};

TEST_P(ShippedLayouts, ANewShopAndEachAreaOpenedStartOnAShippedMesh) {
  const int expansion = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ExpectShippedMesh("new shop");
  if (expansion != 0) {
    // Without this count, the check after opening could pass on the closed shop's mesh, which is a
    // shipped one as well.
    const int closedPolys = Navigation::Of(world()).mesh().PolyCount();
    ASSERT_NO_FATAL_FAILURE(ActivateWithPrerequisites(expansion));
    Idle(3);
    ASSERT_NE(Navigation::Of(world()).mesh().PolyCount(), closedPolys) << "the opened area has its mesh";
    ExpectShippedMesh("area opened");
  }
  ASSERT_NO_FATAL_FAILURE(Restart());
  ExpectShippedMesh("loaded from the save");
}

INSTANTIATE_TEST_SUITE_P(EveryArea, ShippedLayouts, ::testing::Values(0, 200, 300, 400),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return p.param == 0 ? std::string("NewShop") : "Expansion" + std::to_string(p.param / 100);
                         });

}  // namespace
}  // namespace suds
