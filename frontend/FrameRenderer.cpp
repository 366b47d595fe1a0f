/*
 * Turns the world's current state into one picture. The changes ShopWatch finds are looked up once
 * per Render and shared by the motion and the labels, so both answer the same events. The 3D scene
 * is drawn before the UI frame, which puts labels and HUD on top of it.
 */
#include "frontend/FrameRenderer.h"

#include <GL/gl.h>

#include <utility>

#include "frontend/Icons.h"
#include "frontend/SceneCamera.h"
#include "frontend/Window.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace suds {

bool FrameRenderer::Init(const std::filesystem::path& modelFolder) { return _shapes.Init(modelFolder); }
bool FrameRenderer::Init(ModelLibrary models) { return _shapes.Init(std::move(models)); }

FrameStats FrameRenderer::Render(Window& window, World& world, PlayerSettings& settings) {
  const glm::ivec2 size = window.drawableSize();
  glViewport(0, 0, size.x, size.y);
  glClearColor(0.16f, 0.20f, 0.24f, 1.0f);  // beyond the shop's walls
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const SceneCamera camera = SceneCamera::FromWorld(world, size.x, size.y);
  const std::vector<ShopEvent>& events = _watch.Look(world);
  _motion.Collect(world, events);
  // Comes after the motion's Collect, because the shapes are gathered with the motion of this same
  // frame.
  _shapes.Collect(world, _motion, camera);
  FrameStats stats;
  stats.sceneDraws = _shapes.Draw(camera);
  stats.instances = _shapes.instanceCount();

  SetIconSource(&Resources::Of(world));  // before the frame: the font atlas packs its icons
  window.BeginUiFrame();
  _labels.Draw(world, camera, window.uiScale(), events);
  _hud.Draw(world, settings, window.uiScale());
  stats.uiDraws = window.EndUiFrame();
  return stats;
}

}  // namespace suds
