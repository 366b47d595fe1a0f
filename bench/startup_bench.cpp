// Start-up: a fresh process of the game to its first frame, headless and windowed, for a new
// game (an empty data folder) and for a returning player (the late-game save of
// bench/late_shop_save.bin). Windowed runs under SDL's offscreen driver with Mesa's shader cache
// disabled, so every shader compiles as on a first start.
//
//   build/rel/bench/startup_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Each iteration spawns a process (posix_spawn) and times it to its first line of output, so the
// time includes loading the program and its libraries. Headless, the process is the game's own
// command, `suds --headless --seconds 0.017` (one frame), whose line is its result after that
// frame. Windowed, it is this program again as a child, which builds the game, opens the window,
// builds the renderer and draws the first frame (finished with glFinish), then writes its line and
// leaves without closing the game. Targets: headless <= 50 ms, windowed <= 150 ms.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"
#include "shop/Game.h"
#ifdef SUDS_STARTUP_WINDOW
#include <GL/gl.h>

#include "frontend/FrameRenderer.h"
#include "frontend/FrontendMain.h"
#include "frontend/Window.h"
#endif

extern char** environ;

namespace suds {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "--startup-child";
constexpr const char* kOneFrame = "0.017";  // seconds: the headless command rounds it to one frame

// [SECTION] The child: one start to the first frame

bool FirstFrame(Game& game) {
#ifdef SUDS_STARTUP_WINDOW
  WindowOptions wo;
  wo.offscreen = true;
  wo.audio = false;
  std::unique_ptr<Window> window = Window::Open(wo);
  if (!window) return false;
  FrameRenderer renderer;
  if (!renderer.Init(ModelFolder(game))) return false;
  const glm::ivec2 size = window->drawableSize();
  game.world().input().SetScreenSize(size.x, size.y);
  game.Tick();
  PlayerSettings settings;
  renderer.Render(*window, game.world(), settings);
  glFinish();
  window->Swap();
  return true;
#else
  (void)game;
  return false;
#endif
}

int RunWindowedChild(const fs::path& dataDir) {
  Log::SetMinLevel(LogLevel::Error);
  GameOptions options;
  options.dataDir = dataDir;
  options.savesOffTheFrame = true;  // as the app runs
  Game game(options);
  if (!game.Start() || !FirstFrame(game)) return 1;
  static const char kLine[] = "first frame\n";
  if (::write(STDOUT_FILENO, kLine, sizeof kLine - 1) != static_cast<ssize_t>(sizeof kLine - 1)) return 1;
  std::_Exit(0);  // closing the game is not start-up
}

// [SECTION] The parent: spawn, wait for the first frame

// The command line of one start in `mode`.
std::vector<std::string> StartCommand(const std::string& mode, const fs::path& dataDir) {
  if (mode == "headless") return {SUDS_APP, "--headless", "--seconds", kOneFrame, "--data-dir", dataDir.string()};
  return {fs::read_symlink("/proc/self/exe").string(), kChildFlag, dataDir.string()};
}

// Reads until the end of the first line; false at the end of the output or an error first.
bool ReadFirstLine(int fd) {
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    if (std::memchr(buffer, '\n', static_cast<size_t>(n))) return true;
  }
}

// Milliseconds from the spawn to the child's first line of output (after its first frame);
// negative when the child failed.
double SpawnToFirstFrame(const std::string& mode, const fs::path& dataDir) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> command = StartCommand(mode, dataDir);
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  ::close(out[1]);
  posix_spawn_file_actions_destroy(&actions);
  const bool told = spawned == 0 && ReadFirstLine(out[0]);
  const auto t1 = std::chrono::steady_clock::now();
  ::close(out[0]);  // the rest of its output is not wanted
  int status = 0;
  if (spawned == 0) ::waitpid(pid, &status, 0);
  if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// A data folder as the start finds it: empty (a new game) or holding the late-game save.
void PrepareFolder(const fs::path& dir, bool returning) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (returning) fs::copy_file(SUDS_BENCH_DIR "/late_shop_save.bin", dir / "localData.txt");
}

void StartUp(benchmark::State& state, const std::string& mode) {
  const bool returning = state.range(0) == 1;
  const fs::path dir = fs::temp_directory_path() / ("suds_startup_bench_" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    PrepareFolder(dir, returning);
    state.ResumeTiming();
    const double ms = SpawnToFirstFrame(mode, dir);
    if (ms < 0) {
      state.SkipWithError(("the " + mode + " game did not reach its first frame").c_str());
      break;
    }
    state.SetIterationTime(ms / 1000);
  }
  fs::remove_all(dir);
  state.SetLabel(returning ? "late-game save" : "new game");
}

void BM_StartHeadless(benchmark::State& state) { StartUp(state, "headless"); }
BENCHMARK(BM_StartHeadless)->Arg(0)->Arg(1)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef SUDS_STARTUP_WINDOW
void BM_StartWindowed(benchmark::State& state) { StartUp(state, "windowed"); }
BENCHMARK(BM_StartWindowed)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace suds

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], suds::kChildFlag) == 0) return suds::RunWindowedChild(argv[2]);
  // Every windowed start compiles its shaders as a first start does.
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
