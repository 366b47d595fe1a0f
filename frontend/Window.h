#pragma once
// Window: the SDL2 window with its OpenGL 3.3 core context and Dear ImGui set up on it. Read
// this first among the frontend files; FrameRenderer.h draws into it, FrontendMain.h runs it.
//
// Offscreen (screenshots, tests, benchmarks) uses SDL's "offscreen" video driver: a real GL
// context through EGL with no display, llvmpipe being enough. Open() fails (null, logged) when
// no window or context can be made; the caller decides what to do without one.
//
// Start-up: Open() builds the first font atlas (text and icons) on a thread of its own while SDL,
// the context and the scene start; ImGui itself starts at the first UI frame, which takes that
// atlas (its allocations are counted on ImGui's context, so the two never overlap).
//
// Units: everything drawn (the scene, ImGui's display, the HUD's scale) is in the drawable's
// pixels, which on a HiDPI screen or a browser page are more than the window's points.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "frontend/Icons.h"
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
  // The game's content: its icons are packed into the first font atlas while the window opens
  // (empty: the first UI frame packs them).
  std::filesystem::path contentDir;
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
  bool fullscreen() const;
  // Hands the event to ImGui; true when ImGui wants the pointer now.
  bool ProcessUiEvent(const SDL_Event& e);
  // Starts an ImGui frame (rebuilding the font when the scale changed).
  void BeginUiFrame();
  // Renders the ImGui frame; returns its draw calls (ImGuiRenderer.h).
  int EndUiFrame();
  void Swap();

 private:
  Window() = default;
  void StartUi();
  void BuildFont(float scale);
  void SetStyle(float scale);
  void UseDrawablePixels() const;

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _audio = false;
  bool _uiReady = false;  // ImGui's context exists (from the first UI frame on)
  bool _iconsEnabled = false;
  std::vector<SDL_Event> _earlyEvents;  // heard before ImGui started
  // The first atlas, built on _fontBuild from Open() on; ImGui's context uses it as its own.
  struct FirstAtlas {
    float scale = 0;
    IconPack icons;
    bool built = false;
  };
  std::unique_ptr<ImFontAtlas> _atlas;
  FirstAtlas _firstAtlas;
  std::thread _fontBuild;
  ImGuiRenderer _ui;
  bool _finishEachFrame = false;  // the offscreen driver: a swap presents nothing and waits for nothing
  float _fontScale = 0;
};

}  // namespace suds
