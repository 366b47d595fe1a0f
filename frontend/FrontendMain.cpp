#include "frontend/FrontendMain.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "core/GameSettings.h"
#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "frontend/Haptics.h"
#include "frontend/MusicLoop.h"
#include "frontend/PointerFeed.h"
#include "frontend/SceneCamera.h"
#include "frontend/SdlAudioDevice.h"
#include "frontend/SettingsFile.h"
#include "frontend/ShopAnswers.h"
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

// Plays `clip` once on the window's own source of the world's audio output (silent without a
// device; the device applies the mute switch and the volume).
void PlayWindowClip(World& world, AudioSourceId source, const char* clip) {
  AudioOutput& out = world.Singleton<AudioOutput>();
  AudioDevice* device = out.device();
  if (!device) return;
  AudioClipPtr found = out.FindClip(clip);
  if (!found) return;
  AudioPlayRequest request;
  request.source = source;
  request.sourceName = "Window";
  request.clip = std::move(found);
  request.oneShot = true;
  request.time = world.time().time;
  device->Play(request);
}

// The player turns away: focus lost, minimised, or the app sent to the background (phones).
bool LeavesThePlayer(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_TERMINATING) return true;
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

}  // namespace

std::filesystem::path ModelFolder(Game& game) { return game.resources().contentDir() / "models"; }

std::future<ModelLibrary> ReadModels(const std::filesystem::path& contentDir) {
#ifdef __EMSCRIPTEN__
  constexpr std::launch kWhen = std::launch::deferred;
#else
  constexpr std::launch kWhen = std::launch::async;
#endif
  return std::async(kWhen, [folder = contentDir / "models"] {
    ModelLibrary models;
    models.LoadFolder(folder);
    return models;
  });
}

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
  WindowLoop(Game& game, std::unique_ptr<Window> window, ModelLibrary models)
      : _game(game), _window(std::move(window)) {
    if (!_renderer.Init(std::move(models))) Log::Warn("the shop's shapes cannot be drawn on this driver");
    _audio = _window->audioReady() ? AttachAudio(game) : nullptr;
#ifdef __EMSCRIPTEN__
    _renderer.hud().SetSaveTools(&DrawWebSaveTools);
#endif
    World& world = game.world();
    _settingsFile = world.Singleton<GameSettings>().ResolvedDataFolder() / kSettingsFileName;
    _settings.canVibrate = _haptics.available();
    _settings = ReadPlayerSettings(_settingsFile, _settings);
    _kept = _settings;
    _windowSource = world.Singleton<AudioOutput>().NextSourceId();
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
      if (LeavesThePlayer(e)) {  // the last save and the settings are on disk before we may be ended
        FlushGameSaveData();
        KeepSettings();
      }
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
    if (!_renderer.hud().paused() && wasPaused) KeepSettings();  // the settings card was closed
    _applier.Apply(_settings, *_window, world, _audio.get(), _music);
    _answers.Give(
        _renderer.events(), static_cast<double>(now) / static_cast<double>(SDL_GetPerformanceFrequency()),
        _settings.vibration && _settings.canVibrate, [this](int ms) { _haptics.Buzz(ms); },
        [this, &world](const char* clip) { PlayWindowClip(world, _windowSource, clip); });
    _window->Swap();
    return running;
  }

  void Close() {
    World& world = _game.world();
    KeepSettings();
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
  // Writes the kept settings when they changed since they were read or last written.
  void KeepSettings() {
    if (!KeptSettingsDiffer(_settings, _kept)) return;
    if (WritePlayerSettings(_settingsFile, _settings)) _kept = _settings;
  }

  Haptics _haptics;
  PlayerSettings _settings;
  PlayerSettings _kept;  // as the settings file holds them
  std::filesystem::path _settingsFile;
  ShopAnswers _answers;
  AudioSourceId _windowSource = 0;
  SettingsApplier _applier;
  PointerFeed _pointer;
  Uint64 _last = SDL_GetPerformanceCounter();
};

int RunWindow(Game& game, const WindowOptions& options) {
  WindowOptions withContent = options;
  withContent.contentDir = game.resources().contentDir();
  std::future<ModelLibrary> models = ReadModels(withContent.contentDir);
  return RunWindow(game, Window::Open(withContent), std::move(models));
}

int RunWindow(Game& game, std::unique_ptr<Window> window, std::future<ModelLibrary> models) {
  if (!window) return 1;
#ifdef __EMSCRIPTEN__
  // The page lives until its tab closes: the loop is never deleted, and this call never returns.
  const bool fullscreen = window->fullscreen();
  auto* loop = new WindowLoop(game, std::move(window), models.get());
  loop->settings().fullscreen = fullscreen;
  emscripten_set_main_loop_arg([](void* l) { static_cast<WindowLoop*>(l)->Frame(); }, loop, 0, 1);
  return 0;
#else
  const bool fullscreen = window->fullscreen();
  WindowLoop loop(game, std::move(window), models.get());
  loop.settings().fullscreen = fullscreen;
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
  wo.contentDir = game.resources().contentDir();
  std::future<ModelLibrary> models = ReadModels(wo.contentDir);
  std::unique_ptr<Window> window = Window::Open(wo);
  if (!window) return {};
  FrameRenderer renderer;
  if (!renderer.Init(models.get())) Log::Warn("the shop's shapes cannot be drawn on this driver");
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
