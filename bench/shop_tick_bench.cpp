// One frame of the real game on the shipped shop in a late state: every machine bought, every
// upgrade and hire taken, the VIP counter open, then two game minutes played by the autoplay
// player so that customers queue and items lie on the stacks. Built from a save, as a returning
// player's game is.
//
//   build/rel/bench/shop_tick_bench
//
// Reports over 10,000 frames of Game::Tick (1/60 s each, the autoplay player steering):
// median_us, p99_us, p999_us, max_us, and allocs_per_frame (operator new calls inside the ticks,
// counted by bench/CountingAllocator.h). Saves go to the writer thread, as the app runs them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "Autoplay.h"
#include "CountingAllocator.h"
#include "platform/Log.h"
#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 10000;

GameOptions Options(const fs::path& dataDir) {
  GameOptions options;
  options.dataDir = dataDir;
  options.savesOffTheFrame = true;
  return options;
}

// Writes the late-game save into `dataDir`: everything the tables offer is bought.
bool WriteLateSave(const fs::path& dataDir) {
  Game game(Options(dataDir));
  if (!game.Start()) return false;
  GameMgr* mgr = GameMgr::Current();
  if (!mgr) return false;
  GameSaveData& save = SaveData();
  for (const MachineDataCell& m : mgr->Tables().Machines.dataArray)
    if (!save.ActiveMachineIds.Contains(m.Id)) save.ActiveMachineIds.Add(m.Id);
  for (const UpgradeDataCell& u : mgr->Tables().Upgrades.dataArray)
    if (!save.ActiveUpgradeIds.Contains(u.Id)) save.ActiveUpgradeIds.Add(u.Id);
  save.Money = 1000000;
  save.VIPAppear = true;
  game.Shutdown();  // the closing game writes the record
  return true;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
  return sorted[i];
}

void BM_ShopTick(benchmark::State& state) {
  Log::SetMinLevel(LogLevel::Error);
  const fs::path dataDir = fs::temp_directory_path() / ("suds_shop_tick_bench_" + std::to_string(::getpid()));
  fs::remove_all(dataDir);
  if (!WriteLateSave(dataDir)) {
    state.SkipWithError("the shop did not start");
    return;
  }
  std::vector<double> us;
  us.reserve(kFrames);
  long allocations = 0;
  for (auto _ : state) {
    Game game(Options(dataDir));
    if (!game.Start()) {
      state.SkipWithError("the late shop did not start");
      break;
    }
    Autoplay bot(game);
    bot.RunSeconds(120);  // customers come in, machines fill, stacks grow
    bench::allocations = 0;
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      bench::counting = true;
      bot.Step();
      bench::counting = false;
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    allocations = bench::allocations.load();
    game.Shutdown();
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = Percentile(us, 0.5);
  state.counters["p99_us"] = Percentile(us, 0.99);
  state.counters["p999_us"] = Percentile(us, 0.999);
  state.counters["max_us"] = us.empty() ? 0 : us.back();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kFrames;
  fs::remove_all(dataDir);
}
BENCHMARK(BM_ShopTick)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace suds

BENCHMARK_MAIN();
