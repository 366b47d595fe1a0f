/*
 * Keeps coroutines as entries and drives them frame by frame. Start runs a routine to its first
 * wait, where an awaiter writes on the entry what to wait for, reading the clock through g_active.
 * Resume retires dead entries, gathers those whose wait is over, sorts and steps them, then lets
 * Compact recycle the finished. Stopping only raises a flag in the shared state, which a later
 * check in Resume acts on.
 */
#include "platform/Routine.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace suds {

namespace {
// The scheduler that resumes or starts a routine; awaiters read their clocks from it.
Scheduler* g_active = nullptr;

// Scopes nest when a running routine starts another, so the previous scheduler is put back for the
// outer routine's next wait.
struct ActiveScope {
  explicit ActiveScope(Scheduler* s) : previous(g_active) { g_active = s; }
  ~ActiveScope() { g_active = previous; }
  Scheduler* previous;
};
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (auto& e : _entries) {
    e->state->done = true;
    e->handle.destroy();
  }
}

RoutineHandle Scheduler::Start(GameObject* owner, Routine routine, const void* starter) {
  std::unique_ptr<Entry> entry;
  if (_spare.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(_spare.back());
    _spare.pop_back();
    *entry = Entry{};
  }
  entry->handle = routine.Release();
  entry->owner = owner;
  entry->hasOwner = owner != nullptr;
  entry->starter = starter;
  // A fresh state per start keeps a handle from the entry's earlier use from stopping the new
  // routine.
  entry->state = std::allocate_shared<RoutineState>(RecycledAllocator<RoutineState>{});
  entry->sequence = ++_sequence;
  entry->handle.promise().entry = entry.get();
  RoutineHandle handle(entry->state);
  Entry& e = *entry;
  // Listed before its first step, which may start more routines and grow _entries; e stays valid
  // because the entry itself lives on the heap.
  _entries.push_back(std::move(entry));
  Step(e);
  return handle;
}

void Scheduler::Step(Entry& e) {
  ActiveScope scope(this);
  e.wait = WaitKind::None;
  e.handle.resume();
  if (e.handle.done()) Finish(e);
}

void Scheduler::Finish(Entry& e) {
  if (!e.handle) return;
  e.state->done = true;
  e.handle.destroy();
  // The empty handle marks the entry finished: a second Finish returns early and Compact picks it
  // out.
  e.handle = {};
  e.condition = nullptr;
  e.waitingOn.reset();
}

bool Scheduler::IsDead(const Entry& e) const {
  if (!e.handle || e.state->stopRequested) return true;
  // Tells a routine that never had an owner, which lives on, from one whose owner is gone.
  if (!e.hasOwner) return false;
  const GameObject* owner = e.owner.Get();
  return !owner || owner->destroyed() || !owner->activeInHierarchy();
}

bool Scheduler::IsReady(Entry& e, double now, long frame) const {
  switch (e.wait) {
    case WaitKind::Seconds:
      // The deadline, not now, sets the order: at now 1.05, waits until 1.01 and 1.02 resume in
      // that order, then a NextFrame wait with readyAt 1.05.
      e.readyAt = e.until;
      return e.until <= now;
    case WaitKind::NextFrame:
      e.readyAt = now;
      return frame > e.frame;
    case WaitKind::Condition:
      e.readyAt = now;
      return e.condition();
    case WaitKind::Routine:
      e.readyAt = now;
      return !e.waitingOn || e.waitingOn->done;
    case WaitKind::None:
      return false;
  }
  return false;
}

void Scheduler::Resume(double now, long frame) {
  _now = now;
  _frame = frame;
  _ready.clear();
  for (auto& e : _entries) {
    if (IsDead(*e)) {
      Finish(*e);
      continue;
    }
    if (IsReady(*e, now, frame)) _ready.push_back(e.get());
  }
  // (readyAt, sequence) orders every pair, so a plain sort is already stable and needs no buffer.
  std::sort(_ready.begin(), _ready.end(), [](const Entry* a, const Entry* b) {
    return a->readyAt != b->readyAt ? a->readyAt < b->readyAt : a->sequence < b->sequence;
  });
  // Routines started or stopped by a resumed one are seen by the checks below or next frame.
  for (size_t i = 0; i < _ready.size(); ++i) {
    Entry& e = *_ready[i];
    // Checked again because a routine stepped earlier in this loop may have stopped this one or
    // deactivated its owner.
    if (IsDead(e)) {
      Finish(e);
      continue;
    }
    Step(e);
  }
  Compact();
}

void Scheduler::StopOwnedBy(const GameObject* owner) {
  for (auto& e : _entries)
    if (e->hasOwner && e->owner.Get() == owner) e->state->stopRequested = true;
}

void Scheduler::StopStartedBy(const void* starter) {
  for (auto& e : _entries)
    if (e->starter == starter) e->state->stopRequested = true;
}

void Scheduler::Compact() {
  // Finished entries go to the spare list in one stable pass; the running keep their order.
  size_t kept = 0;
  for (size_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i]->handle) {
      // With A running, B finished and C running, C swaps with B to give A, C, B; kept is 2 and B
      // goes to the spares.
      if (kept != i) std::swap(_entries[kept], _entries[i]);
      ++kept;
    }
  }
  for (size_t i = kept; i < _entries.size(); ++i) {
    _entries[i]->owner = nullptr;
    _entries[i]->state.reset();
    _spare.push_back(std::move(_entries[i]));
  }
  _entries.resize(kept);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  Entry& e = Scheduler::EntryOf(h);
  e.wait = WaitKind::Seconds;
  e.until = (g_active ? g_active->now() : 0.0) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  Entry& e = Scheduler::EntryOf(h);
  e.wait = WaitKind::NextFrame;
  // A wait begun in frame 7 is not ready in a Resume for frame 7, only from frame 8.
  e.frame = g_active ? g_active->frame() : 0;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  Entry& e = Scheduler::EntryOf(h);
  e.wait = WaitKind::Condition;
  e.condition = std::move(condition);
}

void RoutineAwaiter::await_suspend(Routine::Handle h) const {
  Entry& e = Scheduler::EntryOf(h);
  e.wait = WaitKind::Routine;
  // Shares the target's state rather than its entry, which may be recycled before this wait is
  // checked.
  e.waitingOn = target;
}

}  // namespace suds
