#pragma once
// LookAtCamera: keeps a world-space label or sign turned the way the main camera looks, so its
// face is always toward the viewer whatever the camera's position. No fields; placed on bubbles,
// progress rings and price labels. The main camera is the object tagged "MainCamera".
//
// After every frame's updates, with R the camera's rotation, the object looks at its own position
// plus R applied to the forward axis, with R applied to the up axis as its up: its world rotation
// becomes R. Without a camera, or in a game nothing draws (GameSettings::Unseen), it keeps its rotation.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class LookAtCamera : public Component {
  SUDS_COMPONENT(LookAtCamera)
 public:
  static constexpr const char* kCameraTag = "MainCamera";

  // After the camera's own follow step, so a label never lags a frame behind it.
  int ExecutionOrder() const override { return 100; }
  void Start() override {}
  void LateUpdate() override;

 private:
  Ref<GameObject> _camera;
  bool _searched = false;  // one search per label: a level without a camera costs nothing per frame
  // The camera rotation last turned to and this label's transform revision just after: while
  // both hold, the label already has the rotation it would be given.
  glm::quat _turnedTo{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t _turnedAt = 0;  // revision plus one; 0: not yet turned
};

}  // namespace suds
