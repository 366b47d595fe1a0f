#pragma once
// Transform: position, rotation and scale of a game object, local to its parent. World values are
// computed through the parents on request; setting a world value converts it to local.
//
// [SECTION] Change tracking. revision() changes whenever the world pose may have changed: an
// assignment to this transform's local values or to any parent's, or a new parent. A cache of a
// world value (a collider's world shape) keeps the revision it was computed at and stays good
// while the revision is unchanged. position(), rotation() and lossyScale() keep theirs the same
// way. Physics is told of each move of a transform with colliders on it or above it, so that a
// still collider costs nothing per step.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace suds {

class Collider;
class GameObject;
class Transform;

// A local value of a transform: reads as the glm value it holds; every assignment tells the
// transform it moved. Not copyable on its own: copy the value (glm::vec3 p = t.localPosition).
template <class T>
class LocalValue : public T {
 public:
  LocalValue(Transform* owner, const T& value) : T(value), _owner(owner) {}
  LocalValue(const LocalValue&) = delete;
  LocalValue& operator=(const LocalValue& v) { return *this = static_cast<const T&>(v); }
  LocalValue& operator=(const T& v);
  LocalValue& operator+=(const T& v);
  const T& value() const { return *this; }

 private:
  Transform* _owner;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  LocalValue<glm::vec3> localPosition{this, glm::vec3(0.0f)};
  LocalValue<glm::quat> localRotation{this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  LocalValue<glm::vec3> localScale{this, glm::vec3(1.0f)};

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  // The world point of `local`, the world rotation and the lossy scale, in one walk up the
  // parents (the same arithmetic as TransformPoint, rotation and lossyScale).
  struct Pose {
    glm::vec3 point;
    glm::quat rotation;
    glm::vec3 scale;
  };
  Pose WorldPose(const glm::vec3& local) const;

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  Transform* parent() const;
  GameObject* gameObject() const { return _owner; }

  // Rotation that looks along `forward` (need not be normalised) with `up` as up.
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

  // Changes whenever the world pose may have changed (see the top of this file).
  uint64_t revision() const;
  // The world pose may have changed: this transform and the ones under it get a new revision.
  // Assignments to the local values and re-parenting call it.
  void Moved();

 private:
  friend class Physics;
  GameObject* _owner;
  Collider* _colliders = nullptr;  // registered colliders on this object, linked by Physics
  mutable uint64_t _revision = 0;
  // Moved since revision() was last read. Kept so that, whenever it is set, it is set on every
  // transform under this one too: Moved() stops at the first one already unread.
  mutable bool _unread = true;
  // World values, each with the revision it was computed at plus one (0: not yet computed).
  mutable glm::vec3 _position{0.0f};
  mutable glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 _scale{1.0f};
  mutable uint64_t _positionAt = 0, _rotationAt = 0, _scaleAt = 0;
};

template <class T>
LocalValue<T>& LocalValue<T>::operator=(const T& v) {
  T::operator=(v);
  _owner->Moved();
  return *this;
}

template <class T>
LocalValue<T>& LocalValue<T>::operator+=(const T& v) {
  T::operator+=(v);
  _owner->Moved();
  return *this;
}

}  // namespace suds
