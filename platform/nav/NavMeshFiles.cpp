/*
 * Keeps built navigation meshes in files named after a hash of their build input and parameters,
 * so a layout met before is loaded instead of built. ObtainNavMesh encodes input and settings as a
 * record, hashes it into a name, tries the shipped folder, then the kept one, and builds as the
 * last resort, writing the result to the kept folder. A file holds a magic, the record, the tile
 * and a checksum. The Put and Get functions come in pairs that must handle the same fields in the
 * same order.
 */
#include "platform/nav/NavMeshFiles.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "platform/AtomicFile.h"
#include "platform/nav/NavMeshBuilder.h"

namespace suds {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'S', 'U', 'D', 'S', 'N', 'A', 'V', '1'};
constexpr size_t kMaxFileBytes = 64u << 20;  // a shop's tile is a few hundred KB
constexpr uint32_t kMaxRecordItems = 1u << 16;

// Serves both as the file key and as the checksum. The multiplication wraps modulo 2^64, and
// changing either constant would orphan the files already on disk.
uint64_t Fnv1a(const uint8_t* bytes, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  return h;
}

// A size, then the bytes.
void PutBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  AppendPlain(out, static_cast<uint32_t>(bytes.size()));
  const size_t at = out.size();
  out.resize(at + bytes.size());
  if (!bytes.empty()) std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

// Reads from a byte span front to back; any read past the end fails the whole read.
class Reader {
 public:
  // Keeps a pointer into the caller's bytes, which must outlive the reader and whatever Take
  // returned.
  Reader(const uint8_t* bytes, size_t size) : _at(bytes), _left(size) {}
  template <class T>
  bool Get(T* value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (_left < sizeof(T)) return false;
    std::memcpy(value, _at, sizeof(T));
    Skip(sizeof(T));
    return true;
  }
  const uint8_t* Take(size_t size) {
    if (_left < size) return nullptr;
    const uint8_t* at = _at;
    Skip(size);
    return at;
  }
  const uint8_t* at() const { return _at; }
  size_t left() const { return _left; }

 private:
  void Skip(size_t n) {
    _at += n;
    _left -= n;
  }
  const uint8_t* _at;
  size_t _left;
};

// Written field by field, so struct padding stays out of the record, which is later hashed and
// compared byte for byte.
void PutSettings(std::vector<uint8_t>& out, const NavMeshSettings& s) {
  AppendPlain(out, s.agentRadius);
  AppendPlain(out, s.agentHeight);
  AppendPlain(out, s.cellSize);
  AppendPlain(out, s.maxSearchNodes);
  AppendPlain(out, s.maxCorridorPolys);
}

bool GetSettings(Reader& in, NavMeshSettings* s) {
  return in.Get(&s->agentRadius) && in.Get(&s->agentHeight) && in.Get(&s->cellSize) &&
         in.Get(&s->maxSearchNodes) && in.Get(&s->maxCorridorPolys);
}

void PutObstacle(std::vector<uint8_t>& out, const NavObstacle& o) {
  for (int i = 0; i < 3; ++i) AppendPlain(out, o.center[i]);
  for (int i = 0; i < 3; ++i) AppendPlain(out, o.halfExtents[i]);
  AppendPlain(out, o.yawDegrees);
}

bool GetObstacle(Reader& in, NavObstacle* o) {
  for (int i = 0; i < 3; ++i)
    if (!in.Get(&o->center[i])) return false;
  for (int i = 0; i < 3; ++i)
    if (!in.Get(&o->halfExtents[i])) return false;
  return in.Get(&o->yawDegrees);
}

void PutFloor(std::vector<uint8_t>& out, const NavFloorRect& r) {
  AppendPlain(out, r.minX);
  AppendPlain(out, r.minZ);
  AppendPlain(out, r.maxX);
  AppendPlain(out, r.maxZ);
}

bool GetFloor(Reader& in, NavFloorRect* r) {
  return in.Get(&r->minX) && in.Get(&r->minZ) && in.Get(&r->maxX) && in.Get(&r->maxZ);
}

