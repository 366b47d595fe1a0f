#include "frontend/FrontendMain.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "frontend/MusicLoop.h"
#include "frontend/PointerFeed.h"
#include "frontend/SceneCamera.h"
#include "frontend/SdlAudioDevice.h"
#include "frontend/WebBridge.h"
#include "platform/AudioDevice.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace suds {

namespace {

// Applies what the player changed in the settings panel since the last frame.
class SettingsApplier {
 public:
  void Apply(const PlayerSettings& s, Window& window, World& world, SdlAudioDevice* audio, MusicLoop& music) {
    if (!_applied || s.sound != _last.sound) world.Singleton<AudioOutput>().SetMuted(!s.sound);
    if (audio && (!_applied || s.volume != _last.volume)) {
      audio->SetMasterVolume(s.volume);
      music.SetVolume(s.volume);
    }
    if (audio && (!_applied || s.music != _last.music)) music.SetPlaying(s.music);
    if (_applied && s.fullscreen != _last.fullscreen) window.SetFullscreen(s.fullscreen);
    _last = s;
    _applied = true;
  }

 private:
  PlayerSettings _last;
  bool _applied = false;
};

// The player turns away: focus lost, minimised, or the app sent to the background (phones).
bool LeavesThePlayer(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_TERMINATING) return true;
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

}  // namespace

std::filesystem::path ModelFolder(Game& game) { return game.resources().contentDir() / "models"; }

std::shared_ptr<SdlAudioDevice> AttachAudio(Game& game) {
  Resources* res = &game.resources();
  auto device = SdlAudioDevice::Open([res](const AudioClip& clip) -> std::filesystem::path {
    if (const AudioClipResource* r = res->LoadClip(clip.path); r && !r->file.empty()) return r->file;
    return {};
  });
  if (device) game.world().Singleton<AudioOutput>().SetDevice(device);
  return device;
}

// Everything one played window keeps between frames. The web build hands Frame() to the browser,
// which calls it once per display refresh, so nothing of it may live on RunWindow's stack there.
class WindowLoop {
 public:
  WindowLoop(Game& game, std::unique_ptr<Window> window) : _game(game), _window(std::move(window)) {
    if (!_renderer.Init(ModelFolder(game))) Log::Warn("the shop's shapes cannot be drawn on this driver");
    _audio = _window->audioReady() ? AttachAudio(game) : nullptr;
#ifdef __EMSCRIPTEN__
    _renderer.hud().SetSaveTools(&DrawWebSaveTools);
#endif
  }
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  PlayerSettings& settings() { return _settings; }

  // One frame: events, the world's tick, the picture. False once the window was closed.
  bool Frame() {
    World& world = _game.world();
    const bool wasPaused = _renderer.hud().paused();
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (LeavesThePlayer(e)) FlushGameSaveData();  // the last save is on disk before we may be ended
      // A hidden window (a phone's app switch, a browser tab left) stops the game at the pause card.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN) _renderer.hud().Pause(world);
      const bool uiWants = _window->ProcessUiEvent(e);
      _pointer.OnEvent(e, _window->windowSize(), _window->drawableSize(), uiWants);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = std::clamp(static_cast<float>(now - _last) / static_cast<float>(SDL_GetPerformanceFrequency()),
                                0.0f, kMaxFrameSeconds);
    _last = now;
    _pointer.Feed(world.input(), _window->drawableSize());
    world.MakeCurrent();
    world.Tick(dt);
    _renderer.Render(*_window, world, _settings);
    // Paused (by the player or by a hidden window): the last save is on disk.
    if (_renderer.hud().paused() && !wasPaused) FlushGameSaveData();
    _applier.Apply(_settings, *_window, world, _audio.get(), _music);
    _window->Swap();
    return running;
  }

  void Close() {
    World& world = _game.world();
    _renderer.hud().Resume(world);
    // Sounds stop with the device, before the game's objects go.
    world.Singleton<AudioOutput>().SetDevice(nullptr);
  }

 private:
  Game& _game;
  std::unique_ptr<Window> _window;
  FrameRenderer _renderer;
  std::shared_ptr<SdlAudioDevice> _audio;
  MusicLoop _music;  // after the device it plays on: it stops before the device closes
  PlayerSettings _settings;
  SettingsApplier _applier;
  PointerFeed _pointer;
  Uint64 _last = SDL_GetPerformanceCounter();
};

int RunWindow(Game& game, const WindowOptions& options) {
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) return 1;
#ifdef __EMSCRIPTEN__
  // The page lives until its tab closes: the loop is never deleted, and this call never returns.
  auto* loop = new WindowLoop(game, std::move(window));
  loop->settings().fullscreen = options.fullscreen;
  emscripten_set_main_loop_arg([](void* l) { static_cast<WindowLoop*>(l)->Frame(); }, loop, 0, 1);
  return 0;
#else
  WindowLoop loop(game, std::move(window));
  loop.settings().fullscreen = options.fullscreen;
  while (loop.Frame()) {
  }
  loop.Close();
  return 0;
#endif
}

Picture RenderScreenshot(Game& game, const ScreenshotOptions& options, FrameStats* stats) {
  WindowOptions wo;
  wo.offscreen = true;
  wo.audio = false;
  wo.width = options.width;
  wo.height = options.height;
  std::unique_ptr<Window> window = Window::Open(wo);
  if (!window) return {};
  FrameRenderer renderer;
  if (!renderer.Init(ModelFolder(game))) Log::Warn("the shop's shapes cannot be drawn on this driver");
  World& world = game.world();
  const glm::ivec2 size = window->drawableSize();
  world.input().SetScreenSize(size.x, size.y);
  const long frames = std::lround(std::max(0.0f, options.seconds) / Game::kFrameSeconds);
  for (long i = 0; i < frames; ++i) game.Tick();
  if (options.overview) PlaceOverviewCamera(world, size.x, size.y);
  PlayerSettings settings;
  // ImGui sizes auto-fitting windows over its first frames; the third one is settled.
  FrameStats last;
  for (int i = 0; i < 3; ++i) last = renderer.Render(*window, world, settings);
  Picture picture = ReadFramebuffer(size.x, size.y);
  window->Swap();
  if (stats) *stats = last;
  if (!options.file.empty()) WritePng(picture, options.file);
  return picture;
}

}  // namespace suds
