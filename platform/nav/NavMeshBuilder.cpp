/*
 * Turns floor rectangles and obstacle boxes into one packed Detour tile, and checks the bytes of a
 * tile before it is read as one. BuildNavTile derives an rcConfig, then passes one Recast
 * structure on to the next stage: heightfield, compact field, contours, polygon and detail meshes,
 * tile. The intermediate structures sit in unique_ptrs, so an early return frees what was made so
 * far. AppendBuildParameters calls the same MakeConfig, which keeps the recorded parameters equal
 * to those a build uses. NavTileLooksWhole recomputes the layout from the header's counts, then
 * walks the parts by offset.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Log.h"

namespace suds {

// dtCreateNavMeshData takes the tile from Detour's allocator, so it has to go back through dtFree;
// delete[] would not match.
void NavTileDataDeleter::operator()(unsigned char* data) const { dtFree(data); }

namespace {

// Recast's own messages go to our log, so a failed build says which step gave up.
class NavBuildContext : public rcContext {
 public:
  NavBuildContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) {
      Log::Error("navmesh: %.*s", len, msg);
    } else if (category == RC_LOG_WARNING) {
      Log::Warn("navmesh: %.*s", len, msg);
    }
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The floor is flat, so the climb only has to absorb voxel rounding.
constexpr float kMaxClimb = 0.2f;
// Compact spans store clearance in 8 bits: the agent height must fit in fewer voxels than that.
constexpr int kMaxHeightVoxels = 250;
// Regions smaller than this many cells are dropped (slivers between boxes); regions below the merge
// size join a neighbour, which keeps the polygon count down.
constexpr int kMinRegionCells = 8;
constexpr int kMergeRegionCells = 20;
constexpr float kSimplificationError = 1.3f;  // [cells] contour deviation from the voxel edge
constexpr float kMaxEdgeLength = 12.0f;       // [wu] long edges are split for better polygons
constexpr unsigned short kWalkFlag = 1;       // Detour's default filter skips polygons with no flag
// Raise whenever the pipeline below changes what it makes of the same numbers: tiles kept on
// disk by an earlier revision are then built again instead of reused.
constexpr uint32_t kPipelineRevision = 1;

// Needs at least one floor rectangle, since the bounds start from floors[0]. With the defaults
// (radius 0.4, height 2.0, cell 0.1) it gives ch 0.05, walkableHeight 40, walkableClimb 4 and
// walkableRadius 4.
rcConfig MakeConfig(const NavBuildInput& input, const NavMeshSettings& settings) {
  // Zeroed because AppendBuildParameters later copies the whole struct as bytes: a field not set
  // here, such as borderSize, must not hold leftover memory, or equal inputs would give different
  // records.
  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  // Voxel height grows with tall agents to stay within kMaxHeightVoxels: height 25 gives 25 / 250
  // = 0.1, and so 250 voxels instead of 500.
  cfg.ch = std::max(0.05f, settings.agentHeight / static_cast<float>(kMaxHeightVoxels));
  cfg.bmin[0] = input.floors[0].minX;
  cfg.bmin[2] = input.floors[0].minZ;
  cfg.bmax[0] = input.floors[0].maxX;
  cfg.bmax[2] = input.floors[0].maxZ;
  for (const NavFloorRect& r : input.floors) {
    cfg.bmin[0] = std::min(cfg.bmin[0], r.minX);
    cfg.bmin[2] = std::min(cfg.bmin[2], r.minZ);
    cfg.bmax[0] = std::max(cfg.bmax[0], r.maxX);
    cfg.bmax[2] = std::max(cfg.bmax[2], r.maxZ);
  }
  cfg.bmin[1] = -1.0f;
  cfg.bmax[1] = settings.agentHeight + 1.0f;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  cfg.walkableSlopeAngle = 45.0f;
  // Height and radius round up and climb rounds down, so voxel rounding errs toward more
  // clearance: radius 0.45 with 0.1 cells becomes 5 cells, not 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(kMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = kSimplificationError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  return cfg;
}

// Two upward-facing triangles per rectangle at y = 0.
bool RasterizeFloor(rcContext& ctx, const NavBuildInput& input, const rcConfig& cfg,
                    rcHeightfield& hf) {
  std::vector<float> verts;
  std::vector<int> tris;
  verts.reserve(input.floors.size() * 12);
  tris.reserve(input.floors.size() * 6);
  for (const NavFloorRect& r : input.floors) {
    const int base = static_cast<int>(verts.size() / 3);
    // The corner order decides which way the faces point. Reversed, their normals would point
    // down, rcMarkWalkableTriangles would leave them RC_NULL_AREA and no floor would be walkable.
    const float corners[12] = {r.minX, 0, r.minZ, r.minX, 0, r.maxZ,
                               r.maxX, 0, r.maxZ, r.maxX, 0, r.minZ};
    verts.insert(verts.end(), corners, corners + 12);
    const int faces[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    tris.insert(tris.end(), faces, faces + 6);
  }
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                          areas.data());
  return rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, hf,
                              cfg.walkableClimb);
}

bool BlocksAgent(const NavObstacle& box, float agentHeight) {
  const float bottom = box.center.y - box.halfExtents.y;
  const float top = box.center.y + box.halfExtents.y;
  return bottom < agentHeight && top > 0.0f;
}

// Cuts each blocking footprint out of the floor. Done before erosion, so the erosion grows every
// cut by the agent radius.
void MarkObstacles(rcContext& ctx, const NavBuildInput& input, const NavMeshSettings& settings,
                   rcCompactHeightfield& chf) {
  for (const NavObstacle& box : input.obstacles) {
    if (!BlocksAgent(box, settings.agentHeight)) continue;
    float verts[12];
    const auto corners = NavFootprint(box);
    for (int i = 0; i < 4; ++i) {
      verts[i * 3 + 0] = corners[i].x;
      verts[i * 3 + 1] = 0.0f;
      verts[i * 3 + 2] = corners[i].y;
    }
    // The cut runs the full height of the grid because BlocksAgent has already decided on height.
    // A cell is cut when its centre lies inside the footprint.
    rcMarkConvexPolyArea(&ctx, verts, 4, chf.bmin[1], chf.bmax[1], RC_NULL_AREA, chf);
  }
}

std::unique_ptr<rcCompactHeightfield, CompactDeleter> BuildWalkableField(
    rcContext& ctx, const NavBuildInput& input, const NavMeshSettings& settings,
    const rcConfig& cfg) {
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return nullptr;
  }
  if (!RasterizeFloor(ctx, input, cfg, *hf)) return nullptr;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    return nullptr;
  }
  MarkObstacles(ctx, input, settings, *chf);
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    return nullptr;
  }
  // rcBuildRegions grows its regions from the distance field, so this must come first, and after
  // erosion, so that distances are measured to the shrunken edges.
  if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
  return chf;
}

struct PolyMeshes {
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail;
};

// On failure out may hold a mesh without its detail, so the caller must drop it. The contours are
// needed only for the polygon mesh and go when this returns.
bool BuildPolyMeshes(rcContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg,
                     PolyMeshes* out) {
  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return false;
  }
  out->mesh.reset(rcAllocPolyMesh());
  if (!out->mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out->mesh)) {
    return false;
  }
  out->detail.reset(rcAllocPolyMeshDetail());
  return out->detail && rcBuildPolyMeshDetail(&ctx, *out->mesh, chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out->detail);
}

NavStatus CreateTile(const PolyMeshes& meshes, const NavMeshSettings& settings, const rcConfig& cfg,
                     NavTile* out) {
  rcPolyMesh& mesh = *meshes.mesh;
  // Without a flag a polygon would be in the tile yet closed to queries, so this must run before
  // packing.
  for (int i = 0; i < mesh.npolys; ++i) {
    mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }
  // Zeroing leaves the off-mesh connection count at 0, which NavTileLooksWhole demands of a tile.
  dtNavMeshCreateParams params{};
  params.verts = mesh.verts;
  params.vertCount = mesh.nverts;
  params.polys = mesh.polys;
  params.polyAreas = mesh.areas;
  params.polyFlags = mesh.flags;
  params.polyCount = mesh.npolys;
  params.nvp = mesh.nvp;
  params.detailMeshes = meshes.detail->meshes;
  params.detailVerts = meshes.detail->verts;
  params.detailVertsCount = meshes.detail->nverts;
  params.detailTris = meshes.detail->tris;
  params.detailTriCount = meshes.detail->ntris;
  // Detour wants world units here, whereas cfg holds voxels; the climb is converted back, 4 voxels
  // of 0.05 giving 0.2.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  rcVcopy(params.bmin, mesh.bmin);
  rcVcopy(params.bmax, mesh.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Error("navmesh: could not pack %d polygons and %d vertices into a tile", mesh.npolys,
               mesh.nverts);
    return NavStatus::BuildFailed;
  }
  out->data.reset(data);
  out->size = size;
  return NavStatus::Ok;
}

}  // namespace

// CreateTile fills out as the last step, so a failed build leaves it untouched. The input must
// hold a floor rectangle, because MakeConfig reads the first one.
NavStatus BuildNavTile(const NavBuildInput& input, const NavMeshSettings& settings, NavTile* out) {
  NavBuildContext ctx;
  const rcConfig cfg = MakeConfig(input, settings);
  // Checked before the grid is allocated. With 0.1 cells the limit of 2048 is reached at 204.8
  // units a side.
  if (cfg.width > NavMeshSettings::kMaxGridCells || cfg.height > NavMeshSettings::kMaxGridCells) {
    Log::Error("navmesh: floor spans %d x %d cells, more than %d a side; use a larger cell size",
               cfg.width, cfg.height, NavMeshSettings::kMaxGridCells);
    return NavStatus::TooLarge;
  }
  auto chf = BuildWalkableField(ctx, input, settings, cfg);
  if (!chf) {
    Log::Error("navmesh: building the walkable voxel field failed");
    return NavStatus::BuildFailed;
  }
  PolyMeshes meshes;
  if (!BuildPolyMeshes(ctx, *chf, cfg, &meshes)) {
    Log::Error("navmesh: building polygons from the walkable field failed");
    return NavStatus::BuildFailed;
  }
  // Tested here because dtCreateNavMeshData refuses an empty mesh too, and the result would then
  // read as BuildFailed.
  if (meshes.mesh->npolys == 0) {
    Log::Error("navmesh: nothing walkable is left once obstacles and clearance are taken off");
    return NavStatus::EmptyMesh;
  }
  return CreateTile(meshes, settings, cfg, out);
}

namespace {

// A tile's parts, in the order dtCreateNavMeshData lays them out.
struct TileParts {
  size_t header, verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh;
  size_t Total() const {
    return header + verts + polys + links + detailMeshes + detailVerts + detailTris + bvTree + offMesh;
  }
};

// dtAlign4 rounds up to a multiple of 4 (5 becomes 8, 8 stays 8) and works in int, so
// CountsInRange must have passed first.
size_t Aligned(size_t bytes) { return static_cast<size_t>(dtAlign4(static_cast<int>(bytes))); }

bool CountsInRange(const dtMeshHeader& h) {
  constexpr int kMax = 1 << 20;  // far above any shop floor; keeps the size sums from overflowing
  for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
    if (n < 0 || n > kMax) return false;
  return true;
}

// Sizes are in bytes and the order is a contract with Detour: NavTileLooksWhole adds them up to
// find where a part starts. A detail triangle takes 4 bytes, three vertex indices and one of
// flags.
TileParts PartsOf(const dtMeshHeader& h) {
  const auto n = [](int count) { return static_cast<size_t>(count); };
  return {Aligned(sizeof(dtMeshHeader)),
          Aligned(sizeof(float) * 3 * n(h.vertCount)),
          Aligned(sizeof(dtPoly) * n(h.polyCount)),
          Aligned(sizeof(dtLink) * n(h.maxLinkCount)),
          Aligned(sizeof(dtPolyDetail) * n(h.detailMeshCount)),
          Aligned(sizeof(float) * 3 * n(h.detailVertCount)),
          Aligned(4 * n(h.detailTriCount)),
          Aligned(sizeof(dtBVNode) * n(h.bvNodeCount)),
          Aligned(sizeof(dtOffMeshConnection) * n(h.offMeshConCount))};
}

bool PolysLookWhole(const uint8_t* polys, const dtMeshHeader& h) {
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly p;
    std::memcpy(&p, polys + sizeof(dtPoly) * static_cast<size_t>(i), sizeof p);
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND)
      return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      // Neighbours are stored one-based, with 0 for none: among 10 polygons, 10 names the last one
      // and passes, while 11 is refused. DT_EXT_LINK marks an edge to another tile rather than an
      // index.
      const unsigned short nei = p.neis[j];
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
    }
  }
  return true;
}

bool DetailLooksWhole(const uint8_t* meshes, const uint8_t* tris, const uint8_t* polys,
                      const dtMeshHeader& h) {
  if (h.detailMeshCount != h.polyCount) return false;
  for (int i = 0; i < h.detailMeshCount; ++i) {
    dtPolyDetail d;
    dtPoly p;
    std::memcpy(&d, meshes + sizeof(dtPolyDetail) * static_cast<size_t>(i), sizeof d);
    std::memcpy(&p, polys + sizeof(dtPoly) * static_cast<size_t>(i), sizeof p);
    if (size_t{d.vertBase} + d.vertCount > static_cast<size_t>(h.detailVertCount) ||
        size_t{d.triBase} + d.triCount > static_cast<size_t>(h.detailTriCount)) {
      return false;
    }
    for (unsigned t = 0; t < d.triCount; ++t) {
      // Corner indices count the polygon's own vertices first, then the detail's extra ones: 4 and
      // 2 make 0 to 5 valid.
      const uint8_t* tri = tris + 4 * (size_t{d.triBase} + t);
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= p.vertCount + d.vertCount) return false;
    }
  }
  return true;
}

// A skip may go as far as the end of the array: with 10 nodes, node 4 may hold -6, which lands on
// 10, but not -7.
bool TreeLooksWhole(const uint8_t* nodes, const dtMeshHeader& h) {
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    std::memcpy(&node, nodes + sizeof(dtBVNode) * static_cast<size_t>(i), sizeof node);
    // A leaf names its polygon; an inner node's negative index is how far to skip.
    if (node.i >= h.polyCount || node.i < -(h.bvNodeCount - i)) return false;
  }
  return true;
}

}  // namespace

void AppendBuildParameters(const NavBuildInput& input, const NavMeshSettings& settings,
                           std::vector<uint8_t>& out) {
  AppendPlain(out, kPipelineRevision);
  AppendPlain(out, DT_NAVMESH_VERSION);
  // Struct sizes depend on how Detour is compiled (dtPolyRef can be 32 or 64 bits), and a tile is
  // a raw image of these structs.
  for (size_t size : {sizeof(dtPolyRef), sizeof(dtMeshHeader), sizeof(dtPoly), sizeof(dtLink),
                      sizeof(dtPolyDetail), sizeof(dtBVNode)})
    AppendPlain(out, static_cast<uint32_t>(size));
  const rcConfig cfg = MakeConfig(input, settings);
  AppendPlain(out, cfg);
  // cfg holds the climb only in whole voxels: 0.20 and 0.22 both make 4 at a voxel height of 0.05,
  // so the plain value is recorded as well.
  AppendPlain(out, kMaxClimb);
  AppendPlain(out, kWalkFlag);
}

bool NavTileLooksWhole(const uint8_t* tile, size_t size) {
  dtMeshHeader h;
  if (size < sizeof h) return false;
  std::memcpy(&h, tile, sizeof h);
  // Order matters: the counts must be in range before PartsOf multiplies them, and the sum must
  // equal size before the pointers below are followed.
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || !CountsInRange(h) ||
      h.offMeshConCount != 0) {
    return false;
  }
  const TileParts parts = PartsOf(h);
  if (parts.Total() != size) return false;
  const uint8_t* polys = tile + parts.header + parts.verts;
  const uint8_t* meshes = polys + parts.polys + parts.links;
  const uint8_t* tris = meshes + parts.detailMeshes + parts.detailVerts;
  const uint8_t* nodes = tris + parts.detailTris;
  return PolysLookWhole(polys, h) && DetailLooksWhole(meshes, tris, polys, h) &&
         TreeLooksWhole(nodes, h);
}

}  // namespace suds
