// The headless game's speed: game seconds per wall second over a whole run of the shipped shop,
// with the autoplay player (20 and 120 game minutes) and without it (nobody touches the game).
//
//   build/rel/bench/headless_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// Reports x_real_time (game seconds per wall second). Each run is a fresh game in a scratch data
// folder with saves written off the frame and nothing drawn, as `suds --headless` runs it; start-up
// is included.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "Autoplay.h"
#include "platform/Log.h"
#include "shop/Game.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

void RunShop(benchmark::State& state, bool player) {
  const double minutes = static_cast<double>(state.range(0));
  Log::SetMinLevel(LogLevel::Error);
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    const fs::path dataDir = fs::temp_directory_path() / ("suds_headless_bench_" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    const auto t0 = std::chrono::steady_clock::now();
    {
      GameOptions options;
      options.dataDir = dataDir;
      options.savesOffTheFrame = true;
      options.unseen = true;
      Game game(options);
      if (!game.Start()) {
        state.SkipWithError("the shop did not start");
        return;
      }
      std::optional<Autoplay> bot;
      if (player) bot.emplace(game);
      if (bot) bot->RunSeconds(minutes * 60);
      else game.RunSeconds(static_cast<float>(minutes * 60));
      game.Shutdown();
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += minutes * 60;
    fs::remove_all(dataDir);
  }
  state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}

void BM_HeadlessAutoplay(benchmark::State& state) { RunShop(state, true); }
void BM_HeadlessUntouched(benchmark::State& state) { RunShop(state, false); }
BENCHMARK(BM_HeadlessAutoplay)->Arg(20)->Arg(120)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_HeadlessUntouched)->Arg(20)->Arg(120)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace suds

BENCHMARK_MAIN();
