// Navigation meshes kept on disk: a kept or shipped mesh answers every query exactly as the build
// it came from; a changed layout, a damaged file or a file of another layout is never used, the
// mesh is built again (and said so) and the file is made whole; the shipped folder is never
// written; a tile whose parts do not add up is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include "common/TempDir.h"
#include "platform/nav/NavMeshFiles.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// A floor of two rooms joined by a door, with a turned table: paths bend, some ends are unreachable.
NavBuildInput Rooms() {
  NavBuildInput input;
  input.floors = {{-10, -6, 0, 6}, {0, -6, 10, 6}, {12, -2, 16, 2}};  // the last one an island
  input.obstacles = {{{0, 1, -3.5f}, {0.2f, 1, 2.5f}, 0},   // the wall, a door between its halves
                     {{0, 1, 4}, {0.2f, 1, 2}, 0},
                     {{-5, 0.5f, 1}, {1.5f, 0.5f, 0.8f}, 30}};
  return input;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every pair of a grid of points over the floor and around it, as paths and as nearest points.
void ExpectSameAnswers(NavMesh& a, NavMesh& b) {
  std::vector<glm::vec3> points;
  for (float x = -11; x <= 17; x += 2.5f)
    for (float z = -7; z <= 7; z += 2.5f) points.push_back({x, 0, z});
  glm::vec3 pa[64], pb[64];
  for (const glm::vec3& from : points) {
    glm::vec3 na(0), nb(0);
    ASSERT_EQ(a.NearestPoint(from, &na), b.NearestPoint(from, &nb));
    ASSERT_EQ(std::memcmp(&na, &nb, sizeof na), 0);
    for (const glm::vec3& to : points) {
      int ca = 0, cb = 0;
      const NavStatus sa = a.FindPath(from, to, pa, 64, &ca);
      const NavStatus sb = b.FindPath(from, to, pb, 64, &cb);
      ASSERT_EQ(sa, sb) << "from " << from.x << "," << from.z << " to " << to.x << "," << to.z;
      ASSERT_EQ(ca, cb);
      ASSERT_EQ(std::memcmp(pa, pb, sizeof(glm::vec3) * static_cast<size_t>(ca)), 0);
    }
  }
}

class NavMeshFiles : public ::testing::Test {
 protected:
  NavMeshFiles() : _root(test::FreshTempDir("suds-navfiles")) {
    _folders = {_root / "shipped", _root / "kept"};
    fs::create_directories(_folders.shipped);
  }
  ~NavMeshFiles() override { fs::remove_all(_root); }

  NavMeshObtained Obtain(NavMesh* mesh, const NavBuildInput& input = Rooms(), const NavMeshSettings& s = {}) {
    return ObtainNavMesh(input, s, _folders, mesh);
  }
  fs::path KeptFile(const NavBuildInput& input = Rooms()) const {
    return _folders.kept / (NavRecordKey(NavBuildRecord(input, {})) + ".nav");
  }
  NavMesh Built(const NavBuildInput& input = Rooms()) {
    NavMesh mesh;
    EXPECT_EQ(mesh.Build(input), NavStatus::Ok);
    return mesh;
  }

  fs::path _root;
  NavMeshFolders _folders;
};

TEST_F(NavMeshFiles, AKeptMeshAnswersEveryQueryAsTheBuildDid) {
  NavMesh first;
  const NavMeshObtained built = Obtain(&first);
  ASSERT_EQ(built.status, NavStatus::Ok);
  EXPECT_EQ(built.source, NavMeshSource::Built);
  EXPECT_NE(built.note.find(built.key), std::string::npos) << "the log line names the layout: " << built.note;
  ASSERT_TRUE(fs::exists(KeptFile()));
  EXPECT_FALSE(fs::exists(KeptFile().string() + ".tmp"));

  NavMesh kept;
  const NavMeshObtained again = Obtain(&kept);
  ASSERT_EQ(again.status, NavStatus::Ok);
  EXPECT_EQ(again.source, NavMeshSource::Kept);
  EXPECT_TRUE(again.note.empty()) << again.note;
  NavMesh fresh = Built();
  ExpectSameAnswers(fresh, kept);
  ExpectSameAnswers(first, kept);
}

TEST_F(NavMeshFiles, TheShippedMeshComesFirstAndItsFolderIsNeverWritten) {
  std::vector<uint8_t> file;
  ASSERT_EQ(EncodeNavMeshFile(Rooms(), {}, &file), NavStatus::Ok);
  WriteBytes(_folders.shipped / KeptFile().filename(), file);
  NavMesh mesh;
  EXPECT_EQ(Obtain(&mesh).source, NavMeshSource::Shipped);
  EXPECT_FALSE(fs::exists(_folders.kept)) << "a shipped mesh is not copied";
  NavMesh fresh = Built();
  ExpectSameAnswers(fresh, mesh);

  NavBuildInput other = Rooms();
  other.obstacles.pop_back();
  EXPECT_EQ(Obtain(&mesh, other).source, NavMeshSource::Built);
  EXPECT_EQ(std::distance(fs::directory_iterator(_folders.shipped), fs::directory_iterator{}), 1) << "builds go to the kept folder only";
  EXPECT_TRUE(fs::exists(KeptFile(other)));
}

// The record is compared whole, so a file is never used for a layout it was not built from, even
// under that layout's name (a hash that collided, a file copied by hand).
TEST_F(NavMeshFiles, AChangedLayoutIsBuiltAgainAndNeverGetsAnotherLayoutsMesh) {
  struct Change {
    const char* what;
    std::function<void(NavBuildInput&, NavMeshSettings&)> apply;
  };
  const Change changes[] = {
      {"a wall moved", [](NavBuildInput& in, NavMeshSettings&) { in.obstacles[0].center.x += 0.5f; }},
      {"a table turned", [](NavBuildInput& in, NavMeshSettings&) { in.obstacles[2].yawDegrees += 1; }},
      {"an area opened", [](NavBuildInput& in, NavMeshSettings&) { in.floors.push_back({10, -1, 12, 1}); }},
      {"a wall removed", [](NavBuildInput& in, NavMeshSettings&) { in.obstacles.erase(in.obstacles.begin()); }},
      {"wider walkers", [](NavBuildInput&, NavMeshSettings& s) { s.agentRadius = 0.6f; }},
  };
  NavMesh original;
  ASSERT_EQ(Obtain(&original).status, NavStatus::Ok);
  const std::vector<uint8_t> originalFile = ReadBytes(KeptFile());
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    NavBuildInput input = Rooms();
    NavMeshSettings settings;
    c.apply(input, settings);
    const fs::path changedFile =
        _folders.kept / (NavRecordKey(NavBuildRecord(input, settings)) + ".nav");
    ASSERT_NE(changedFile, KeptFile()) << "a different layout has a different key";
    WriteBytes(changedFile, originalFile);  // the old layout's file under the new name

    NavMesh mesh;
    const NavMeshObtained got = Obtain(&mesh, input, settings);
    ASSERT_EQ(got.status, NavStatus::Ok);
    EXPECT_EQ(got.source, NavMeshSource::Built);
    EXPECT_FALSE(got.note.empty());
    NavMesh fresh;
    ASSERT_EQ(fresh.Build(input, settings), NavStatus::Ok);
    ExpectSameAnswers(fresh, mesh);
    NavMesh kept;
    EXPECT_EQ(Obtain(&kept, input, settings).source, NavMeshSource::Kept) << "the file was put right";
  }
}

