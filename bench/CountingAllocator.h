#pragma once
// CountingAllocator: replaces the program's operator new with one that counts the allocations
// made while `counting` is set. Include it in exactly one file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace suds::bench {
inline std::atomic<long> allocations{0};
inline std::atomic<bool> counting{false};
}  // namespace suds::bench

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (suds::bench::counting.load(std::memory_order_relaxed))
    suds::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
