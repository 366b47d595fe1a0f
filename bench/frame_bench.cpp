// Frame time of the window on the busiest shop we can put together: the shipped level after a
// few seconds of play, crowded as a late game is (40 walking customers with bubbles, 300 items
// in stacks on the counters' and machines' spots, 400 notes of money in piles), rendered
// offscreen at 1280x720 (SDL's offscreen driver; llvmpipe when no GPU is present).
// BM_PlayedFrame is the real game instead: the late shop (bench/LateShop.h: every machine and
// upgrade bought) played by the autoplay player for two game minutes, then a game tick before
// each frame, as the window runs it; only the picture is timed. Its crowd and labels are the
// game's own, and the camera follows the player.
//
//   build/rel/bench/frame_bench --benchmark_filter='BM_Frame/|BM_PlayedFrame'
//
// Reports per frame: median_ms (the 60 FPS target is 16.7 ms) and draws (the target is <= 40),
// counted as the renderer's instanced batches plus ImGui's draw commands. A frame here is the
// whole picture (scene, world labels, HUD) finished with glFinish, without the game's tick.
// On a shared machine the wall time follows the load; two CPU figures do not as much:
// main_cpu_ms, the drawing thread's own (the frame's work and the driver's vertex stage, which
// runs on it), and all_cpu_ms, the whole process's (the rasteriser's threads too). At a load
// near the core count the rasteriser's threads spend most of a frame waiting for a core, so
// the wall time says more about the machine than the frame: busiest_other_ms is the CPU time of
// the busiest other thread in a frame, and idle_ms = main_cpu_ms + busiest_other_ms estimates
// the frame on an idle machine (the drawing thread's work, then the longest rasteriser share
// after it; an upper bound, as the shadow map's pixels are filled while the scene's vertices are
// still being worked). ui_triangles is what ImGui drew (the world labels and the HUD);
// SUDS_FRAME_PNG=FILE keeps the last frame.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <imgui.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "Autoplay.h"
#include "LateShop.h"
#include "shop/Game.h"
#include "frontend/FrameRenderer.h"
#include "frontend/FrontendMain.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Shape.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// CPU time of `clock`, in ms (see the header comment for the two used).
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Ms(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A stand-in customer: a capsule with a head, walking, with a demand bubble over it.
void AddCustomer(World& world, glm::vec3 at, int i) {
  GameObject* c = world.CreateObject("BenchCustomer");
  c->transform().localPosition = at;
  auto* body = c->AddComponent<Shape>();
  body->kind = ShapeKind::Capsule;
  body->size = {0.7f, 1.4f, 0.7f};
  body->center = {0, 0.7f, 0};
  body->color = {0.3f + 0.1f * static_cast<float>(i % 5), 0.5f, 0.6f, 1};
  GameObject* head = world.CreateObject("Head", c);
  head->transform().localPosition = {0, 1.6f, 0};
  auto* h = head->AddComponent<Shape>();
  h->kind = ShapeKind::Sphere;
  h->size = glm::vec3(0.4f);
  h->color = {0.95f, 0.84f, 0.72f, 1};
  c->AddComponent<Animator>()->SetBool("Walk", true);
  GameObject* bubble = world.CreateObject("Bubble", c);
  bubble->transform().localPosition = {0, 2.3f, 0};
  bubble->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  auto* icon = bubble->AddComponent<Image>();
  icon->SetSprite(i % 2 ? "UI/DemandIcon/CleanClothes" : "UI/DemandIcon/IroningClothes");
  icon->SetColor({0.2f, 0.5f, 0.8f, 1});
  bubble->AddComponent<Text>()->SetText(std::to_string(i % 4) + "/4");
}

void Crowd(Game& game) {
  World& world = game.world();
  Resources& res = game.resources();
  for (int i = 0; i < 40; ++i)
    AddCustomer(world, {-8.0f + static_cast<float>(i % 10) * 1.7f, 0, 1.0f + static_cast<float>(i / 10) * 1.6f}, i);
  const Prefab* item = res.LoadPrefab("Prefab/CarryItem/Clothes");
  const Prefab* money = res.LoadPrefab("Prefab/Money");
  for (int i = 0; i < 300 && item; ++i)
    if (GameObject* o = res.Instantiate(world, *item, nullptr))
      o->transform().localPosition = {-6.0f + static_cast<float>(i / 20) * 0.8f, 0.15f * static_cast<float>(i % 20), -6.0f};
  for (int i = 0; i < 400 && money; ++i)
    if (GameObject* o = res.Instantiate(world, *money, nullptr))
      o->transform().localPosition = {2.0f + static_cast<float>(i % 8) * 0.35f, 0.06f * static_cast<float>(i / 40),
                                      -4.0f + static_cast<float>((i / 8) % 5) * 0.2f};
}

// The crowded shop with its window and renderer, ready to draw.
struct CrowdedShop {
  fs::path dataDir = fs::temp_directory_path() / ("suds_frame_bench_" + std::to_string(::getpid()));
  std::unique_ptr<Game> game;
  std::unique_ptr<Window> window;
  FrameRenderer renderer;
  PlayerSettings settings;

  // False when there is no offscreen context or the shop does not start.
  bool Open() {
    fs::create_directories(dataDir);
    GameOptions options;
    options.dataDir = dataDir;
    game = std::make_unique<Game>(options);
    WindowOptions wo;
    wo.offscreen = true;
    wo.audio = false;
    window = Window::Open(wo);
    if (!window || !game->Start()) return false;
    game->RunSeconds(2);
    Crowd(*game);
    game->Tick();
    renderer.Init(ModelFolder(*game));
    return true;
  }
  ~CrowdedShop() {
    if (game) game->Shutdown();
    game.reset();
    window.reset();
    fs::remove_all(dataDir);
  }
};

// Resident memory of this process.
double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU time of every thread of this process, in ms, by thread id (the scheduler's own account,
// /proc/self/task/*/schedstat); empty where the kernel keeps none.
std::map<int, double> ThreadCpuMs() {
  std::map<int, double> out;
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
    FILE* f = std::fopen((task.path() / "schedstat").c_str(), "r");
    if (!f) continue;
    double ns = 0;
    if (std::fscanf(f, "%lf", &ns) == 1) out[std::atoi(task.path().filename().c_str())] = ns / 1e6;
    std::fclose(f);
  }
  return out;
}

// The busiest thread's share of a frame, the drawing thread left out: on a loaded machine the
// rasteriser's threads wait for cores, and this is what one of them worked.
double BusiestOtherMs(const std::map<int, double>& before, const std::map<int, double>& after) {
  const int self = static_cast<int>(::gettid());
  double most = 0;
  for (const auto& [id, ms] : after)
    if (id != self)
      if (auto it = before.find(id); it != before.end()) most = std::max(most, ms - it->second);
  return most;
}

// Times each frame (the picture, finished with glFinish; `beforeFrame` runs untimed before it)
// and reports the figures the header lists.
template <class BeforeFrame>
void TimeFrames(benchmark::State& state, Window& window, World& world, FrameRenderer& renderer,
                PlayerSettings& settings, BeforeFrame beforeFrame) {
  FrameStats stats;
  std::vector<double> ms, cpu, all, other, idle;
  const char* picture = std::getenv("SUDS_FRAME_PNG");
  for (auto _ : state) {
    beforeFrame();
    const std::map<int, double> threads = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    stats = renderer.Render(window, world, settings);
    glFinish();
    cpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - c0);
    all.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    other.push_back(BusiestOtherMs(threads, ThreadCpuMs()));
    idle.push_back(cpu.back() + other.back());
    if (picture && static_cast<benchmark::IterationCount>(ms.size()) == state.max_iterations) {
      const glm::ivec2 size = window.drawableSize();
      WritePng(ReadFramebuffer(size.x, size.y), picture);
    }
    window.Swap();
  }
  state.counters["median_ms"] = Median(ms);
  state.counters["main_cpu_ms"] = Median(cpu);
  state.counters["all_cpu_ms"] = Median(all);
  state.counters["busiest_other_ms"] = Median(other);
  state.counters["idle_ms"] = Median(idle);
  state.counters["draws"] = stats.draws();
  state.counters["scene_draws"] = stats.sceneDraws;
  state.counters["instances"] = stats.instances;
  if (const ImDrawData* ui = ImGui::GetDrawData()) state.counters["ui_triangles"] = ui->TotalIdxCount / 3;
}