TEST_F(NavMeshFiles, ADamagedFileIsIgnoredBuiltAgainAndMadeWhole) {
  NavMesh first;
  ASSERT_EQ(Obtain(&first).status, NavStatus::Ok);
  const std::vector<uint8_t> whole = ReadBytes(KeptFile());
  struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  const Damage damages[] = {
      {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
      {"cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }},
      {"last byte gone", [](std::vector<uint8_t>& f) { f.pop_back(); }},
      {"a byte longer", [](std::vector<uint8_t>& f) { f.push_back(0); }},
      {"a bit flipped in the tile", [](std::vector<uint8_t>& f) { f[f.size() / 2] ^= 0x10; }},
      {"a bit flipped in the record", [](std::vector<uint8_t>& f) { f[20] ^= 0x01; }},
      {"a bit flipped in the checksum", [](std::vector<uint8_t>& f) { f.back() ^= 0x80; }},
      {"another magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
      {"zeros", [](std::vector<uint8_t>& f) { std::fill(f.begin(), f.end(), 0); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bytes = whole;
    d.apply(bytes);
    WriteBytes(KeptFile(), bytes);
    WriteBytes(KeptFile().string() + ".tmp", {1, 2, 3});  // a write a crash cut off

    NavMesh mesh;
    const NavMeshObtained got = Obtain(&mesh);
    ASSERT_EQ(got.status, NavStatus::Ok);
    EXPECT_EQ(got.source, NavMeshSource::Built);
    ExpectSameAnswers(first, mesh);
    EXPECT_EQ(ReadBytes(KeptFile()), whole);
    EXPECT_FALSE(fs::exists(KeptFile().string() + ".tmp"));
  }
}

TEST_F(NavMeshFiles, AKeptFolderThatCannotBeWrittenStillGivesTheMesh) {
  std::ofstream(_root / "blocker") << "a file where the folder should be";
  _folders.kept = _root / "blocker" / "navmesh";
  NavMesh mesh;
  const NavMeshObtained got = Obtain(&mesh);
  ASSERT_EQ(got.status, NavStatus::Ok);
  EXPECT_EQ(got.source, NavMeshSource::Built);
  EXPECT_NE(got.note.find("not kept"), std::string::npos) << got.note;
  NavMesh fresh = Built();
  ExpectSameAnswers(fresh, mesh);
}

// Detour reads a tile's parts by the counts in its header without checking them against the
// bytes it was given: a tile must add up before Detour sees it.
TEST(NavMeshAdopt, ATileWhosePartsDoNotAddUpIsRefused) {
  NavMesh built;
  std::vector<uint8_t> tile;
  ASSERT_EQ(built.Build(Rooms(), {}, &tile), NavStatus::Ok);
  const auto header = [](std::vector<uint8_t>& t) { return reinterpret_cast<dtMeshHeader*>(t.data()); };
  const auto firstPoly = [](std::vector<uint8_t>& t) {
    const dtMeshHeader* h = reinterpret_cast<const dtMeshHeader*>(t.data());
    const size_t at = static_cast<size_t>(dtAlign4(sizeof(dtMeshHeader))) +
                      static_cast<size_t>(dtAlign4(static_cast<int>(sizeof(float) * 3 * h->vertCount)));
    return reinterpret_cast<dtPoly*>(t.data() + at);
  };
  struct Spoil {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  const Spoil spoils[] = {
      {"one polygon more than the bytes hold", [&](std::vector<uint8_t>& t) { header(t)->polyCount += 1; }},
      {"a negative count", [&](std::vector<uint8_t>& t) { header(t)->detailTriCount = -4; }},
      {"bytes cut off", [](std::vector<uint8_t>& t) { t.resize(t.size() - 4); }},
      {"another format version", [&](std::vector<uint8_t>& t) { header(t)->version += 1; }},
      {"a vertex beyond the vertices", [&](std::vector<uint8_t>& t) { firstPoly(t)->verts[0] = 60000; }},
      {"a neighbour beyond the polygons", [&](std::vector<uint8_t>& t) { firstPoly(t)->neis[0] = 60000 & 0x7fff; }},
  };
  NavMesh whole;
  EXPECT_EQ(whole.Adopt(tile.data(), tile.size(), {}), NavStatus::Ok);
  for (const Spoil& s : spoils) {
    SCOPED_TRACE(s.what);
    std::vector<uint8_t> bad = tile;
    s.apply(bad);
    NavMesh mesh;
    EXPECT_EQ(mesh.Adopt(bad.data(), bad.size(), {}), NavStatus::InvalidArgument);
    EXPECT_FALSE(mesh.IsBuilt());
  }
}

}  // namespace
}  // namespace suds
