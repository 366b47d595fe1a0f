#pragma once
// CreditAnchor: keeps the point collected money flies to (GameMgr's CanvasCreditRoot) in the
// world, just in front of the camera, where the screen shows the money counter's coin. A note
// sent there (MoneyPile, OnlineMachine) ends its flight inside the counter on any screen, while
// the camera follows the player. Read presentation/HudLayout.h (where the coin sits) and
// presentation/CameraLens.h (how the camera's pose becomes the picture) first.
//
// No fields. After every frame's updates, once the camera has moved, the object's world position
// becomes the point kDepth world units in front of the main camera (tagged "MainCamera") that
// shows at the coin's pixel for the input's screen size. Without a camera, or in a game nothing
// draws (GameSettings::Unseen), it stays where it is.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "presentation/CameraLens.h"

namespace suds {

class CreditAnchor : public Component {
  SUDS_COMPONENT(CreditAnchor)
 public:
  static constexpr float kDepth = 4.0f;  // world units: near enough that a note shrinks to the coin's size

  // After the camera's follow step, so a note never aims where the counter was a frame ago.
  int ExecutionOrder() const override { return 100; }
  void LateUpdate() override;

 private:
  Ref<GameObject> _camera;
  bool _searched = false;
};

}  // namespace suds
