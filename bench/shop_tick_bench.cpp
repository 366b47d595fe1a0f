// One frame of the real game on the shipped shop in a late state: every machine bought, every
// upgrade and hire taken, the VIP counter open, then two game minutes played by the autoplay
// player so that customers queue and items lie on the stacks. Built from a save, as a returning
// player's game is.
//
//   build/rel/bench/shop_tick_bench
//
// Reports over 10,000 frames of Game::Tick (1/60 s each, the autoplay player steering):
// median_us, p99_us, p999_us, max_us, and allocs_per_frame (operator new calls of the ticking
// thread inside the frames, the player's planning included, counted by bench/CountingAllocator.h);
// game_allocs_per_frame is the game's tick alone, without the planning. Saves go to the writer
// thread, as the app runs them; what it allocates meanwhile is other_thread_allocs_per_frame.
// What the game's tick still allocates: vectors that grow on revived copies as they meet a larger
// order than before (an ItemStack's list, an object's children, a money pile), a customer's row
// copied in Customer::Init, path callbacks, and lists returned by value (MachineMgr queries,
// a donor's donation). The planning's: NearestVolume's collider list in AutoplayShop.
//
// BM_ShopGrowth/k is the growth table: the same late shop with k times the customers (each
// area's cap and arrival rate), k times the porters (clones of every hired one, same area and
// kind) and k times the items (every active machine's input capacity), k = 1, 2, 4, 8. Per k:
// median_us and p99_us over 3,000 frames after four game minutes, the customers, porters and
// items present, and linear_share = median(k) / (k * median(1)): at most 1 is no worse than
// linear.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <filesystem>
#include <vector>

#include "Autoplay.h"
#include "core/CarryItem.h"
#include "core/TemplateSource.h"
#include "customers/Customer.h"
#include "customers/ShopperMgr.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "staff/Porter.h"
#include "staff/WorkerMgr.h"
#include "CountingAllocator.h"
#include "LateShop.h"
#include "platform/Log.h"
#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 10000;

GameOptions Options(const fs::path& dataDir) { return bench::LateShopOptions(dataDir); }
using bench::WriteLateSave;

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
  long allocations = 0, gameAllocations = 0, otherAllocations = 0;
  for (auto _ : state) {
    Game game(Options(dataDir));
    if (!game.Start()) {
      state.SkipWithError("the late shop did not start");
      break;
    }
    Autoplay bot(game);
    bot.RunSeconds(120);  // customers come in, machines fill, stacks grow
    bench::allocations = 0;
    bench::otherAllocations = 0;
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      bench::counting = true;
      bot.Decide();
      const long planned = bench::allocations.load();
      bot.Tick();
      gameAllocations += bench::allocations.load() - planned;
      bench::counting = false;
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    allocations = bench::allocations.load();
    otherAllocations = bench::otherAllocations.load();
    game.Shutdown();
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = Percentile(us, 0.5);
  state.counters["p99_us"] = Percentile(us, 0.99);
  state.counters["p999_us"] = Percentile(us, 0.999);
  state.counters["max_us"] = us.empty() ? 0 : us.back();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kFrames;
  state.counters["game_allocs_per_frame"] = static_cast<double>(gameAllocations) / kFrames;
  state.counters["other_thread_allocs_per_frame"] = static_cast<double>(otherAllocations) / kFrames;
  fs::remove_all(dataDir);
}
BENCHMARK(BM_ShopTick)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// [SECTION] The growth table

constexpr int kGrowthFrames = 3000;

// k - 1 more porters beside every hired one, of its kind and area.
void AddPorters(World& world, int k) {
  WorkerMgr& workers = WorkerMgr::Instance();
  const std::vector<Ref<Porter>> hired = workers.ActivePorterList;
  for (const Ref<Porter>& ref : hired) {
    Porter* porter = ref.Get();
    if (!porter) continue;
    const char* path = porter->Type == WorkerType::Manager ? "Prefab/Porter/Manager" : "Prefab/Porter/Porter";
    TemplateFactory make = TemplateSource::Instance().Load(path);
    for (int i = 1; i < k && make; ++i) {
      GameObject* made = make(world);
      Porter* clone = made ? made->GetComponent<Porter>() : nullptr;
      if (!clone) continue;
      made->SetParent(porter->gameObject()->parent(), false);
      made->transform().SetPosition(porter->transform().position() + glm::vec3(0.4f * static_cast<float>(i), 0, 0));
      clone->Type = porter->Type;
      clone->GroupId = porter->GroupId;
      clone->Active = true;
      made->SetActive(true);
      workers.ActivePorterList.emplace_back(clone);
    }
  }
}

void Grow(World& world, int k) {
  if (k <= 1) return;
  ShopperMgr& shoppers = ShopperMgr::Instance();
  const std::map<int, float> caps = shoppers.MaxShoppers();
  for (const auto& [area, cap] : caps) {
    const auto rate = shoppers.ShopperFrequencys().find(area);
    const float f = rate == shoppers.ShopperFrequencys().end() ? 0.0f : rate->second;
    shoppers.UpdateCreateData(cap * static_cast<float>(k - 1), f * static_cast<float>(k - 1), area);
  }
  const auto& active = SaveData().ActiveMachineIds;
  for (int32_t i = 0; i < active.Count(); ++i)
    if (MachineCell* m = MachineMgr::Instance().GetMachine(active[i])) m->Maxput *= k;
  AddPorters(world, k);
}

template <class T>
int Present(World& world) {
  std::vector<T*> found;
  world.FindObjectsOfType(found);
  return static_cast<int>(found.size());
}

void BM_ShopGrowth(benchmark::State& state) {
  static double baseMedian = 0;
  const int k = static_cast<int>(state.range(0));
  Log::SetMinLevel(LogLevel::Error);
  const fs::path dataDir =
      fs::temp_directory_path() / ("suds_shop_growth_bench_" + std::to_string(::getpid()) + "_" + std::to_string(k));
  fs::remove_all(dataDir);
  if (!WriteLateSave(dataDir)) {
    state.SkipWithError("the shop did not start");
    return;
  }
  std::vector<double> us;
  us.reserve(kGrowthFrames);
  int customers = 0, porters = 0, items = 0;
  for (auto _ : state) {
    Game game(Options(dataDir));
    if (!game.Start()) {
      state.SkipWithError("the late shop did not start");
      break;
    }
    World& world = World::Current();
    Grow(world, k);
    Autoplay bot(game);
    bot.RunSeconds(240);  // the grown shop fills up
    for (int i = 0; i < kGrowthFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      bot.Step();
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    customers = Present<Customer>(world);
    porters = Present<Porter>(world);
    items = Present<CarryItem>(world);
    game.Shutdown();
  }
  std::sort(us.begin(), us.end());
  const double median = Percentile(us, 0.5);
  if (k == 1) baseMedian = median;
  state.counters["median_us"] = median;
  state.counters["p99_us"] = Percentile(us, 0.99);
  state.counters["customers"] = customers;
  state.counters["porters"] = porters;
  state.counters["items"] = items;
  if (baseMedian > 0) state.counters["linear_share"] = median / (static_cast<double>(k) * baseMedian);
  fs::remove_all(dataDir);
}
BENCHMARK(BM_ShopGrowth)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace suds

BENCHMARK_MAIN();
