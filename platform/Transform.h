#pragma once
// Transform: position, rotation and scale of a game object, local to its parent. World values are
// computed through the parents on request; setting a world value converts it to local.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace suds {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : _owner(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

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

 private:
  GameObject* _owner;
};

}  // namespace suds
