#pragma once
// The scene kit tests share: bodies for the characters that walk the shop (the player, carriers,
// customers), so every scene gives them the same colliders. Build the rest of a scene where the
// test needs it; read platform/Physics.h for what a body is.
//
//   PlayerController* p = MakeCarrier<PlayerController>(world, "Player", "Player", kAway, kBallBody);
//   GameObject* o = MakeBody(world, "Customer", "Customer", {0, 0, 0}, kCustomerBody);
#include <string>

#include <glm/vec3.hpp>

#include "carry/PlayerController.h"
#include "platform/CharacterMover.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace suds::test {

// The collider of a character's body.
struct BodyShape {
  ColliderShape shape = ColliderShape::Sphere;
  float radius = 0.3f;         // world units
  glm::vec3 center{0.0f};      // local to the object
};

inline constexpr BodyShape kBallBody{ColliderShape::Sphere, 0.3f, {0, 0, 0}};     // a carrier at a machine
inline constexpr BodyShape kWalkerBody{ColliderShape::Capsule, 0.4f, {0, 1, 0}};  // the player walking
inline constexpr BodyShape kCustomerBody{ColliderShape::Capsule, 0.3f, {0, 1, 0}};  // customers, donors
inline constexpr BodyShape kPorterBody{ColliderShape::Capsule, 0.5f, {0, 0, 0}};  // porters in staff tests
inline constexpr BodyShape kBoxBody{ColliderShape::Box, 0.5f, {0, 0, 0}};         // a collider's own defaults

// Gives `o` a body collider of `shape`.
inline Collider* AddBody(GameObject* o, const BodyShape& shape = kBallBody) {
  Collider* body = o->AddComponent<Collider>();
  body->isBody = true;
  body->shape = shape.shape;
  body->radius = shape.radius;
  body->center = shape.center;
  return body;
}

// A new object `name` with `tag` (none when empty), standing at `at`, with a body.
inline GameObject* MakeBody(World& world, const std::string& name, const std::string& tag, glm::vec3 at,
                            const BodyShape& shape = kBallBody) {
  GameObject* o = world.CreateObject(name);
  if (!tag.empty()) o->SetTag(tag);
  o->transform().localPosition = at;
  AddBody(o, shape);
  return o;
}

// A carrier of class R on a new body, its pile standing on a "Hands" child.
template <class R>
R* MakeCarrier(World& world, const std::string& name, const std::string& tag, glm::vec3 at,
               const BodyShape& shape = kBallBody) {
  GameObject* o = MakeBody(world, name, tag, at, shape);
  GameObject* hands = world.CreateObject("Hands", o);
  R* carrier = o->AddComponent<R>();
  carrier->_CothesRoot = hands;
  return carrier;
}

// The player as the shop has it: a walker's capsule, a mover, and its pile on a "Hands" child.
inline PlayerController* MakeWalkingPlayer(World& world, glm::vec3 at) {
  GameObject* o = MakeBody(world, "Player", "Player", at, kWalkerBody);
  o->AddComponent<CharacterMover>();
  PlayerController* p = o->AddComponent<PlayerController>();
  p->_CothesRoot = world.CreateObject("Hands", o);
  return p;
}

}  // namespace suds::test
