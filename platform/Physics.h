#pragma once
// Colliders, trigger events and the obstacle query behind character movement.
//
// [SECTION] Three roles a Collider plays
//   trigger volume  isTrigger = true: reports bodies that overlap it (enter, stay, leave)
//   body            isBody = true: a moving character (player, porter, customer, donor)
//   obstacle        neither: a static wall or machine body that stops movers and shapes the
//                   navigation mesh
//
// [SECTION] Events. After every physics step each active volume is tested against each active
// body (not on the volume's own object). The volume's components receive, in volume creation
// order and then body creation order: OnTriggerEnter on the first step of an overlap,
// OnTriggerStay on every step of it, and OnTriggerExit on the first step without it. A body that is
// deactivated leaves at the next step; one that is destroyed leaves at the end of the frame, before
// it is freed. A volume that is deactivated gets the leave of each body it held (so it can tidy
// up) and nothing more until it is active again; a destroyed volume gets nothing.
//
// [SECTION] Cost. Beyond a small scene the active volumes go in a grid each step
// (platform/PhysicsGrid.h), so a step costs the colliders, the cells their footprints cover and
// the pairs that nearly touch, not volumes times bodies. Obstacles are kept in a grid of their own for movers, placed again when one moves.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/PhysicsGrid.h"

namespace suds {

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
  SUDS_COMPONENT(Collider)
 public:
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0.0f};      // local to the object
  glm::vec3 size{1.0f};        // box: full extents, local units
  float radius = 0.5f;         // sphere and capsule
  float height = 2.0f;         // capsule: total height along the object's up axis
  bool isTrigger = false;
  bool isBody = false;

  void DeclareFields(FieldList& fields) override;
  // Registers with the world's physics. Its role is read afresh at every step.
  void Awake() override;
  void OnRecycled() override {
    _overlaps.clear();
    _next.clear();
  }

  bool IsObstacle() const { return !isTrigger && !isBody; }

 private:
  friend class Physics;
  std::vector<Collider*> _overlaps;  // volumes: bodies overlapping at the last step
  std::vector<Collider*> _next;      // scratch for the step being computed
  // Marks of Physics::Dispatch: equal to its current mark while in the volume's old or new list.
  uint64_t _heldMark = 0, _nextMark = 0;
};

// A collider in world space: an oriented box, or a capsule (a sphere is a capsule of no length).
struct WorldShape {
  bool isBox = true;
  glm::vec3 center{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 halfExtents{0.5f};  // box
  glm::vec3 a{0.0f}, b{0.0f};   // capsule segment
  float radius = 0;             // capsule
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

WorldShape ComputeWorldShape(const Collider& c);
bool Overlaps(const WorldShape& x, const WorldShape& y);

class Physics {
 public:
  void Register(Collider* c);
  // Called by the world just before a collider is freed (end of frame).
  void OnColliderDestroyed(Collider* c);
  // One detection pass with its events; called after FixedUpdate hooks.
  void Step();
  // Up to this many volume-body pairs a step tests every pair; beyond, it uses the grid.
  static constexpr size_t kDirectPairs = 4096;

  // Active obstacles, for the navigation mesh.
  template <class F>
  void ForEachObstacle(F&& f) const {
    for (Collider* c : _colliders)
      if (c->IsObstacle() && c->isActiveAndEnabled()) f(*c);
  }
  const std::vector<Collider*>& colliders() const { return _colliders; }

  // Obstacles whose footprint may reach the box [min, max] (x and z; y is ignored): indices into
  // colliders(), ascending (creation order). A superset of those that do: test each one. Which
  // colliders are obstacles is read at every step and whenever one is created or destroyed;
  // where they are, at every call. The list is Physics' own and is replaced by the next call.
  const std::vector<uint32_t>& ObstaclesNear(const glm::vec3& min, const glm::vec3& max) const;
  // The world shape of colliders()[i] if it is an active obstacle now, else null.
  const WorldShape* ActiveObstacleShape(uint32_t i) const {
    const Collider* c = _colliders[i];
    return c->IsObstacle() && c->isActiveAndEnabled() ? &ShapeAt(i) : nullptr;
  }

 private:
  void Dispatch(Collider* volume);

  // What a world shape is computed from, besides the transform.
  struct ShapeKey {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f}, size{0.0f};
    float radius = 0, height = 0;
    bool operator==(const ShapeKey&) const = default;
  };
  struct CachedShape {
    WorldShape shape;
    ShapeKey key;
    uint64_t revision = 0;  // the transform's revision it was computed at
    bool computed = false;
  };
  // The current world shape of _colliders[i], computed again only when it is stale.
  const WorldShape& ShapeAt(size_t i) const;
  std::vector<Collider*> _colliders;  // in creation order
  mutable std::vector<CachedShape> _shapes;  // one per collider
  // Per step scratch: this step's volumes, active bodies with their shapes, and the active
  // volumes in a grid.
  std::vector<Collider*> _volumes, _bodies;
  std::vector<const WorldShape*> _bodyShapes;
  struct LiveVolume {
    Collider* volume;
    const WorldShape* shape;
    uint64_t testedAt;  // the last body tested against it, plus one
  };
  std::vector<LiveVolume> _liveVolumes;
  // A cell holds a few characters and is smaller than most volumes.
  static constexpr float kCellSize = 2.0f;
  FootprintGrid _volumeGrid{kCellSize};  // ids: indices into _liveVolumes
  uint64_t _dispatchMark = 0;
  struct Bounds {
    glm::vec3 min, max;
  };

  // Places every obstacle in _obstacleGrid again if the set of them changed or one moved.
  void RefreshObstacleGrid() const;
  mutable bool _obstaclesChanged = true;   // set when colliders come or go, or a role changed
  mutable std::vector<uint32_t> _obstacles;  // indices into _colliders, ascending
  mutable std::vector<Bounds> _obstacleBounds;  // as placed in the grid, one per _obstacles entry
  mutable FootprintGrid _obstacleGrid{kCellSize};  // ids: indices into _colliders
  mutable std::vector<uint32_t> _nearObstacles;
};

}  // namespace suds
