#pragma once
// NavMeshFiles: navigation meshes kept on disk, so that a start does not wait for a build.
// Read NavMesh.h first.
//
//   NavMeshFolders folders{content / "navmesh", dataDir / "navmesh"};
//   NavMeshObtained got = ObtainNavMesh(input, settings, folders, &mesh);
//
// [SECTION] What a file holds: the whole record a mesh was built from (the floors and obstacles,
// the settings, the builder's own parameters and Detour's tile layout) and the tile built from
// it. A file is used only for exactly the record asked for, compared byte for byte, so a moved
// wall or a new builder never gets an old mesh: the mesh is built again, and one log line says so.
// Files are named by a hash of their record, "<key>.nav":
//   shipped  <content>/navmesh/   made for the shop's layouts by scripts/navmesh
//   kept     <data>/navmesh/      made here, once, for a layout nothing shipped covers
// A damaged or foreign file (wrong size, checksum, magic or layout) is ignored like a missing one.
// A kept file is written to "<key>.nav.tmp" and renamed: a crash leaves no half file under the
// real name, and what a power cut could still garble fails the checksum and is built again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace suds {

struct NavMeshFolders {
  std::filesystem::path shipped;  // read only; empty: none
  std::filesystem::path kept;     // read, and written after a build; empty: none
};

enum class NavMeshSource { Built, Shipped, Kept };

struct NavMeshObtained {
  NavStatus status = NavStatus::NotBuilt;
  NavMeshSource source = NavMeshSource::Built;
  std::string key;   // the record's hash, as in the file name
  std::string note;  // after a build in place of a file: the line to log (empty otherwise)
};

// Fills `mesh` from a file whose record is this one, else builds it (and, when built, keeps it).
// Safe on a worker thread: it logs nothing itself but Recast's own failures; the caller logs `note`.
NavMeshObtained ObtainNavMesh(const NavBuildInput& input, const NavMeshSettings& settings,
                              const NavMeshFolders& folders, NavMesh* mesh);

// [SECTION] The pieces, for the tools that write the shipped files and for tests.

// Everything a build depends on, as bytes.
std::vector<uint8_t> NavBuildRecord(const NavBuildInput& input, const NavMeshSettings& settings);
// The file name's key of a record: 16 hex digits.
std::string NavRecordKey(const std::vector<uint8_t>& record);
// Builds the tile of `input` and encodes it with its record, as a file holds it.
// Returns Ok, or any failure of NavMesh::Build.
NavStatus EncodeNavMeshFile(const NavBuildInput& input, const NavMeshSettings& settings,
                            std::vector<uint8_t>* file);

struct NavMeshFileView {
  const uint8_t* record = nullptr;
  size_t recordSize = 0;
  const uint8_t* tile = nullptr;
  size_t tileSize = 0;
};
// Splits a file's bytes; false when they are not one whole, undamaged file of this layout.
bool ReadNavMeshFile(const std::vector<uint8_t>& file, NavMeshFileView* view);
// The input and settings a record was made from; false when it is not a record of this build.
bool DecodeNavBuildRecord(const uint8_t* record, size_t size, NavBuildInput* input,
                          NavMeshSettings* settings);

}  // namespace suds
