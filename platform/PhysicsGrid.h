#pragma once
// PhysicsGrid: the broad phase of Physics, a hashed uniform grid of footprints (boxes in x and z).
//
// Boxes go in with ascending ids, then Build(). A query gives every id whose box may touch the
// query's box: a superset (cells that share a hash add strangers), so callers keep their exact
// test and get exactly the answers a test of every box would give. Cost follows the boxes, the
// cells they cover and the candidates found, not boxes times queries.
//
// A box that is not finite, or covers more than kMaxCellsPerBox cells, is wide: every query
// returns it. A query box of that kind, or one before Build(), returns every id.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace suds {

class FootprintGrid {
 public:
  static constexpr int kMaxCellsPerBox = 64;
  // A query this large costs more by cells than a pass over every id.
  static constexpr int64_t kMaxCellsPerQuery = 1024;

  // [in] cellSize: world units, > 0.
  explicit FootprintGrid(float cellSize);

  void Clear();
  // [in] id: greater than every id added since Clear(). [in] min, max: world bounds; y is ignored.
  void Add(uint32_t id, const glm::vec3& min, const glm::vec3& max);
  // Makes the boxes added so far queryable.
  void Build();
  // [out] out: replaced by the candidate ids, ascending, each once. Its capacity is reused.
  void Query(const glm::vec3& min, const glm::vec3& max, std::vector<uint32_t>& out) const;
  // Calls f(id) for each candidate, in no order, some more than once: the caller that can tell
  // a repeat cheaply saves the sort of Query.
  template <class F>
  void ForEachCandidate(const glm::vec3& min, const glm::vec3& max, F&& f) const;

 private:
  struct Cells {
    int32_t x0, z0, x1, z1;
  };
  static int64_t CellCount(const Cells& c) {
    return (static_cast<int64_t>(c.x1) - c.x0 + 1) * (static_cast<int64_t>(c.z1) - c.z0 + 1);
  }
  // False for a box that is wide (see the top of this file).
  bool CellsOf(const glm::vec3& min, const glm::vec3& max, Cells& cells) const;
  uint32_t Bucket(int32_t x, int32_t z) const;

  float _inverseCell;
  struct Entry {
    uint32_t id;
    Cells cells;
  };
  std::vector<Entry> _entries;    // the boxes of finite extent, in id order
  std::vector<uint32_t> _wide;    // ids every query returns
  std::vector<uint32_t> _all;     // every id, for queries of no finite extent
  std::vector<uint32_t> _start;   // per bucket, where its ids begin in _ids (one past the end last)
  std::vector<uint32_t> _ids;     // bucket by bucket, ascending within each
  uint32_t _mask = 0;
};

template <class F>
void FootprintGrid::ForEachCandidate(const glm::vec3& min, const glm::vec3& max, F&& f) const {
  Cells q;
  if (_start.empty() || !CellsOf(min, max, q) || CellCount(q) > kMaxCellsPerQuery) {
    for (const uint32_t id : _all) f(id);
    return;
  }
  for (int32_t x = q.x0; x <= q.x1; ++x)
    for (int32_t z = q.z0; z <= q.z1; ++z) {
      const uint32_t b = Bucket(x, z);
      for (uint32_t i = _start[b]; i < _start[b + 1]; ++i) f(_ids[i]);
    }
  for (const uint32_t id : _wide) f(id);
}

}  // namespace suds
