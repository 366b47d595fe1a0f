// World::Tick on a busy scene: 2,000 objects, 100 trigger volumes and 50 moving bodies.
// Reports time per frame (see the median aggregate) and heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/World.h"

#include "CountingAllocator.h"

namespace suds {
namespace {

class Orbit : public Component {
  SUDS_COMPONENT(Orbit)
 public:
  float phase = 0;
  void FixedUpdate() override {
    phase += 0.02f;
    transform().localPosition = {std::cos(phase) * 20, 0, std::sin(phase * 0.7f) * 20};
  }
};

class Counter : public Component {
  SUDS_COMPONENT(Counter)
 public:
  long stays = 0;
  void OnTriggerStay(Collider*) override { ++stays; }
};

class Idle : public Component {
  SUDS_COMPONENT(Idle)
 public:
  int frames = 0;
  void Update() override { ++frames; }
};

void BuildScene(World& world) {
  int made = 0;
  for (int i = 0; i < 100; ++i, ++made) {  // trigger volumes on a 10 x 10 grid of stations
    GameObject* station = world.CreateObject("Station");
    station->transform().localPosition = {(i % 10) * 4.0f - 20, 0, (i / 10) * 4.0f - 20};
    auto* box = station->AddComponent<Collider>();
    box->isTrigger = true;
    box->size = {2, 1, 2};
    station->AddComponent<Counter>();
  }
  for (int i = 0; i < 50; ++i, ++made) {  // moving characters
    GameObject* walker = world.CreateObject("Walker");
    auto* capsule = walker->AddComponent<Collider>();
    capsule->isBody = true;
    capsule->shape = ColliderShape::Capsule;
    walker->AddComponent<Orbit>()->phase = static_cast<float>(i);
  }
  GameObject* parent = nullptr;
  for (; made < 2000; ++made) {  // the rest: props and held items, in small hierarchies
    GameObject* o = world.CreateObject("Prop", made % 5 == 0 ? nullptr : parent);
    if (made % 5 == 0) parent = o;
    o->AddComponent<Idle>();
  }
}

void BM_WorldTick(benchmark::State& state) {
  World world;
  BuildScene(world);
  for (int i = 0; i < 3000; ++i) world.Tick(1.0f / 60);  // every orbit has passed its volumes
  const long before = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    bench::counting = true;
    world.Tick(1.0f / 60);
    bench::counting = false;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace suds

BENCHMARK_MAIN();