std::vector<uint8_t> EncodeFile(const std::vector<uint8_t>& record, const std::vector<uint8_t>& tile) {
  std::vector<uint8_t> file;
  // Two 4-byte sizes follow the magic, and the checksum ends the file: a record of 300 bytes and a
  // tile of 1000 make 8 + 8 + 300 + 1000 + 8 = 1324 bytes.
  file.reserve(sizeof kMagic + 8 + record.size() + tile.size() + 8);
  AppendPlain(file, kMagic);
  PutBytes(file, record);
  PutBytes(file, tile);
  AppendPlain(file, Fnv1a(file.data(), file.size()));
  return file;
}

// True when `file` holds a whole mesh file made from `record`, now in `mesh`.
bool AdoptFile(const fs::path& file, const std::vector<uint8_t>& record,
               const NavMeshSettings& settings, NavMesh* mesh) {
  std::vector<uint8_t> bytes;
  std::string why;
  // A missing file is an ordinary case, so the reason is dropped and the caller goes on to its
  // next source.
  if (ReadWholeFile(file, kMaxFileBytes, bytes, why) != ReadFileResult::Ok) return false;
  NavMeshFileView view;
  // The file name carries only a 64-bit hash, so the record itself is compared as well; sizes go
  // first to keep memcmp inside both buffers.
  if (!ReadNavMeshFile(bytes, &view) || view.recordSize != record.size() ||
      std::memcmp(view.record, record.data(), record.size()) != 0) {
    return false;
  }
  return mesh->Adopt(view.tile, view.tileSize, settings) == NavStatus::Ok;
}

// Writes the file beside its final name and renames it over: never a half file under that name.
// No flush to the disk: what a power cut could garble fails the checksum and is built again.
bool KeepFile(const fs::path& target, const std::vector<uint8_t>& bytes, std::string& why) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  FileLayer& files = DiskFiles();
  const fs::path temp = target.string() + ".tmp";
  const int handle = files.Open(temp);
  if (handle < 0) {
    why = "cannot write " + temp.string();
    return false;
  }
  const bool written = files.Write(handle, bytes.data(), bytes.size());
  // Close comes first in the chain so that it runs even after a failed write; the rename runs only
  // when both succeeded.
  if (!files.Close(handle) || !written || !files.Rename(temp, target)) {
    files.Remove(temp);
    why = "cannot write " + target.string();
    return false;
  }
  return true;
}

std::string BuiltNote(const NavMeshObtained& got, double ms, const NavMeshFolders& folders,
                      const std::string& keptWhy) {
  char line[512];
  std::snprintf(line, sizeof line,
                "navigation mesh: no shipped or kept mesh matches this layout (key %s), so it was "
                "built (%.0f ms)",
                got.key.c_str(), ms);
  std::string note = line;
  // The paths are appended to the string, outside the fixed buffer that would cut them short; an
  // empty keptWhy means the file was written.
  if (!folders.kept.empty()) note += keptWhy.empty() ? "; kept in " + folders.kept.string() : "; not kept: " + keptWhy;
  if (!folders.shipped.empty()) note += "; scripts/navmesh refreshes the shipped meshes";
  return note;
}

}  // namespace

std::vector<uint8_t> NavBuildRecord(const NavBuildInput& input, const NavMeshSettings& settings) {
  std::vector<uint8_t> record;
  record.reserve(64 + input.floors.size() * 16 + input.obstacles.size() * 28 + 256);
  // The counts lead so that DecodeNavBuildRecord knows how many items follow. Items keep the
  // input's order, so the same boxes listed differently give another record.
  AppendPlain(record, static_cast<uint32_t>(input.floors.size()));
  AppendPlain(record, static_cast<uint32_t>(input.obstacles.size()));
  PutSettings(record, settings);
  for (const NavFloorRect& r : input.floors) PutFloor(record, r);
  for (const NavObstacle& o : input.obstacles) PutObstacle(record, o);
  // The builder derives its parameters from sound input only; other input never builds anyway.
  if (NavMesh::CanBuild(input, settings)) AppendBuildParameters(input, settings, record);
  return record;
}

std::string NavRecordKey(const std::vector<uint8_t>& record) {
  // Sixteen hex digits and the terminator; zero padding keeps the names one length.
  char key[17];
  std::snprintf(key, sizeof key, "%016llx",
                static_cast<unsigned long long>(Fnv1a(record.data(), record.size())));
  return key;
}