void BM_Frame(benchmark::State& state) {
  CrowdedShop shop;
  if (!shop.Open()) {
    state.SkipWithError("no offscreen context, or the shop did not start");
    return;
  }
  TimeFrames(state, *shop.window, shop.game->world(), shop.renderer, shop.settings, [] {});
}
BENCHMARK(BM_Frame)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_PlayedFrame(benchmark::State& state) {
  Log::SetMinLevel(LogLevel::Error);
  const fs::path dataDir = fs::temp_directory_path() / ("suds_played_frame_bench_" + std::to_string(::getpid()));
  fs::remove_all(dataDir);
  if (!bench::WriteLateSave(dataDir)) {
    state.SkipWithError("the shop did not start");
    return;
  }
  {
    Game game(bench::LateShopOptions(dataDir));
    WindowOptions wo;
    wo.offscreen = true;
    wo.audio = false;
    wo.contentDir = game.resources().contentDir();
    std::unique_ptr<Window> window = Window::Open(wo);
    if (!window || !game.Start()) {
      state.SkipWithError("no offscreen context, or the late shop did not start");
    } else {
      Autoplay bot(game);
      bot.RunSeconds(120);  // customers come in, machines fill, stacks grow
      FrameRenderer renderer;
      renderer.Init(ModelFolder(game));
      PlayerSettings settings;
      TimeFrames(state, *window, game.world(), renderer, settings, [&bot] { bot.Step(); });
      game.Shutdown();
    }
  }
  fs::remove_all(dataDir);
}
BENCHMARK(BM_PlayedFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// Window memory: the crowded shop played and drawn as the window does it (a game tick, the
// picture, the swap) for 60 s of wall time. Reports the resident size after the first second
// (rss_start_mb) and at the end (rss_end_mb); flat and <= 150 MB is the target.
void BM_WindowMemory(benchmark::State& state) {
  CrowdedShop shop;
  if (!shop.Open()) {
    state.SkipWithError("no offscreen context, or the shop did not start");
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    double start = 0;
    int frames = 0;
    for (double seconds = 0; seconds < 60.0;
         seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), ++frames) {
      shop.game->Tick();
      shop.renderer.Render(*shop.window, shop.game->world(), shop.settings);
      shop.window->Swap();
      if (start == 0 && seconds >= 1.0) start = ResidentMb();
    }
    state.counters["rss_start_mb"] = start;
    state.counters["rss_end_mb"] = ResidentMb();
    state.counters["frames"] = frames;
  }
}
BENCHMARK(BM_WindowMemory)->Iterations(1)->Unit(benchmark::kSecond);

