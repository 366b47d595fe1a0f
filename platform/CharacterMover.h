#pragma once
// CharacterMover: moves a character by a vector, stopped by the level's static obstacles (sliding
// along them), and reports whether it stands on the floor. The floor is the plane y = floorHeight.
//
// The character is an upright capsule (radius, height, from its object's position upward).
// Obstacles are the world's non-trigger, non-body colliders; boxes may be turned about y.
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace suds {

class CharacterMover : public Component {
  SUDS_COMPONENT(CharacterMover)
 public:
  float radius = 0.4f;
  float height = 1.8f;
  float floorHeight = 0.0f;

  void DeclareFields(FieldList& fields) override;

  // Moves by `motion` (world units). Horizontal motion is resolved against obstacles; vertical
  // motion stops at the floor.
  void Move(const glm::vec3& motion);
  bool isGrounded() const { return _grounded; }

  // Pushes a point out of every obstacle, as a character of `radius` centred there would be.
  static glm::vec3 ResolveAgainstObstacles(class Physics& physics, glm::vec3 position, float radius,
                                           float height);

 private:
  bool _grounded = true;
};

}  // namespace suds
