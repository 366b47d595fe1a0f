#pragma once
// NavMeshBuilder: the Recast half of NavMesh. Turns floor rectangles and obstacle boxes into one
// Detour tile. Internal to platform/nav: callers use NavMesh::Build (NavMesh.h), which checks
// settings and input before calling here.
//
// Pipeline: floor triangles -> voxel heightfield -> obstacles' footprints cut out -> erosion by the
// agent radius (which inflates every cut and floor edge) -> regions -> contours -> polygons -> tile.
#include <memory>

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

}  // namespace suds