// Window start: opening the window while the models are read (as the windowed game does),
// building the renderer (shaders, every model, the shadow map) and drawing the first frame of
// the started shop, finished with glFinish, with no shader cache (as on a player's first start;
// Mesa's drivers read these at context creation). The target is <= 150 ms. On a loaded machine
// the wall time waits for cores; main_cpu_ms (the starting thread's own, the driver's compiles
// included) and all_cpu_ms (every thread's) follow it less. The median's parts, in wall time:
// open_ms (SDL, the window, the context, the HUD's program), init_ms (the renderer, with the
// wait for the models) and frame_ms (the first frame, where llvmpipe compiles what each
// program's draws need).
void BM_WindowStart(benchmark::State& state) {
  const fs::path dataDir = fs::temp_directory_path() / ("suds_start_bench_" + std::to_string(::getpid()));
  fs::create_directories(dataDir);
  {
    GameOptions options;
    options.dataDir = dataDir;
    Game game(options);
    if (!game.Start()) {
      state.SkipWithError("the shop did not start");
      fs::remove_all(dataDir);
      return;
    }
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    PlayerSettings settings;
    std::vector<double> ms, cpu, all;
    std::vector<std::array<double, 3>> parts;  // open, init, frame
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
      WindowOptions wo;
      wo.offscreen = true;
      wo.audio = false;
      wo.contentDir = game.resources().contentDir();
      std::future<ModelLibrary> models = ReadModels(wo.contentDir);
      std::unique_ptr<Window> window = Window::Open(wo);
      if (!window) {
        state.SkipWithError("no offscreen context");
        break;
      }
      const auto t1 = std::chrono::steady_clock::now();
      FrameRenderer renderer;
      renderer.Init(models.get());
      const auto t2 = std::chrono::steady_clock::now();
      renderer.Render(*window, game.world(), settings);
      glFinish();
      const auto t3 = std::chrono::steady_clock::now();
      ms.push_back(Ms(t0, t3));
      parts.push_back({Ms(t0, t1), Ms(t1, t2), Ms(t2, t3)});
      cpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - c0);
      all.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
    }
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    if (!ms.empty()) {  // the parts of the median start
      const auto median = std::find(ms.begin(), ms.end(), Median(ms)) - ms.begin();
      state.counters["open_ms"] = parts[static_cast<size_t>(median)][0];
      state.counters["init_ms"] = parts[static_cast<size_t>(median)][1];
      state.counters["frame_ms"] = parts[static_cast<size_t>(median)][2];
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["main_cpu_ms"] = Median(cpu);
    state.counters["all_cpu_ms"] = Median(all);
    game.Shutdown();
  }
  fs::remove_all(dataDir);
}
BENCHMARK(BM_WindowStart)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace suds

BENCHMARK_MAIN();
