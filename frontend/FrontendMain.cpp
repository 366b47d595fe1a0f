#include "frontend/FrontendMain.h"

#include <SDL.h>

#include <algorithm>

#include "shop/Game.h"
#include "frontend/PointerFeed.h"
#include "frontend/SdlAudioDevice.h"
#include "platform/AudioDevice.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace suds {

namespace {

// Applies what the player changed in the settings panel since the last frame.
class SettingsApplier {
 public:
  void Apply(const PlayerSettings& s, Window& window, World& world, SdlAudioDevice* audio) {
    if (!_applied || s.sound != _last.sound) world.Singleton<AudioOutput>().SetMuted(!s.sound);
    if (audio && (!_applied || s.volume != _last.volume)) audio->SetMasterVolume(s.volume);
    if (_applied && s.fullscreen != _last.fullscreen) window.SetFullscreen(s.fullscreen);
    _last = s;
    _applied = true;
  }

 private:
  PlayerSettings _last;
  bool _applied = false;
};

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

int RunWindow(Game& game, const WindowOptions& options) {
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) return 1;
  FrameRenderer renderer;
  if (!renderer.Init(ModelFolder(game))) Log::Warn("the shop's shapes cannot be drawn on this driver");
  std::shared_ptr<SdlAudioDevice> audio = window->audioReady() ? AttachAudio(game) : nullptr;
  World& world = game.world();
  PlayerSettings settings;
  settings.fullscreen = options.fullscreen;
  SettingsApplier applier;
  PointerFeed pointer;

  Uint64 last = SDL_GetPerformanceCounter();
  for (bool running = true; running;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      const bool uiWants = window->ProcessUiEvent(e);
      pointer.OnEvent(e, window->windowSize(), window->drawableSize(), uiWants);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = std::clamp(static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency()),
                                0.0f, kMaxFrameSeconds);
    last = now;
    pointer.Feed(world.input(), window->drawableSize());
    world.MakeCurrent();
    world.Tick(dt);
    renderer.Render(*window, world, settings);
    applier.Apply(settings, *window, world, audio.get());
    window->Swap();
  }
  renderer.hud().Resume(world);
  // Sounds stop with the device, before the game's objects go.
  world.Singleton<AudioOutput>().SetDevice(nullptr);
  return 0;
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
