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
// [SECTION] Cost. A still collider costs nothing per step. Its world shape is kept, and computed
// again only when its transform says it moved (Transform::Moved) or one of its settings is
// assigned. Volumes that stay put sit in a grid (platform/PhysicsGrid.h) built again only when
// one settles, comes or goes; a volume that moves is tested against every body until it has
// kept still for kSettleSteps (a crowd of them is put in a grid of its own for the step). So a
// step costs the bodies, the cells they cover, the moving
// volumes and the pairs that nearly touch. Obstacles are kept in a grid of their own for movers,
// placed again when one of them moves.
#include <cstdint>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/PhysicsGrid.h"

namespace suds {

enum class ColliderShape { Box, Sphere, Capsule };

class Collider;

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

// A setting of a collider: reads as its value, and an assignment tells physics, so that physics
// looks at a collider only when something about it changed. Assign whole values (size = {...}):
// a write to one member (size.x = 1) goes unseen, as with Transform's local values.
template <class T, bool = std::is_class_v<T>>
class ColliderSetting : public T {
 public:
  ColliderSetting(Collider* owner, const T& value) : T(value), _owner(owner) {}
  ColliderSetting(const ColliderSetting&) = delete;
  ColliderSetting& operator=(const ColliderSetting& v) { return *this = v.value(); }
  ColliderSetting& operator=(const T& v);
  const T& value() const { return *this; }

 private:
  Collider* _owner;
};

template <class T>
class ColliderSetting<T, false> {
 public:
  ColliderSetting(Collider* owner, const T& value) : _value(value), _owner(owner) {}
  ColliderSetting(const ColliderSetting&) = delete;
  ColliderSetting& operator=(const ColliderSetting& v) { return *this = v.value(); }
  ColliderSetting& operator=(const T& v);
  operator const T&() const { return _value; }
  const T& value() const { return _value; }

 private:
  T _value;
  Collider* _owner;
};

class Collider : public Component {
  SUDS_COMPONENT(Collider)
 public:
  ColliderSetting<ColliderShape> shape{this, ColliderShape::Box};
  ColliderSetting<glm::vec3> center{this, glm::vec3(0.0f)};  // local to the object
  ColliderSetting<glm::vec3> size{this, glm::vec3(1.0f)};    // box: full extents, local units
  ColliderSetting<float> radius{this, 0.5f};                 // sphere and capsule
  ColliderSetting<float> height{this, 2.0f};                 // capsule: total height along the object's up axis
  ColliderSetting<bool> isTrigger{this, false};
  ColliderSetting<bool> isBody{this, false};

  void DeclareFields(FieldList& fields) override;
  // Registers with the world's physics.
  void Awake() override;
  void OnRecycled() override {
    _overlaps.clear();
    _next.clear();
  }

  bool IsObstacle() const { return !isTrigger && !isBody; }

 private:
  friend class Physics;
  template <class, bool>
  friend class ColliderSetting;
  // A setting changed: the world shape, and with a role the lists it is in, are stale.
  void SettingChanged(bool role);

  std::vector<Collider*> _overlaps;  // volumes: bodies overlapping at the last step
  std::vector<Collider*> _next;      // the step's new list, good while _nextStep is the step
  // Kept by Physics while registered (null otherwise).
  class Physics* _physics = nullptr;
  Collider* _nextOnObject = nullptr;  // the next collider of the same transform's list
  uint64_t _order = 0;                // registration order, for events in creation order
  bool _stale = true;                 // in Physics' list of colliders to look at again
  uint8_t _placement = 0;             // volumes and obstacles: where the broad phase keeps it
  uint32_t _gridSlot = 0;             // volumes placed in the grid: their slot there
  uint64_t _movedAt = 0;              // moving volumes: the step they last moved at
  uint64_t _nextStep = 0;             // volumes: the step _next was begun at
  uint64_t _listedAt = 0;             // volumes: the step it joined the dispatch list at
  // Marks of Physics::Dispatch: equal to its current mark while in the volume's old or new list.
  uint64_t _heldMark = 0, _nextMark = 0;
  WorldShape _shape;                  // good while _stale is false
  // Volumes and obstacles: the bounds the broad phase placed it with.
  glm::vec3 _placedMin{0.0f}, _placedMax{0.0f};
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
  // A volume whose bounds have not changed for this many steps goes back in the grid.
  static constexpr uint64_t kSettleSteps = 50;
  // Up to this many pairs of a moving volume and a body a step tests each one; beyond, the
  // moving volumes go in a grid of their own for the step.
  static constexpr size_t kDirectPairs = 4096;

