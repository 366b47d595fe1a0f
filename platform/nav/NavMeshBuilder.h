#pragma once
// NavMeshBuilder: the Recast half of NavMesh. Turns floor rectangles and obstacle boxes into one
// Detour tile. Internal to platform/nav: callers use NavMesh::Build (NavMesh.h), which checks
// settings and input before calling here.
//
// Pipeline: floor triangles -> voxel heightfield -> obstacles' footprints cut out -> erosion by the
// agent radius (which inflates every cut and floor edge) -> regions -> contours -> polygons -> tile.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace suds {

struct NavTileDataDeleter {
  void operator()(unsigned char* data) const;
};
using NavTileData = std::unique_ptr<unsigned char, NavTileDataDeleter>;

struct NavTile {
  NavTileData data;  // Detour tile data, ready for dtNavMesh::init
  int size = 0;      // [bytes]
};

// Builds the tile. Returns Ok and fills out, or TooLarge, EmptyMesh, BuildFailed (one log line each).
NavStatus BuildNavTile(const NavBuildInput& input, const NavMeshSettings& settings, NavTile* out);

// Appends the bytes of a plain value, as the layouts kept on disk hold them.
template <class T>
void AppendPlain(std::vector<uint8_t>& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &value, sizeof(T));
}

// Appends every number besides the input that decides what BuildNavTile makes of it: the
// pipeline's revision, Recast's parameters as derived from the settings, and Detour's tile
// layout. A tile kept on disk is reused only where these are the same as when it was built.
void AppendBuildParameters(const NavBuildInput& input, const NavMeshSettings& settings,
                           std::vector<uint8_t>& out);

// True when `size` bytes hold one Detour tile whose parts add up to that size and whose
// polygons name only vertices and detail parts it has: what Detour reads without checking.
bool NavTileLooksWhole(const uint8_t* tile, size_t size);

}  // namespace suds
