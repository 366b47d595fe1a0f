/*
 * Computes world values by walking up the parents, and turns world values back into local ones
 * when they are set. Position, rotation and lossy scale are cached against revision(), while
 * matrices and point conversions are worked out on each call. An assignment to a local value calls
 * Moved, which gives the transform and those under it a new revision; reading a revision clears
 * the unread marks, so the next move is passed down again.
 */
#include "platform/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace suds {

Transform* Transform::parent() const {
  GameObject* p = _owner->parent();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
  // Read from the right: scale, then rotate, then translate, the same order TransformPoint uses.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  // The added one keeps 0 free for "not computed": a new transform at revision 0 asks for 1, finds
  // 0 and computes.
  const uint64_t at = revision() + 1;
  if (_positionAt != at) {
    const Transform* p = parent();
    _position = p ? p->TransformPoint(localPosition) : localPosition.value();
    _positionAt = at;
  }
  return _position;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  const uint64_t at = revision() + 1;
  if (_rotationAt != at) {
    const Transform* p = parent();
    _rotation = p ? p->rotation() * localRotation : localRotation.value();
    _rotationAt = at;
  }
  return _rotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  // Undoes the parent's rotation on the left, so that rotation(), which multiplies parent by
  // local, gives world back.
  localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = glm::quat(glm::radians(degrees)); }

glm::vec3 Transform::lossyScale() const {
  const uint64_t at = revision() + 1;
  if (_scaleAt != at) {
    const Transform* p = parent();
    // Multiplied per axis with rotation ignored: a local scale of 2 under a parent scale of 3
    // reads 6.
    _scale = p ? p->lossyScale() * localScale : localScale.value();
    _scaleAt = at;
  }
  return _scale;
}

Transform::Pose Transform::WorldPose(const glm::vec3& local) const {
  constexpr int kMaxDepth = 32;
  const Transform* chain[kMaxDepth];  // this first, the root last
  int depth = 0;
  for (const Transform* t = this; t; t = t->parent()) {
    // A chain of more than 32 transforms falls back to the recursive methods, which have no depth
    // limit of their own.
    if (depth == kMaxDepth) return {TransformPoint(local), rotation(), lossyScale()};
    chain[depth++] = t;
  }
  // Rotation and scale start at the root, so their loop begins one below it; the point starts at
  // this transform and climbs. With three transforms the point visits 0, 1, 2 and the rotation
  // adds 1, then 0.
  Pose pose{local, chain[depth - 1]->localRotation, chain[depth - 1]->localScale};
  for (int i = 0; i < depth; ++i)
    pose.point = chain[i]->localRotation * (pose.point * chain[i]->localScale) + chain[i]->localPosition;
  // Rotation and scale compose from the root down, as rotation() and lossyScale() do.
  for (int i = depth - 2; i >= 0; --i) {
    pose.rotation = pose.rotation * chain[i]->localRotation;
    pose.scale = pose.scale * chain[i]->localScale;
  }
  return pose;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  glm::vec3 v = localRotation * (local * localScale) + localPosition;
  const Transform* p = parent();
  return p ? p->TransformPoint(v) : v;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  const Transform* p = parent();
  glm::vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  glm::vec3 v = glm::inverse(localRotation) * (inParent - localPosition);
  // An axis of zero scale cannot be undone and gives 0 rather than a division by zero; with scale
  // 2, a v.x of 6 gives 3.
  return {localScale.x != 0 ? v.x / localScale.x : 0.0f, localScale.y != 0 ? v.y / localScale.y : 0.0f,
          localScale.z != 0 ? v.z / localScale.z : 0.0f};
}

uint64_t Transform::revision() const {
  // Reading marks this one and its unread parents read; the ones under it keep their marks.
  _unread = false;
  // Parents must be marked read too: if one stayed unread, its next move would return early in
  // Moved and this transform would keep a stale revision. The walk can stop at the first read
  // parent, since those above it are read as well.
  for (const Transform* p = parent(); p && p->_unread; p = p->parent()) p->_unread = false;
  return _revision;
}

void Transform::Moved() {
  if (_unread) return;  // already moved since the last read, and so has everything under it
  _unread = true;
  ++_revision;
  // Every collider whose transform is unread is already stale: only this change needs telling.
  if (_colliders) Physics::Moved(_colliders);
  for (GameObject* child : _owner->children()) child->transform().Moved();
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  // Happens when up and forward are parallel, as for forward (0, 1, 0) with the default up; the x
  // axis then serves as right.
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: the object's right, up and forward axes in world space
  return glm::quat_cast(m);
}

}  // namespace suds
