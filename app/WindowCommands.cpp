// Built only with the frontend: app/ globs its sources, and a build without the window has none.
#ifdef SUDS_HAS_FRONTEND
#include "WindowCommands.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>

#include "Autoplay.h"
#include "CommandLine.h"
#include "core/GameSettings.h"
#include "shop/Game.h"
#include "frontend/FrontendMain.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

namespace {

// "WxH" -> width and height. [Limits: 64..8192 each]
bool ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
    return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

int RunWindowed(const std::vector<std::string>& args) {
  GameOptions options;
  if (!ReadGameOptions(args, options)) return 2;
  WindowOptions window;
  window.fullscreen = Has(args, "--fullscreen");
  if (auto s = ValueOf(args, "--size"); s && !ParseSize(*s, window.width, window.height)) {
    std::fprintf(stderr, "suds: --size wants WIDTHxHEIGHT, not \"%s\"\n", s->c_str());
    return 2;
  }
  GameSettings where;
  where.ContentFolder = options.contentDir;
  window.contentDir = where.ResolvedContentFolder();
  Game game(options);
  // The content and the models load while SDL and the GL context start: none touches the
  // others' state.
  std::future<bool> started = std::async(std::launch::async, [&game] { return game.Start(); });
  std::future<ModelLibrary> models = ReadModels(window.contentDir);
  std::unique_ptr<Window> opened = Window::Open(window);
  if (!started.get()) {
    std::fputs(game.report().Text().c_str(), stderr);
    return 1;
  }
  game.world().MakeCurrent();
  const int rc = RunWindow(game, std::move(opened), std::move(models));
  game.Shutdown();
  return rc;
}

int RunScreenshot(const std::vector<std::string>& args) {
  const std::optional<std::string> file = ValueOf(args, "--screenshot");
  if (!file || file->empty()) {
    std::fputs("suds: --screenshot wants the PNG file to write\n", stderr);
    return 2;
  }
  GameOptions options;
  if (!ReadGameOptions(args, options)) return 2;
  ScreenshotOptions shot;
  double seconds = 0;
  if (!ReadGameTime(args, seconds)) return 2;
  shot.seconds = static_cast<float>(seconds);
  if (auto s = ValueOf(args, "--size"); s && !ParseSize(*s, shot.width, shot.height)) {
    std::fprintf(stderr, "suds: --size wants WIDTHxHEIGHT, not \"%s\"\n", s->c_str());
    return 2;
  }
  shot.overview = Has(args, "--overview");
  AutoplayScratch scratch;
  if (!scratch.Prepare(args, options)) return 1;
  Log::SetMinLevel(LogLevel::Warn);
  Game game(options);
  if (!game.Start()) {
    std::fputs(game.report().Text().c_str(), stderr);
    return 1;
  }
  // With --autoplay the player plays the game time first; the picture shows where it got to.
  if (Has(args, "--autoplay")) {
    Autoplay(game).RunSeconds(seconds);
    shot.seconds = 0;
  }
  const Picture picture = RenderScreenshot(game, shot);
  game.Shutdown();
  if (picture.width == 0) {
    std::fputs("suds: no offscreen OpenGL context (is Mesa's EGL installed?)\n", stderr);
    return 1;
  }
  if (!WritePng(picture, *file)) return 1;
  std::printf("%s: %dx%d after %.2f s of game time\n", file->c_str(), picture.width, picture.height, seconds);
  return 0;
}

}  // namespace suds
#endif  // SUDS_HAS_FRONTEND
