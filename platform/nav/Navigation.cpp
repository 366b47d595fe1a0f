/*
 * Turns a world's floors and box obstacles into the input of a mesh build, runs that build on the
 * calling thread or on a worker, and answers path requests from the result. A background build
 * writes into a Built of its own; _mesh changes only on the calling thread, in Obtain() or when
 * Wait() takes over the finished one. A held request becomes a build at ReleaseBuilds() or at the
 * next Wait(), whichever comes first. PathFinder reads the mesh through mesh(), so a query may
 * block on a running build.
 */
#include "platform/nav/Navigation.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

void NavFloor::DeclareFields(FieldList& f) { f("size", size); }

Navigation& Navigation::Of(World& world) { return world.Singleton<Navigation>(); }

namespace {

NavBuildInput InputOf(World& world) {
  NavBuildInput input;
  std::vector<NavFloor*> floors;
  world.FindObjectsOfType(floors);
  for (NavFloor* f : floors) {
    const glm::vec3 c = f->transform().position();
    // `size` is the full width, hence the half; abs keeps a mirrored scale from swapping the
    // edges. A size.x of 10 at scale 2, centred on x = 3, spans -7 to 13.
    const glm::vec3 s = f->size * glm::abs(f->transform().lossyScale()) * 0.5f;
    input.floors.push_back({c.x - s.x, c.z - s.z, c.x + s.x, c.z + s.z});
  }
  world.physics().ForEachObstacle([&](const Collider& c) {
    const WorldShape s = ComputeWorldShape(c);
    if (!s.isBox) return;
    // Only the turn about y reaches the floor plan.
    const glm::vec3 fwd = s.rotation * glm::vec3(0, 0, 1);
    const float yaw = std::atan2(fwd.x, fwd.z) * 180.0f / 3.14159265358979f;
    input.obstacles.push_back({s.center, s.halfExtents, yaw});
  });
  return input;
}

NavStatus Logged(const NavMeshObtained& got) {
  if (!got.note.empty()) Log::Warn("%s", got.note.c_str());
  if (NavFailed(got.status)) Log::Error("navigation mesh: %s", NavStatusName(got.status));
  return got.status;
}

}  // namespace

Navigation::~Navigation() { Wait(); }

NavStatus Navigation::Build(World& world, const NavMeshSettings& settings) {
  _held.reset();  // moot: this build is of the world as it is now
  // Joins any background build first; left running, it would replace this mesh at the next Wait().
  Wait();
  return Obtain({InputOf(world), settings});
}

NavStatus Navigation::Obtain(const Request& request) {
  const NavMeshObtained got = ObtainNavMesh(request.input, request.settings, _folders, &_mesh);
  _source = got.source;
  return Logged(got);
}

void Navigation::BuildInBackground(World& world, const NavMeshSettings& settings) {
  Request request{InputOf(world), settings};
  if (_holding) {
    _held = std::make_unique<Request>(std::move(request));
    return;
  }
  Start(std::move(request));
}

void Navigation::ReleaseBuilds() {
  _holding = false;
  if (std::unique_ptr<Request> held = std::move(_held)) Start(std::move(*held));
}

void Navigation::Start(Request request) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  Wait();
  Obtain(request);  // no threads: at once
#else
  // The older worker is set aside rather than joined, so this call does not block. It holds its
  // own share of its Built, so it still has somewhere to write once _built is replaced.
  if (_worker.joinable()) _superseded.push_back(std::move(_worker));
  _built = std::make_shared<Built>();
  _worker = std::thread([built = _built, request = std::move(request), folders = _folders] {
    built->obtained = ObtainNavMesh(request.input, request.settings, folders, &built->mesh);
  });
#endif
}

void Navigation::Wait() {
  // Asked for while held: the noted request is the mesh now.
  if (std::unique_ptr<Request> held = std::move(_held)) Start(std::move(*held));
  if (!_worker.joinable()) return;
  _worker.join();
  _mesh = std::move(_built->mesh);
  _source = _built->obtained.source;
  Logged(_built->obtained);
  _built.reset();
  for (std::thread& t : _superseded) t.join();  // started earlier: done, or nearly
  _superseded.clear();
}

void PathFinder::StartPath(const glm::vec3& start, const glm::vec3& target, OnPathDone done) {
  _pending = true;
  _askedFrame = world().time().frameCount;
  _start = start;
  _target = target;
  _done = std::move(done);
}

void PathFinder::Update() {
  // Strictly later: a path asked for in frame 10 is answered in frame 11 at the earliest, even if
  // this runs after the request in frame 10.
  if (!_pending || world().time().frameCount <= _askedFrame) return;
  _pending = false;
  _path.vectorPath.resize(kMaxWaypoints);
  int count = 0;
  _path.status = Navigation::Of(world()).mesh().FindPath(_start, _target, _path.vectorPath.data(), kMaxWaypoints, &count);
  _path.vectorPath.resize(NavFailed(_path.status) ? 0 : static_cast<size_t>(count));
  OnPathDone done = std::move(_done);  // the callback may ask for the next path
  _done = nullptr;
  if (done) done(_path);
}

}  // namespace suds
