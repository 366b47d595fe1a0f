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
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"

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

  // Active obstacles, for movers and the navigation mesh.
  template <class F>
  void ForEachObstacle(F&& f) const {
    for (Collider* c : _colliders)
      if (c->IsObstacle() && c->isActiveAndEnabled()) f(*c);
  }
  // Active obstacles with their world shapes. A shape is computed again only when its collider
  // moved or changed, so every mover of a frame shares it.
  template <class F>
  void ForEachObstacleShape(F&& f) const {
    for (size_t i = 0; i < _colliders.size(); ++i) {
      const Collider* c = _colliders[i];
      if (c->IsObstacle() && c->isActiveAndEnabled()) f(*c, ShapeAt(i));
    }
  }
  const std::vector<Collider*>& colliders() const { return _colliders; }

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
  // Per step scratch: this step's volumes and active bodies with their shapes.
  std::vector<Collider*> _volumes, _bodies;
  std::vector<const WorldShape*> _bodyShapes;
  struct Bounds {
    glm::vec3 min, max;
  };
  std::vector<Bounds> _bodyBounds;
  std::vector<size_t> _volumeIndex;
};

}  // namespace suds
