#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Log.h"
#include "platform/nav/NavMeshBuilder.h"

namespace suds {

namespace {

// First search box around a position when snapping it onto the mesh [wu]. Most snaps end here; a
// position farther from the mesh widens the search to the whole mesh.
constexpr float kNearHalfExtents[3] = {2.0f, 1.0f, 2.0f};
// A start closer than this to its walkable point counts as on the mesh [wu].
constexpr float kOnMeshTolerance = 0.01f;

struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct NavQueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

bool ValidSettings(const NavMeshSettings& s) {
  return std::isfinite(s.agentRadius) && s.agentRadius >= 0.0f && s.agentRadius <= 5.0f &&
         std::isfinite(s.agentHeight) && s.agentHeight > 0.0f && s.agentHeight <= 10.0f &&
         std::isfinite(s.cellSize) && s.cellSize >= 0.01f && s.cellSize <= 1.0f &&
         s.maxSearchNodes >= 1 && s.maxSearchNodes <= 65535 && s.maxCorridorPolys >= 1 &&
         s.maxCorridorPolys <= 65535;
}

bool ValidFloor(const NavFloorRect& r) {
  return std::isfinite(r.minX) && std::isfinite(r.minZ) && std::isfinite(r.maxX) &&
         std::isfinite(r.maxZ) && r.minX < r.maxX && r.minZ < r.maxZ;
}

bool ValidObstacle(const NavObstacle& b) {
  return Finite(b.center) && Finite(b.halfExtents) && b.halfExtents.x >= 0.0f &&
         b.halfExtents.y >= 0.0f && b.halfExtents.z >= 0.0f && std::isfinite(b.yawDegrees);
}

// Checks everything Build takes; when `log`, one log line for the first problem found.
NavStatus ValidateBuild(const NavBuildInput& input, const NavMeshSettings& settings, bool log) {
  if (!ValidSettings(settings)) {
    if (log) {
      Log::Error(
          "navmesh: settings out of range (radius %g, height %g, cell %g, nodes %d, corridor %d)",
          settings.agentRadius, settings.agentHeight, settings.cellSize, settings.maxSearchNodes,
          settings.maxCorridorPolys);
    }
    return NavStatus::InvalidArgument;
  }
  if (input.floors.empty()) {
    if (log) Log::Error("navmesh: no floor rectangle to build on");
    return NavStatus::NoFloor;
  }
  for (size_t i = 0; i < input.floors.size(); ++i) {
    if (!ValidFloor(input.floors[i])) {
      if (log) Log::Error("navmesh: floor rectangle %zu is empty, inverted or not finite", i);
      return NavStatus::InvalidArgument;
    }
  }
  for (size_t i = 0; i < input.obstacles.size(); ++i) {
    if (!ValidObstacle(input.obstacles[i])) {
      if (log) Log::Error("navmesh: obstacle %zu has a negative or non-finite size, place or yaw", i);
      return NavStatus::InvalidArgument;
    }
  }
  return NavStatus::Ok;
}

// Both ends of a path, snapped onto the mesh.
struct PathEnds {
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  glm::vec3 startPt{0.0f};
  glm::vec3 endPt{0.0f};
};

struct CorridorResult {
  int polys = 0;             // 0 when the search failed
  bool unreachable = false;  // the end's polygon was not reached
  bool limited = false;      // the node pool or the corridor ran out
};

}  // namespace

bool NavFailed(NavStatus status) {
  return status != NavStatus::Ok && status != NavStatus::NearestReachable &&
         status != NavStatus::LimitReached;
}

const char* NavStatusName(NavStatus status) {
  switch (status) {
    case NavStatus::Ok: return "Ok";
    case NavStatus::NearestReachable: return "NearestReachable";
    case NavStatus::LimitReached: return "LimitReached";
    case NavStatus::NotBuilt: return "NotBuilt";
    case NavStatus::InvalidArgument: return "InvalidArgument";
    case NavStatus::NoFloor: return "NoFloor";
    case NavStatus::TooLarge: return "TooLarge";
    case NavStatus::EmptyMesh: return "EmptyMesh";
    case NavStatus::BuildFailed: return "BuildFailed";
    case NavStatus::OffMesh: return "OffMesh";
  }
  return "Unknown";
}

// The Detour side: the mesh, its query object and the per-query scratch, all sized at build time.
struct NavMesh::Impl {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
  dtQueryFilter filter;
  std::vector<dtPolyRef> corridor;  // [maxCorridorPolys]
  std::vector<float> corners;       // straight path, (x, y, z) * (maxCorridorPolys + 2)
  float boundsMin[3] = {};
  float boundsMax[3] = {};
  int polyCount = 0;

