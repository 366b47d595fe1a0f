#pragma once
// RecycledBlocks: memory for small, short-lived runtime records (routine frames, routine states)
// handed back to a free list of its size class instead of the heap, so a game in steady play
// reuses what earlier frames freed and allocates nothing.
//
//   void* p = RecycledBlocks::Take(size);  ...  RecycledBlocks::Give(p, size);   // the same size
//   std::allocate_shared<T>(RecycledAllocator<T>{}, ...);                        // for shared state
//
// [SECTION] Limits
//   Sizes are rounded up to kGrain bytes; blocks above kLargest go to the heap and back. Memory
//   taken is never returned to the heap (it waits on its list for the next taker): the lists hold
//   at most what the busiest moment needed. Any thread may take and give (one lock).
#include <cstddef>
#include <new>

namespace suds {

class RecycledBlocks {
 public:
  static constexpr std::size_t kGrain = 32;
  static constexpr std::size_t kLargest = 4096;

  // [in] bytes: > 0. Never null (throws std::bad_alloc as operator new does).
  static void* Take(std::size_t bytes);
  // [in] block: from Take(bytes) with the same `bytes`; null is ignored.
  static void Give(void* block, std::size_t bytes) noexcept;
  // Makes sure `count` blocks of `bytes` wait on their list (start-up warming).
  static void Reserve(std::size_t bytes, int count);
};

// A standard allocator over RecycledBlocks, for std::allocate_shared and containers.
template <class T>
struct RecycledAllocator {
  using value_type = T;
  RecycledAllocator() = default;
  template <class U>
  RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(RecycledBlocks::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { RecycledBlocks::Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RecycledAllocator<U>&) const noexcept { return true; }
};

}  // namespace suds
