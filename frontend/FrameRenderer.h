#pragma once
// FrameRenderer: one whole picture of the shop: the shapes (with motion and shadows), the world
// labels and the HUD. Read Window.h first; FrontendMain.h drives it once per frame.
#include <filesystem>

#include "frontend/Hud.h"
#include "frontend/Motion.h"
#include "frontend/ShapeRenderer.h"
#include "frontend/ShopWatch.h"
#include "frontend/WorldLabels.h"

namespace suds {

class Window;
class World;

struct FrameStats {
  int sceneDraws = 0;  // instanced shape batches and the shadow batch
  int uiDraws = 0;     // ImGui's draw commands
  int instances = 0;
  int draws() const { return sceneDraws + uiDraws; }
};

class FrameRenderer {
 public:
  // Needs the window's context current. [in] modelFolder: the shop's .glb models (empty:
  // plain solids). False (logged) when the shaders do not build.
  bool Init(const std::filesystem::path& modelFolder = {});
  // The same with the models already read (ReadModels in FrontendMain.h).
  bool Init(ModelLibrary models);
  // Draws the frame into the back buffer; the caller reads pixels and/or swaps.
  FrameStats Render(Window& window, World& world, PlayerSettings& settings);
  Hud& hud() { return _hud; }
  // What the last Render saw change in the shop (the window answers with sound and vibration).
  const std::vector<ShopEvent>& events() const { return _watch.events(); }
  const MotionMap& motion() const { return _motion; }

 private:
  ShopWatch _watch;
  ShapeRenderer _shapes;
  MotionMap _motion;
  WorldLabels _labels;
  Hud _hud;
};

}  // namespace suds
