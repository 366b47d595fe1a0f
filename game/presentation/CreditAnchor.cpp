/*
 * Keeps this object at the world point that shows at the HUD's money coin, so it moves along with
 * the camera. Each late update rebuilds the shot with CameraLens and turns the coin's pixel into a
 * point kDepth in front of it.
 */
#include "presentation/CreditAnchor.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "presentation/HudLayout.h"

namespace suds {

void CreditAnchor::LateUpdate() {
  if (!_searched) {
    // Set before the search, so the tag is looked up once even when no camera is found.
    _searched = true;
    // Unseen, the notes' flight (fixed in time) ends where nobody looks: the anchor stays put.
    if (!GameSettings::Instance().Unseen) _camera = world().FindWithTag("MainCamera");
  }
  const GameObject* camera = _camera.Get();
  if (!camera) return;
  const Input& input = world().input();
  const int width = std::max(input.screenWidth(), 1), height = std::max(input.screenHeight(), 1);
  const CameraShot shot = CameraLens::Frame(camera->transform().position(), camera->transform().rotation(),
                                            static_cast<float>(width) / static_cast<float>(height),
                                            CameraLens::Floors(world()));
  transform().SetPosition(CameraLens::ScreenToWorld(shot, HudLayout::MoneyCoin(width, height), width, height, kDepth));
}

}  // namespace suds