  // Active obstacles, for the navigation mesh.
  template <class F>
  void ForEachObstacle(F&& f) const {
    for (Collider* c : _colliders)
      if (c->IsObstacle() && c->isActiveAndEnabled()) f(*c);
  }
  const std::vector<Collider*>& colliders() const { return _colliders; }

  // Obstacles whose footprint may reach the box [min, max] (x and z; y is ignored): indices into
  // colliders(), ascending (creation order). A superset of those that do: test each one. Every
  // change to a collider counts at once, between steps too. The list is Physics' own and is
  // replaced by the next call.
  const std::vector<uint32_t>& ObstaclesNear(const glm::vec3& min, const glm::vec3& max);
  // The world shape of colliders()[i] if it is an active obstacle now, else null.
  const WorldShape* ActiveObstacleShape(uint32_t i) {
    Collider* c = _colliders[i];
    return c->IsObstacle() && c->isActiveAndEnabled() ? &ShapeOf(c) : nullptr;
  }

  // Transform::Moved, for a transform with colliders: `first` and the ones linked after it.
  static void Moved(Collider* first);

 private:
  friend class Collider;
  // Where a collider's broad phase keeps it (Collider::_placement).
  enum Placement : uint8_t { kNowhere, kToPlace, kInGrid, kMoving };

  void MarkStale(Collider* c);
  // The current world shape of c.
  const WorldShape& ShapeOf(Collider* c) {
    if (c->_stale) Refresh(c);
    return c->_shape;
  }
  // Computes c's world shape again and tells the broad phase if its bounds changed.
  void Refresh(Collider* c);
  // Refreshes every stale collider, and the role lists if a role changed.
  void RefreshAll();
  // The role lists from _colliders, with every volume to be placed again.
  void SortRoles();
  // Settles the volumes that kept still, then builds the grid again if it is out of date.
  void PlaceVolumes();
  void Dispatch(Collider* volume);
  // Tests one body against one volume whose bounds reach it, and notes an overlap.
  void Meet(Collider* body, const WorldShape& bs, Collider* v);

  std::vector<Collider*> _colliders;  // in registration (creation) order
  std::vector<Collider*> _stale;      // colliders to look at again (see Collider::_stale)
  bool _rolesChanged = false;
  uint64_t _order = 0, _step = 0, _turn = 0;
  // Role lists, in creation order.
  std::vector<Collider*> _volumes, _bodies;
  // Volumes in the grid, by slot, with what the test of a candidate reads kept together so that
  // a candidate far off costs no visit to its collider.
  struct GridVolume {
    glm::vec3 min, max;     // as placed, which are its bounds while it stays in the grid
    uint64_t testedAt;      // the last body turn that met it
    Collider* volume;       // null once it moved or went
  };
  std::vector<GridVolume> _gridVolumes;
  // The volumes that move, and whether the grid is out of date.
  std::vector<Collider*> _movingVolumes;
  // A crowd of moving volumes: this step's grid of them (ids: indices into _movingVolumes) and
  // the last body turn that met each.
  FootprintGrid _movingGrid{kCellSize};
  std::vector<uint64_t> _movingTestedAt;
  bool _regrid = true;
  // A cell holds a few characters and is smaller than most volumes.
  static constexpr float kCellSize = 2.0f;
  FootprintGrid _volumeGrid{kCellSize};  // ids: slots in _gridVolumes
  // Per step: the volumes that met a body; volumes holding bodies since the last step; and the
  // volumes to dispatch, in creation order.
  std::vector<Collider*> _touched, _held, _dispatch;
  uint64_t _dispatchMark = 0;

  // Places every obstacle in _obstacleGrid again if the set of them changed or one moved.
  void RefreshObstacleGrid();
  bool _obstaclesChanged = true;  // set when colliders come or go, or a role changed
  bool _replaceObstacles = true;  // set when an obstacle's bounds changed
  std::vector<uint32_t> _obstacles;  // indices into _colliders, ascending
  FootprintGrid _obstacleGrid{kCellSize};  // ids: indices into _colliders
  std::vector<uint32_t> _nearObstacles;
};

template <class T, bool B>
ColliderSetting<T, B>& ColliderSetting<T, B>::operator=(const T& v) {
  T::operator=(v);
  _owner->SettingChanged(false);
  return *this;
}

template <class T>
ColliderSetting<T, false>& ColliderSetting<T, false>::operator=(const T& v) {
  _value = v;
  // Only the two roles are booleans.
  _owner->SettingChanged(std::is_same_v<T, bool>);
  return *this;
}

}  // namespace suds