bool DecodeNavBuildRecord(const uint8_t* record, size_t size, NavBuildInput* input,
                          NavMeshSettings* settings) {
  Reader in(record, size);
  uint32_t floors = 0, obstacles = 0;
  // The counts are capped before the vectors are sized, so a damaged record cannot ask for a huge
  // allocation. input and settings may be partly overwritten when this returns false.
  if (!in.Get(&floors) || !in.Get(&obstacles) || floors == 0 || floors > kMaxRecordItems ||
      obstacles > kMaxRecordItems || !GetSettings(in, settings)) {
    return false;
  }
  input->floors.assign(floors, {});
  input->obstacles.assign(obstacles, {});
  for (NavFloorRect& r : input->floors)
    if (!GetFloor(in, &r)) return false;
  for (NavObstacle& o : input->obstacles)
    if (!GetObstacle(in, &o)) return false;
  // The rest is the builder's parameters: a record of another builder is not one of this.
  const std::vector<uint8_t> again = NavBuildRecord(*input, *settings);
  // Comparing the full size also refuses trailing bytes, which the reader above does not look at.
  return again.size() == size && std::memcmp(again.data(), record, size) == 0;
}

NavStatus EncodeNavMeshFile(const NavBuildInput& input, const NavMeshSettings& settings,
                            std::vector<uint8_t>* file) {
  NavMesh mesh;
  std::vector<uint8_t> tile;
  const NavStatus status = mesh.Build(input, settings, &tile);
  // The mesh is built just for its tile bytes and then thrown away; file stays as it was when the
  // build fails.
  if (status == NavStatus::Ok) *file = EncodeFile(NavBuildRecord(input, settings), tile);
  return status;
}

bool ReadNavMeshFile(const std::vector<uint8_t>& file, NavMeshFileView* view) {
  // The shortest possible file is 24 bytes: magic, two sizes and the checksum. This also keeps the
  // subtractions below from wrapping.
  if (file.size() < sizeof kMagic + 16 || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) return false;
  uint64_t sum = 0;
  std::memcpy(&sum, file.data() + file.size() - sizeof sum, sizeof sum);
  if (sum != Fnv1a(file.data(), file.size() - sizeof sum)) return false;
  Reader in(file.data() + sizeof kMagic, file.size() - sizeof kMagic - sizeof sum);
  uint32_t recordSize = 0, tileSize = 0;
  // view points into file rather than copying, so file must stay alive and unchanged while view is
  // used. Bytes left over after the tile mean a malformed file.
  if (!in.Get(&recordSize) || !(view->record = in.Take(recordSize)) || !in.Get(&tileSize) ||
      !(view->tile = in.Take(tileSize)) || in.left() != 0) {
    return false;
  }
  view->recordSize = recordSize;
  view->tileSize = tileSize;
  return true;
}

NavMeshObtained ObtainNavMesh(const NavBuildInput& input, const NavMeshSettings& settings,
                              const NavMeshFolders& folders, NavMesh* mesh) {
  NavMeshObtained got;
  // Unsound input has no complete record, so it gets no key and touches no file.
  if (!NavMesh::CanBuild(input, settings)) {
    got.status = mesh->Build(input, settings);  // which logs why
    return got;
  }
  const std::vector<uint8_t> record = NavBuildRecord(input, settings);
  got.key = NavRecordKey(record);
  const std::string name = got.key + ".nav";
  for (const auto& [folder, source] : {std::pair{folders.shipped, NavMeshSource::Shipped},
                                       std::pair{folders.kept, NavMeshSource::Kept}}) {
    // A file that is missing, damaged or from another layout is passed over, and the next folder
    // or the build takes its place.
    if (folder.empty() || !AdoptFile(folder / name, record, settings, mesh)) continue;
    got.status = NavStatus::Ok;
    got.source = source;
    return got;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<uint8_t> tile;
  got.status = mesh->Build(input, settings, &tile);
  if (NavFailed(got.status)) return got;  // the caller logs the failure itself
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::string why;
  // Failing to keep the file does not fail the call: the mesh is ready, and the reason ends up in
  // the note.
  if (!folders.kept.empty()) KeepFile(folders.kept / name, EncodeFile(record, tile), why);
  if (!folders.shipped.empty() || !folders.kept.empty()) got.note = BuiltNote(got, ms, folders, why);
  return got;
}

}  // namespace suds
