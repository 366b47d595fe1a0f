#pragma once
// SmallFunction<R(Args...), Bytes>: a callable kept inside the object, never on the heap. Per-frame
// callbacks (tween completions, routine conditions, path replies, a collection run's hooks) are
// made and dropped many times a second; std::function would allocate for most of their captures.
//
//   SmallFunction<void()> done = [ref = Ref<Porter>(p)] { if (Porter* q = ref.Get()) q->Go(); };
//   if (done) done();
//
// [SECTION] Limits
//   A callable larger than Bytes (or more aligned than std::max_align_t) does not compile: raise
//   Bytes at the declaration rather than let it fall back to an allocation. Copying copies the
//   callable, so it must be copy-constructible, as for std::function. Calling an empty one is a
//   programming error (it terminates), so test it first where it may be empty.
#include <cstddef>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

namespace suds {

template <class Signature, std::size_t Bytes = 64>
class SmallFunction;

template <class R, class... Args, std::size_t Bytes>
class SmallFunction<R(Args...), Bytes> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  SmallFunction(F&& f) {  // NOLINT: implicit, as std::function's
    static_assert(sizeof(D) <= Bytes, "callable too large for this SmallFunction: raise its Bytes");
    static_assert(alignof(D) <= alignof(std::max_align_t), "callable too aligned for SmallFunction");
    static_assert(std::is_copy_constructible_v<D>, "SmallFunction needs a copyable callable");
    ::new (static_cast<void*>(_buffer)) D(std::forward<F>(f));
    _ops = &kOps<D>;
  }
  SmallFunction(const SmallFunction& other) : _ops(other._ops) {
    if (_ops) _ops->copy(_buffer, other._buffer);
  }
  SmallFunction(SmallFunction&& other) noexcept : _ops(other._ops) {
    if (_ops) _ops->move(_buffer, other._buffer);
    other.Reset();
  }
  SmallFunction& operator=(const SmallFunction& other) {
    if (this != &other) {
      Reset();
      if (other._ops) other._ops->copy(_buffer, other._buffer);
      _ops = other._ops;
    }
    return *this;
  }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other._ops) other._ops->move(_buffer, other._buffer);
      _ops = other._ops;
      other.Reset();
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return _ops != nullptr; }
  R operator()(Args... args) const {
    if (!_ops) std::terminate();
    return _ops->call(_buffer, std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from);  // leaves `from` to be destroyed
    void (*destroy)(void*);
  };
  template <class D>
  static constexpr Ops kOps{
      [](void* p, Args&&... args) -> R { return (*static_cast<D*>(p))(std::forward<Args>(args)...); },
      [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
      [](void* to, void* from) { ::new (to) D(std::move(*static_cast<D*>(from))); },
      [](void* p) { static_cast<D*>(p)->~D(); },
  };

  void Reset() {
    if (_ops) _ops->destroy(_buffer);
    _ops = nullptr;
  }

  const Ops* _ops = nullptr;
  alignas(std::max_align_t) mutable unsigned char _buffer[Bytes];
};

}  // namespace suds