  // Snaps p onto the nearest walkable polygon: a near search first; when it hits, a second search
  // just large enough to hold any closer polygon; when it misses, the whole mesh.
  bool Snap(const glm::vec3& p, dtPolyRef* ref, glm::vec3* snapped) const;
  // Searches the polygon corridor between the two snapped ends into `corridor`. When the end's
  // polygon cannot be reached, moves ends.endPt to the point of the last polygon reached that is
  // nearest to the target.
  CorridorResult Corridor(PathEnds& ends, const glm::vec3& target);
  // Writes the corners of the straight path along the corridor; 0 on failure.
  int Corners(const PathEnds& ends, int polys, bool* limited);
};

bool NavMesh::Impl::Snap(const glm::vec3& p, dtPolyRef* ref, glm::vec3* snapped) const {
  const float* centre = glm::value_ptr(p);
  dtPolyRef found = 0;
  glm::vec3 pt(0.0f);
  query->findNearestPoly(centre, kNearHalfExtents, &filter, &found, glm::value_ptr(pt));
  if (found != 0) {
    // A closer polygon, if any, overlaps the box that reaches as far as the one just found.
    const float d = glm::length(pt - p);
    if (d > kOnMeshTolerance) {
      const glm::vec3 closer(d + kOnMeshTolerance);
      dtPolyRef better = 0;
      glm::vec3 betterPt(0.0f);
      query->findNearestPoly(centre, glm::value_ptr(closer), &filter, &better,
                             glm::value_ptr(betterPt));
      if (better != 0) {
        found = better;
        pt = betterPt;
      }
    }
  } else {
    glm::vec3 whole(0.0f);
    for (int i = 0; i < 3; ++i) {
      whole[i] = std::max(std::fabs(p[i] - boundsMin[i]), std::fabs(p[i] - boundsMax[i])) + 1.0f;
    }
    query->findNearestPoly(centre, glm::value_ptr(whole), &filter, &found, glm::value_ptr(pt));
  }
  if (found == 0) return false;
  *ref = found;
  *snapped = pt;
  return true;
}

CorridorResult NavMesh::Impl::Corridor(PathEnds& ends, const glm::vec3& target) {
  CorridorResult result;
  int count = 0;
  const dtStatus status = query->findPath(ends.startRef, ends.endRef, glm::value_ptr(ends.startPt),
                                          glm::value_ptr(ends.endPt), &filter, corridor.data(),
                                          &count, static_cast<int>(corridor.size()));
  if (dtStatusFailed(status) || count <= 0) return result;
  result.limited =
      dtStatusDetail(status, DT_OUT_OF_NODES) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  const dtPolyRef last = corridor[static_cast<size_t>(count - 1)];
  if (last != ends.endRef) {
    result.unreachable = !result.limited;
    glm::vec3 pt(0.0f);
    if (dtStatusFailed(
            query->closestPointOnPoly(last, glm::value_ptr(target), glm::value_ptr(pt), nullptr))) {
      return result;
    }
    ends.endPt = pt;
  }
  result.polys = count;
  return result;
}

int NavMesh::Impl::Corners(const PathEnds& ends, int polys, bool* limited) {
  int count = 0;
  const dtStatus status = query->findStraightPath(
      glm::value_ptr(ends.startPt), glm::value_ptr(ends.endPt), corridor.data(), polys,
      corners.data(), nullptr, nullptr, &count, static_cast<int>(corners.size() / 3));
  if (dtStatusFailed(status)) return 0;
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) *limited = true;
  return count;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

NavStatus NavMesh::Build(const NavBuildInput& input, const NavMeshSettings& settings,
                         std::vector<uint8_t>* keptTile) {
  _impl.reset();
  const NavStatus valid = ValidateBuild(input, settings, true);
  if (valid != NavStatus::Ok) return valid;

  NavTile tile;
  const NavStatus built = BuildNavTile(input, settings, &tile);
  if (built != NavStatus::Ok) return built;
  if (keptTile) keptTile->assign(tile.data.get(), tile.data.get() + tile.size);
  return Take(tile, settings);
}

bool NavMesh::CanBuild(const NavBuildInput& input, const NavMeshSettings& settings) {
  return ValidateBuild(input, settings, false) == NavStatus::Ok;
}

NavStatus NavMesh::Adopt(const uint8_t* bytes, size_t size, const NavMeshSettings& settings) {
  _impl.reset();
  if (!ValidSettings(settings) || bytes == nullptr || !NavTileLooksWhole(bytes, size)) {
    return NavStatus::InvalidArgument;  // the caller says why: it knows where the bytes came from
  }
  NavTile tile;
  tile.data.reset(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)));
  if (!tile.data) return NavStatus::BuildFailed;
  std::memcpy(tile.data.get(), bytes, size);
  tile.size = static_cast<int>(size);
  return Take(tile, settings);
}

