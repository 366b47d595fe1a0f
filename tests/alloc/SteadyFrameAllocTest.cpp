// Steady frames allocate nothing: routines started and ended every frame, with every kind of
// wait; tweens with owner-bound callbacks; items gliding onto stacks; objects cycling through a
// pool. Each case warms up (free lists and spare entries fill, vectors reach their size), then
// operator new is counted over the frames that follow. This executable replaces operator new,
// so it is its own suite and stays out of the sanitizer pass (which has its own allocator).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "carry/ItemStack.h"
#include "core/CarryItem.h"
#include "core/ObjectPools.h"
#include "platform/World.h"
// The benchmarks' counting operator new, shared so both count the same way.
#include "../../bench/CountingAllocator.h"

namespace suds {
namespace {

// Starts the work of one case every frame.
class Driver : public Component {
  SUDS_COMPONENT(Driver)
 public:
  std::function<void(Driver&)> perFrame;
  Ref<GameObject> partner;  // a second object routines and callbacks hold weakly
  int ended = 0;            // routines and callbacks that ran to the end

  void Update() override {
    if (perFrame) perFrame(*this);
  }

  Routine Seconds() {
    co_await WaitForSeconds(0.1f);
    ++ended;
  }
  Routine Frames() {
    co_await NextFrame();
    co_await NextFrame();
    ++ended;
  }
  Routine Until() {
    const double start = world().time().time;
    Ref<GameObject> other = partner;
    const auto due = [this, other, start] { return other && world().time().time >= start + 0.05; };
    co_await WaitUntil(due);  // named: see WaitUntil
    ++ended;
  }
  Routine Outer() {
    RoutineHandle inner = StartCoroutine(Seconds());
    co_await inner;
    ++ended;
  }

  // Every quarter second the item glides from the stack holding it onto the other one.
  ItemStack here, there;
  void GlideAcross() {
    if (world().time().frameCount % 15 != 0) return;
    if (here.Empty() && there.Empty()) {
      GameObject* obj = world().CreateObject("item", gameObject());
      obj->AddComponent<CarryItem>()->Thickness = 0.1f;
      here.SetAnchor(gameObject());
      there.SetAnchor(partner.Get());
      here.Place(obj->GetComponent<CarryItem>());
      return;
    }
    ItemStack& from = here.Empty() ? there : here;
    ItemStack& to = here.Empty() ? here : there;
    ItemStack::Glide glide;
    glide.joinOnArrival = true;
    glide.arrived = [this](CarryItem&) { ++ended; };
    to.GlideIn(from.Pop(), world().tweens(), glide);
  }

  // One object out of the pool and back every frame.
  ObjectPools pool;
  void CyclePool() {
    if (!pool.Recycle()) {
      GameObject* idle = world().CreateObject("idle");
      pool = ObjectPools(idle, [](World& w) { return w.CreateObject("pooled"); });
      pool.Warm(2);
    }
    GameObject* out = pool.Get(gameObject());
    pool.Store(out);
    ++ended;
  }
};

struct Case {
  const char* name;
  std::function<void(Driver&)> perFrame;
};

class SteadyFrameAllocTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    driver = world.CreateObject("driver")->AddComponent<Driver>();
    driver->partner = world.CreateObject("partner");
    driver->perFrame = GetParam().perFrame;
  }
  // Allocations over `frames` frames of 1/60 s.
  long Count(int frames) {
    bench::allocations = 0;
    bench::counting = true;
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
    bench::counting = false;
    return bench::allocations.load();
  }
  World world;
  Driver* driver = nullptr;
};

TEST_P(SteadyFrameAllocTest, AllocatesNothingOnceWarm) {
  Count(120);  // warm-up: lists and spare entries reach what this load needs
  const int endedBefore = driver->ended;
  EXPECT_EQ(Count(600), 0);
  EXPECT_GT(driver->ended, endedBefore) << "the case did no work while counted";
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, SteadyFrameAllocTest,
    ::testing::Values(
        Case{"RoutineWaitingSeconds", [](Driver& d) { d.StartCoroutine(d.Seconds()); }},
        Case{"RoutineWaitingFrames", [](Driver& d) { d.StartCoroutine(d.Frames()); }},
        Case{"RoutineWaitingACondition", [](Driver& d) { d.StartCoroutine(d.Until()); }},
        Case{"RoutineWaitingAnother", [](Driver& d) { d.StartCoroutine(d.Outer()); }},
        Case{"RoutineStoppedThroughItsHandle",
             [](Driver& d) {
               RoutineHandle h = d.StartCoroutine(d.Seconds());
               if (d.world().time().frameCount % 2 == 0) h.Stop();
               ++d.ended;
             }},
        Case{"TweenWithABoundCallback",
             [](Driver& d) {
               GameObject* moved = d.partner.Get();
               d.world().tweens().LocalMove(moved, glm::vec3(1.0f), 0.05f, Bound(&d, [](Driver& o) { ++o.ended; }));
             }},
        Case{"ItemGlidingBetweenStacks", [](Driver& d) { d.GlideAcross(); }},
        Case{"ObjectCyclingThroughAPool", [](Driver& d) { d.CyclePool(); }}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace suds
