/*
 * Keeps one linked list of free blocks per size class, all behind one mutex. Take pops a block or
 * allocates when the list is empty, Give pushes it back, and Reserve fills a list ahead of use.
 * The class is worked out from the byte count on each call and not stored in the block, so a wrong
 * size in Give would put the block on the wrong list.
 */
#include "platform/RecycledBlocks.h"

#include <array>
#include <mutex>

namespace suds {

namespace {

constexpr std::size_t kClasses = RecycledBlocks::kLargest / RecycledBlocks::kGrain;

// The link is written over the first bytes of the freed block itself, so the lists need no memory
// of their own.
struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> heads{};
};

// Never destroyed: a routine frame freed while statics are torn down still finds its list.
Lists& TheLists() {
  static Lists* lists = new Lists();
  return *lists;
}

// 1 to 32 bytes give class 0, 33 gives 1 and 4096 gives 127. Zero would wrap around, so callers
// deal with it first.
std::size_t ClassOf(std::size_t bytes) { return (bytes + RecycledBlocks::kGrain - 1) / RecycledBlocks::kGrain - 1; }

// Allocates the full class size, since the block may later serve a larger request of its class.
void* Fresh(std::size_t cls) { return ::operator new((cls + 1) * RecycledBlocks::kGrain); }

// Under AddressSanitizer every block goes to the heap and back, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

}  // namespace

void* RecycledBlocks::Take(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (!kRecycle || bytes > kLargest) return ::operator new(bytes);
  const std::size_t cls = ClassOf(bytes);
  Lists& lists = TheLists();
  {
    std::lock_guard<std::mutex> guard(lists.lock);
    if (FreeBlock* head = lists.heads[cls]) {
      lists.heads[cls] = head->next;
      return head;
    }
  }
  return Fresh(cls);
}

void RecycledBlocks::Give(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0) bytes = 1;
  if (!kRecycle || bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t cls = ClassOf(bytes);
  Lists& lists = TheLists();
  std::lock_guard<std::mutex> guard(lists.lock);
  auto* free = static_cast<FreeBlock*>(block);
  free->next = lists.heads[cls];
  lists.heads[cls] = free;
}

void RecycledBlocks::Reserve(std::size_t bytes, int count) {
  if (!kRecycle || bytes == 0 || bytes > kLargest) return;
  const std::size_t cls = ClassOf(bytes);
  Lists& lists = TheLists();
  std::lock_guard<std::mutex> guard(lists.lock);
  int waiting = 0;
  // Counts only blocks waiting now, not those in use: with 3 waiting and `count` 5, two are added.
  for (FreeBlock* b = lists.heads[cls]; b; b = b->next) ++waiting;
  for (; waiting < count; ++waiting) {
    auto* free = static_cast<FreeBlock*>(Fresh(cls));
    free->next = lists.heads[cls];
    lists.heads[cls] = free;
  }
}

}  // namespace suds
