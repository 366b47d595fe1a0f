#pragma once
// CameraFollow: the shop camera. It trails its target (the player) from behind and above after
// every frame, and flies to look at a shown place and back when the game manager asks
// (GameMgr::MoveCameraToMachine). Read LateUpdate (the follow step) and MoveToLookTarget (a flight)
// in CameraFollow.cpp; the show sequence itself lives in GameMgr.cpp.
//
// [SECTION] Placed fields: `target`, `distance` (6), `height` (8), `heightDamping` (4 per second),
// `rotationDamping` (0 per second: the camera keeps its heading).
//
// [SECTION] Following vs held: the follow step runs only while GameMgr's PlayerOperability is true
// (or no game manager is placed) and a target is set. A flight does not pause it by itself: the
// caller freezes the player first when the camera must stay where the flight leaves it.
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Tween.h"

namespace suds {

class CameraFollow : public Component {
  SUDS_COMPONENT(CameraFollow)
 public:
  // Called once when a flight ends.
  using MoveCallBack = std::function<void()>;
  static constexpr float kFlightSeconds = 1.5f;

  Ref<GameObject> target;
  float distance = 6;
  float height = 8;
  float heightDamping = 4;
  float rotationDamping = 0;

  void DeclareFields(FieldList& fields) override;
  void Awake() override;
  void LateUpdate() override;

  // Glides (kFlightSeconds) to where the camera looks at `movetarget` as it looks at the player,
  // keeping its rotation and height, then calls `callback` if it is set. A new flight replaces one
  // under way: the old one stops where it is and never calls back.
  void MoveToLookTarget(glm::vec3 movetarget, MoveCallBack callback);
  bool IsFlying() const;

  float CurrentHeight() const { return _currentHeight; }
  const glm::quat& CurrentRotation() const { return _currentRotation; }
  const glm::vec3& MoveTargetPos() const { return _moveTargetPos; }

  // Heading of `rotation` about the vertical axis, degrees in (-180, 180].
  static float Heading(const glm::quat& rotation);

 private:
  bool Following() const;
  void FollowStep(const GameObject& followed, float t);

  // Seeded from the placed pose, so a flight asked for before the first follow step keeps the
  // camera's height and heading instead of diving to the floor.
  float _currentHeight = 0;
  glm::quat _currentRotation{1, 0, 0, 0};
  glm::vec3 _moveTargetPos{0.0f};
  MoveCallBack _moveCallBack;
  TweenHandle _flight;
};

}  // namespace suds
