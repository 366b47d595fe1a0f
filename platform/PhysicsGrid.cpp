#include "platform/PhysicsGrid.h"

#include <algorithm>
#include <cmath>

namespace suds {

namespace {
// Beyond this many cells from the origin a coordinate would not fit a cell number.
constexpr float kMaxCell = 1e6f;
}  // namespace

FootprintGrid::FootprintGrid(float cellSize) : _inverseCell(1.0f / cellSize) {}

void FootprintGrid::Clear() {
  _entries.clear();
  _wide.clear();
  _all.clear();
  _start.clear();
}

bool FootprintGrid::CellsOf(const glm::vec3& min, const glm::vec3& max, Cells& cells) const {
  // Floor of a product is monotonic: boxes that touch share a cell, edges included.
  const float x0 = std::floor(min.x * _inverseCell), x1 = std::floor(max.x * _inverseCell);
  const float z0 = std::floor(min.z * _inverseCell), z1 = std::floor(max.z * _inverseCell);
  // Written so that NaN fails too.
  if (!(x0 >= -kMaxCell && z0 >= -kMaxCell && x1 <= kMaxCell && z1 <= kMaxCell && x0 <= x1 && z0 <= z1))
    return false;
  cells = {static_cast<int32_t>(x0), static_cast<int32_t>(z0), static_cast<int32_t>(x1), static_cast<int32_t>(z1)};
  return true;
}

uint32_t FootprintGrid::Bucket(int32_t x, int32_t z) const {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(z) * 0xD8163841u;
  h ^= h >> 16;
  return h & _mask;
}

void FootprintGrid::Add(uint32_t id, const glm::vec3& min, const glm::vec3& max) {
  _all.push_back(id);
  Cells cells;
  if (CellsOf(min, max, cells) && CellCount(cells) <= kMaxCellsPerBox)
    _entries.push_back({id, cells});
  else
    _wide.push_back(id);
}

void FootprintGrid::Build() {
  size_t placed = 0;
  for (const Entry& e : _entries) placed += static_cast<size_t>(CellCount(e.cells));
  // Twice as many buckets as placements keeps strangers sharing a bucket few.
  size_t buckets = 16;
  while (buckets < 2 * placed) buckets *= 2;
  _mask = static_cast<uint32_t>(buckets - 1);
  _start.assign(buckets + 1, 0);
  auto forEachCell = [](const Cells& c, auto&& f) {
    for (int32_t x = c.x0; x <= c.x1; ++x)
      for (int32_t z = c.z0; z <= c.z1; ++z) f(x, z);
  };
  for (const Entry& e : _entries) forEachCell(e.cells, [&](int32_t x, int32_t z) { ++_start[Bucket(x, z)]; });
  for (size_t b = 0; b < buckets; ++b) _start[b + 1] += _start[b];  // now where each bucket ends
  _ids.resize(placed);
  // Filled from the back, in falling id order: each bucket ends ascending and _start[b] where it begins.
  for (auto e = _entries.rbegin(); e != _entries.rend(); ++e)
    forEachCell(e->cells, [&](int32_t x, int32_t z) { _ids[--_start[Bucket(x, z)]] = e->id; });
}

void FootprintGrid::Query(const glm::vec3& min, const glm::vec3& max, std::vector<uint32_t>& out) const {
  out.clear();
  ForEachCandidate(min, max, [&out](uint32_t id) { out.push_back(id); });
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace suds
