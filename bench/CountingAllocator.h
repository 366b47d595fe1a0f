#pragma once
// CountingAllocator: replaces the program's operator new with one that counts the allocations
// made while `counting` is set. Include it in exactly one file of a program; other files of it
// define SUDS_COUNTING_STATE_ONLY first, for the counters alone.
//
//   bench::counting = true;  world.Tick(dt);  bench::counting = false;
//
// `counting` is per thread: what the thread that set it allocates goes to `allocations`; what
// other threads allocate meanwhile (the save writer, the navigation builder) goes to
// `otherAllocations`, so a frame's figure is the frame's own and the rest is still seen.
#include <atomic>
#include <cstdlib>
#include <new>

namespace suds::bench {
inline std::atomic<long> allocations{0};       // by threads while they count
inline std::atomic<long> otherAllocations{0};  // by other threads while one counts
inline thread_local bool countingHere = false;
inline std::atomic<int> countingThreads{0};

struct CountingSwitch {
  CountingSwitch& operator=(bool on) {
    if (on != countingHere) {
      countingHere = on;
      countingThreads.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
    }
    return *this;
  }
};
inline CountingSwitch counting;
}  // namespace suds::bench

#ifndef SUDS_COUNTING_STATE_ONLY
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (suds::bench::countingHere)
    suds::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  else if (suds::bench::countingThreads.load(std::memory_order_relaxed) > 0)
    suds::bench::otherAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif  // SUDS_COUNTING_STATE_ONLY
