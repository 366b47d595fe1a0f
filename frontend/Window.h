#pragma once
// Window: the SDL2 window with its OpenGL 3.3 core context and Dear ImGui set up on it. Read
// this first among the frontend files; FrameRenderer.h draws into it, FrontendMain.h runs it.
//
// Offscreen (screenshots, tests, benchmarks) uses SDL's "offscreen" video driver: a real GL
// context through EGL with no display, llvmpipe being enough. Open() fails (null, logged) when
// no window or context can be made; the caller decides what to do without one.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "frontend/ImGuiRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace suds {

struct WindowOptions {
  std::string title = "Suds Shop";
  int width = 1280, height = 720;  // [Limits: 64..8192]; clamped
  bool offscreen = false;          // SDL_VIDEODRIVER=offscreen, hidden window
  bool fullscreen = false;
  bool audio = true;               // initialise SDL's audio subsystem as well
};

class Window {
 public:
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return _window; }
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;
  bool audioReady() const { return _audio; }
  // HUD scale: 1 on a screen 720 pixels on its short side. [Limits: 0.75..3]
  float uiScale() const;

  void SetFullscreen(bool on);
  // Hands the event to ImGui; true when ImGui wants the pointer now.
  bool ProcessUiEvent(const SDL_Event& e);
  // Starts an ImGui frame (rebuilding the font when the scale changed).
  void BeginUiFrame();
  // Renders the ImGui frame; returns its draw calls (ImGuiRenderer.h).
  int EndUiFrame();
  void Swap();

 private:
  Window() = default;
  void BuildFont(float scale);

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _audio = false;
  bool _uiReady = false;
  ImGuiRenderer _ui;
  bool _finishEachFrame = false;  // the offscreen driver: a swap presents nothing and waits for nothing
  float _fontScale = 0;
};

}  // namespace suds
