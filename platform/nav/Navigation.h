#pragma once
// Navigation: the world's navigation mesh (built from NavFloor components), and the path-finding
// component walkers carry (PathFinder).
//
//   Navigation::Of(world).Build(world);      // once per level, after it is loaded
//   Navigation::Of(world).BuildInBackground(world);  // or so, where a start should not wait for it
//   finder->StartPath(from, to, [this](const Path& p) { OnPathCompeleted(p); });
//
// The mesh is built from the level's NavFloor rectangles and its static obstacles (the physics'
// non-trigger, non-body box colliders). A PathFinder answers on a later frame, never inside the
// call: walkers rely on "until the path arrives, the walker keeps doing what it did". A new request
// replaces one still pending.
#include <memory>
#include <thread>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/SmallFunction.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshFiles.h"

namespace suds {

class World;

// A walkable floor rectangle: `size` (x, z) centred on the object, at y = 0.
class NavFloor : public Component {
  SUDS_COMPONENT(NavFloor)
 public:
  glm::vec3 size{10.0f, 0.0f, 10.0f};
  void DeclareFields(FieldList& fields) override;
};

class Navigation {
 public:
  static Navigation& Of(World& world);
  Navigation() = default;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;
  ~Navigation();

  // Builds the mesh from the world's floors and obstacles. Returns the build status.
  NavStatus Build(World& world, const NavMeshSettings& settings = {});
  // The same, with the mesh built on a worker thread (where the platform has threads): the
  // floors and obstacles are read now, and the first use of mesh() waits for the build, so every
  // query answers exactly as after Build. A failed build is logged then. A later request makes
  // an earlier one's mesh moot: nothing waits for it, and the mesh is the later one's.
  void BuildInBackground(World& world, const NavMeshSettings& settings = {});
  // While held, BuildInBackground only notes its request (the last one wins) and
  // ReleaseBuilds starts that one: a level's load opens areas one by one, and only the shop as
  // loaded needs its mesh. A use of mesh() meanwhile builds the noted request at once.
  void HoldBuilds() { _holding = true; }
  void ReleaseBuilds();
  // Where meshes kept on disk are looked for before a build, and where a build is kept
  // (NavMeshFiles.h). None by default: every mesh is built.
  void UseMeshFiles(NavMeshFolders folders) { _folders = std::move(folders); }
  NavMesh& mesh() {
    Wait();
    return _mesh;
  }
  // Where the mesh in use came from (waits for it like mesh()).
  NavMeshSource meshSource() {
    Wait();
    return _source;
  }

 private:
  struct Built {
    NavMesh mesh;
    NavMeshObtained obtained;
  };
  struct Request {
    NavBuildInput input;
    NavMeshSettings settings;
  };
  void Start(Request request);
  void Wait();
  NavStatus Obtain(const Request& request);  // on the calling thread, into _mesh

  bool _holding = false;
  std::unique_ptr<Request> _held;

  NavMeshFolders _folders;
  NavMesh _mesh;
  NavMeshSource _source = NavMeshSource::Built;
  std::thread _worker;                  // builds _built, the mesh of the latest request
  std::shared_ptr<Built> _built;
  std::vector<std::thread> _superseded; // earlier requests' builds, joined once they are moot
};

// The waypoints of one walk, in walking order (the start left out). Empty when no way was found:
// the walker then ends its walk at once instead of reading it.
struct Path {
  std::vector<glm::vec3> vectorPath;
  NavStatus status = NavStatus::NotBuilt;
};

class PathFinder : public Component {
  SUDS_COMPONENT(PathFinder)
 public:
  using OnPathDone = SmallFunction<void(const Path&), 48>;  // inline: one is made per walk

  // Asks for a path; `done` runs on a later frame with the result.
  void StartPath(const glm::vec3& start, const glm::vec3& target, OnPathDone done);
  bool IsDone() const { return !_pending; }

  void Update() override;
  // A recycled walker forgets the path it asked for.
  void OnRecycled() override {
    _pending = false;
    _done = nullptr;
  }

 private:
  static constexpr int kMaxWaypoints = 256;
  bool _pending = false;
  long _askedFrame = 0;
  glm::vec3 _start{0.0f}, _target{0.0f};
  OnPathDone _done;
  Path _path;
};

}  // namespace suds
