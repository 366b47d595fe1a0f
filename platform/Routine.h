#pragma once
// Routines: timed behaviour written as C++20 coroutines, run on the world's one logic thread.
//
//   Routine Reception::CoolDown() {
//     co_await WaitForSeconds(0.5f);   // seconds of game (scaled) time
//     _canCollect = true;
//   }
//   _coolDown = StartCoroutine(CoolDown());   // on a Component: owned by its object
//
// Waits: WaitForSeconds(s), NextFrame(), WaitUntil(condition), and `co_await handle` for another
// routine to end (or be stopped). A routine runs at once until its first wait; afterwards it is
// resumed only by the scheduler, after the Update hooks, in the order its wait ended. Awaiters
// never resume anything inline (the WebAssembly toolchain relies on that). A routine stops for
// good when its owner is destroyed or deactivated, or when stopped through its handle.
#include <functional>
#include <memory>
#include <vector>

#include "platform/CoroutineCompat.h"
#include "platform/RecycledBlocks.h"
#include "platform/Ref.h"
#include "platform/SmallFunction.h"

namespace suds {

class GameObject;
class Scheduler;

// Shared between a running routine and the handles to it.
struct RoutineState {
  bool done = false;
  bool stopRequested = false;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _state(std::move(s)) {}
  bool IsRunning() const { return _state && !_state->done; }
  // Stops the routine; it is never resumed again. Safe on an ended or empty handle.
  void Stop() {
    if (_state) _state->stopRequested = true;
  }
  const std::shared_ptr<RoutineState>& state() const { return _state; }

 private:
  std::shared_ptr<RoutineState> _state;
};

enum class WaitKind { None, Seconds, NextFrame, Condition, Routine };
using WaitCondition = SmallFunction<bool(), 48>;

class Routine {
 public:
  struct promise_type {
    struct Entry* entry = nullptr;
    static void* operator new(std::size_t bytes) { return RecycledBlocks::Take(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { RecycledBlocks::Give(frame, bytes); }
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : _h(other._h) { other._h = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (_h) _h.destroy();
  }
  // Hands the coroutine frame over (to the scheduler).
  Handle Release() {
    Handle h = _h;
    _h = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h;
};

// One routine as the scheduler keeps it.
struct Entry {
  Routine::Handle handle;
  Ref<GameObject> owner;
  bool hasOwner = false;
  const void* starter = nullptr;
  std::shared_ptr<RoutineState> state;
  WaitKind wait = WaitKind::None;
  double until = 0;            // Seconds: the game time the wait ends
  long frame = 0;              // NextFrame: the frame it was asked in
  WaitCondition condition;
  std::shared_ptr<RoutineState> waitingOn;
  long sequence = 0;
  double readyAt = 0;          // scratch: when its wait ended
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine until its first wait; it belongs to `owner` (null: to the world).
  // `starter` is the component that started it, for Component::StopAllCoroutines.
  RoutineHandle Start(GameObject* owner, Routine routine, const void* starter = nullptr);
  // Resumes every routine whose wait is over; `now` is the scaled game time.
  void Resume(double now, long frame);
  // Stops every routine owned by `owner` (it was deactivated or destroyed).
  void StopOwnedBy(const GameObject* owner);
  void StopStartedBy(const void* starter);
  size_t running() const { return _entries.size(); }
  // The world sets the clocks at the start of every frame.
  void SetClock(double now, long frame) {
    _now = now;
    _frame = frame;
  }

  // Used by the awaiters.
  static Entry& EntryOf(Routine::Handle h) { return *h.promise().entry; }
  double now() const { return _now; }
  long frame() const { return _frame; }

 private:
  bool IsDead(const Entry& e) const;
  bool IsReady(Entry& e, double now, long frame) const;
  void Finish(Entry& e);
  void Step(Entry& e);
  void Compact();

  std::vector<std::unique_ptr<Entry>> _entries;
  std::vector<std::unique_ptr<Entry>> _spare;  // finished entries, reused by Start
  std::vector<Entry*> _ready;
  long _sequence = 0;
  double _now = 0;
  long _frame = 0;
};

// [SECTION] Awaiters. Each only records its wait on the routine's entry.

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Name a condition that captures anything with a destructor (a Ref, a shared_ptr) before the
// co_await, `const auto due = [ref] {...}; co_await WaitUntil(due);`: GCC 12 destroys a temporary
// in a co_await operand twice, and a captured Ref would give its count back twice.
struct WaitUntil {
  explicit WaitUntil(WaitCondition c) : condition(std::move(c)) {}
  WaitCondition condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct RoutineAwaiter {
  std::shared_ptr<RoutineState> target;
  bool await_ready() const noexcept { return !target || target->done; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(const RoutineHandle& h) { return RoutineAwaiter{h.state()}; }

}  // namespace suds
