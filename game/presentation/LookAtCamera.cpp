#include "presentation/LookAtCamera.h"

#include "core/GameSettings.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace suds {

void LookAtCamera::LateUpdate() {
  if (!_searched) {
    _searched = true;
    // Unseen, a label's turn shows nowhere: no camera is looked for and the label keeps its rotation.
    if (!GameSettings::Instance().Unseen) _camera = world().FindWithTag(kCameraTag);
  }
  const GameObject* camera = _camera.Get();
  if (!camera) return;
  const glm::quat r = camera->transform().rotation();
  Transform& t = transform();
  if (_turnedAt == t.revision() + 1 && r == _turnedTo) return;
  t.SetRotation(Transform::LookRotation(r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0)));
  _turnedTo = r;
  _turnedAt = t.revision() + 1;
}

}  // namespace suds
