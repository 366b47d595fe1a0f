#pragma once
// Ref<T>: a weak reference to a game object or component that reads as null once its target is
// destroyed. Hold one wherever a pointer may outlive its target (a machine's buy pad, a porter's
// mission target, a routine's owner). Raw pointers are fine for the length of one call.
//
//   Ref<MachineCell> machine = cell;        // from a live object
//   if (MachineCell* m = machine.Get()) ... // null after Destroy() has taken effect
#include <memory>

#include "platform/RecycledBlocks.h"

namespace suds {

// Every object and component owns one token; its weak copies expire when the owner is freed.
using LifeToken = std::shared_ptr<const void>;

class Trackable {
 public:
  Trackable() : _token(NewToken()) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() = default;
  const LifeToken& Token() const { return _token; }
  // A recycled object comes back as a new one: every Ref taken before reads null from now on.
  void RenewToken() { _token = NewToken(); }

 private:
  // Tokens come from recycled blocks: objects made and recycled in steady play allocate nothing.
  static LifeToken NewToken() { return std::allocate_shared<char>(RecycledAllocator<char>{}, 0); }
  LifeToken _token;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _ptr(target) {
    if (target) _alive = static_cast<const Trackable*>(target)->Token();
  }
  template <class U>
  Ref(const Ref<U>& other) : _ptr(other.Get()), _alive(other.Alive()) {}

  T* Get() const { return _alive.expired() ? nullptr : _ptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  const std::weak_ptr<const void>& Alive() const { return _alive; }
  // Points again at the same target after it was recycled in place (its token renewed). Only for
  // a target known to be alive: the references a recycled object holds into its own tree.
  void Rebind() {
    if (_ptr) _alive = static_cast<const Trackable*>(_ptr)->Token();
  }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<const void> _alive;
};

}  // namespace suds
