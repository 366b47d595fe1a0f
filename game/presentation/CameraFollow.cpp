/*
 * Places the camera behind and above its target each frame, and flies it to a shown place on
 * request. A follow step eases height and heading from the camera's present pose, then derives
 * position and rotation from them. It leaves both values in _currentHeight and _currentRotation,
 * which a flight reads to work out its end point.
 */
#include "presentation/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "shop/GameMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace suds {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

// Interpolates headings along the shorter arc.
float LerpAngle(float from, float to, float t) {
  // fmod keeps the sign of its dividend, so the result is first brought into 0 to 360 and then
  // into -180 to 180. From 170 to -170 the difference -340 becomes 20, and half way gives 180
  // rather than 0.
  float delta = std::fmod(to - from, 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return from + delta * Clamp01(t);
}

glm::quat YawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

}  // namespace

float CameraFollow::Heading(const glm::quat& rotation) {
  glm::vec3 along = rotation * kForward;
  // Looking straight down, the forward axis has no heading left: the up axis carries it then.
  if (along.x * along.x + along.z * along.z < 1e-8f) along = rotation * kUp;
  if (along.x * along.x + along.z * along.z < 1e-8f) return 0.0f;
  return glm::degrees(std::atan2(along.x, along.z));
}

void CameraFollow::DeclareFields(FieldList& fields) {
  fields("target", target);
  fields("distance", distance);
  fields("height", height);
  fields("heightDamping", heightDamping);
  fields("rotationDamping", rotationDamping);
}

void CameraFollow::Awake() {
  _currentHeight = transform().position().y;
  _currentRotation = YawRotation(Heading(transform().rotation()));
}

bool CameraFollow::Following() const {
  const GameMgr* mgr = GameMgr::Current();
  return !mgr || mgr->PlayerOperability;
}

void CameraFollow::LateUpdate() {
  const GameObject* followed = target.Get();
  if (!followed || !Following()) return;
  FollowStep(*followed, world().time().deltaTime);
}

void CameraFollow::FollowStep(const GameObject& followed, float t) {
  const Transform& goal = followed.transform();
  const glm::vec3 goalPos = goal.position();
  const float wantedHeading = Heading(goal.rotation());
  const float wantedHeight = goalPos.y + height;

  Transform& self = transform();
  const float heading = LerpAngle(Heading(self.rotation()), wantedHeading, rotationDamping * t);
  // Starts from the actual height, so the step carries on from wherever a flight left the camera.
  // With damping 4 and a 0.1 s frame, a camera at 4 wanting 8 goes to 5.6; from 0.25 s on, the
  // clamp lands it on 8.
  _currentHeight = Lerp(self.position().y, wantedHeight, heightDamping * t);
  _currentRotation = YawRotation(heading);

  // x and z are not damped: on the ground the camera keeps `distance` behind the target at once.
  glm::vec3 placed = goalPos - (_currentRotation * kForward) * distance;
  placed.y = _currentHeight;
  self.SetPosition(placed);
  // Sitting on the target leaves nothing to look along: keep the rotation then.
  const glm::vec3 look = goalPos - placed;
  if (glm::dot(look, look) > 1e-10f) self.SetRotation(Transform::LookRotation(look, kUp));
}

void CameraFollow::MoveToLookTarget(glm::vec3 movetarget, MoveCallBack callback) {
  _moveCallBack = std::move(callback);
  const glm::vec3 f = _currentRotation * kForward;
  // The height of movetarget is not used. At heading 0 and distance 6, a place at x 10, z 5 gives
  // x 10, z -1.
  _moveTargetPos = glm::vec3(movetarget.x - f.x * distance, _currentHeight, movetarget.z - f.z * distance);

  Tweener& tweens = world().tweens();
  tweens.Kill(_flight);
  // The callback travels with its own flight, so a replaced flight can never call the new one's.
  _flight = tweens.Move(
      gameObject(), _moveTargetPos, kFlightSeconds,
      [done = _moveCallBack] {
        if (done) done();
      },
      Ease::InOutQuad);
}

bool CameraFollow::IsFlying() const { return world().tweens().IsRunning(_flight); }

}  // namespace suds