NavStatus NavMesh::Take(NavTile& tile, const NavMeshSettings& settings) {
  auto impl = std::make_unique<Impl>();
  impl->mesh.reset(dtAllocNavMesh());
  if (!impl->mesh ||
      dtStatusFailed(impl->mesh->init(tile.data.get(), tile.size, DT_TILE_FREE_DATA))) {
    Log::Error("navmesh: Detour could not take the built tile");
    return NavStatus::BuildFailed;
  }
  tile.data.release();  // the mesh frees it now
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query ||
      dtStatusFailed(impl->query->init(impl->mesh.get(), settings.maxSearchNodes))) {
    Log::Error("navmesh: could not set up the path search with %d nodes", settings.maxSearchNodes);
    return NavStatus::BuildFailed;
  }
  const dtMeshTile* t = static_cast<const dtNavMesh*>(impl->mesh.get())->getTile(0);
  if (t == nullptr || t->header == nullptr) {
    Log::Error("navmesh: the built mesh has no tile");
    return NavStatus::BuildFailed;
  }
  std::copy(t->header->bmin, t->header->bmin + 3, impl->boundsMin);
  std::copy(t->header->bmax, t->header->bmax + 3, impl->boundsMax);
  impl->polyCount = t->header->polyCount;
  impl->corridor.resize(static_cast<size_t>(settings.maxCorridorPolys));
  impl->corners.resize(static_cast<size_t>(settings.maxCorridorPolys + 2) * 3);
  _settings = settings;
  _impl = std::move(impl);
  return NavStatus::Ok;
}

bool NavMesh::IsBuilt() const { return _impl != nullptr; }

int NavMesh::PolyCount() const { return _impl ? _impl->polyCount : 0; }

const NavMeshSettings& NavMesh::Settings() const { return _settings; }

NavStatus NavMesh::NearestPoint(const glm::vec3& p, glm::vec3* nearest) const {
  if (!_impl) return NavStatus::NotBuilt;
  if (nearest == nullptr || !Finite(p)) return NavStatus::InvalidArgument;
  dtPolyRef ref = 0;
  glm::vec3 snapped;
  if (!_impl->Snap(p, &ref, &snapped)) return NavStatus::OffMesh;
  *nearest = snapped;
  return NavStatus::Ok;
}

NavStatus NavMesh::FindPath(const glm::vec3& start, const glm::vec3& target, glm::vec3* waypoints,
                            int maxWaypoints, int* waypointCount) {
  if (waypointCount != nullptr) *waypointCount = 0;
  if (!_impl) return NavStatus::NotBuilt;
  if (waypoints == nullptr || maxWaypoints < 1 || waypointCount == nullptr || !Finite(start) ||
      !Finite(target)) {
    return NavStatus::InvalidArgument;
  }
  PathEnds ends;
  if (!_impl->Snap(start, &ends.startRef, &ends.startPt) ||
      !_impl->Snap(target, &ends.endRef, &ends.endPt)) {
    return NavStatus::OffMesh;
  }
  const CorridorResult found = _impl->Corridor(ends, target);
  if (found.polys == 0) return NavStatus::OffMesh;
  bool limited = found.limited;
  const bool unreachable = found.unreachable || FlatDistance(ends.endPt, target) > kOnMeshTolerance;
  const int corners = _impl->Corners(ends, found.polys, &limited);
  if (corners < 1) return NavStatus::OffMesh;

  // Corner 0 is the walkable start. Keep it only when the walker has to step onto the mesh first,
  // and always keep the end, even when it is the start.
  const bool keepStart = corners == 1 || FlatDistance(ends.startPt, start) > kOnMeshTolerance;
  int written = 0;
  for (int i = keepStart ? 0 : 1; i < corners; ++i) {
    if (written == maxWaypoints) {
      limited = true;
      break;
    }
    const float* c = &_impl->corners[static_cast<size_t>(i) * 3];
    waypoints[written++] = glm::vec3(c[0], c[1], c[2]);
  }
  *waypointCount = written;
  if (limited) return NavStatus::LimitReached;
  return unreachable ? NavStatus::NearestReachable : NavStatus::Ok;
}

}  // namespace suds
