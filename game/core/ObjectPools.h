#pragma once
// ObjectPools: reuses the objects of one template (carried items, money piles) instead of making
// and destroying them. Read CarryItem.h next; GameMgr owns one pool per item kind and the money pool.
//
// Idle objects live under a hidden holder (an inactive object, or a point nobody sees) in the order
// they were stored; Get hands out the one stored longest ago, placed at zero under the new parent.
// A pool never changes an object's CarryItem values.
//
// The idle list is a ring that only grows: taking and storing in steady play allocate nothing.
// Warm makes the objects a level will need at start-up, before the first frame.
#include <cstddef>
#include <vector>

#include "core/TemplateSource.h"
#include "platform/Ref.h"

namespace suds {

class GameObject;

class ObjectPools {
 public:
  ObjectPools() = default;
  // [in] recycle: holder of the idle objects. [in] template_: makes a new copy when none is idle.
  ObjectPools(GameObject* recycle, TemplateFactory template_);

  // An object ready for use under `parent` (local position zero, no local rotation). Null only
  // when no object is idle and the template cannot make one (logged).
  GameObject* Get(GameObject* parent);
  // Takes `obj` back under the holder. Null, or an object already idle here, is ignored (logged):
  // handing one object out twice would duplicate an item.
  void Store(GameObject* obj);
  // Destroys every idle object.
  void Clear();
  // Makes objects from the template until `count` are idle. [in] count: [Limits: >= 0]
  void Warm(int count);

  size_t IdleCount() const { return _idle; }
  // Calls f(const Ref<GameObject>&) for each idle object, oldest first (one destroyed behind the
  // pool's back reads as null).
  template <class F>
  void ForEachIdle(F&& f) const {
    for (size_t i = 0; i < _idle; ++i) f(_ring[(_head + i) % _ring.size()]);
  }
  GameObject* Recycle() const { return _recycle.Get(); }

 private:
  void PushIdle(GameObject* obj);
  Ref<GameObject> PopIdle();
  GameObject* Make();

  std::vector<Ref<GameObject>> _ring;  // idle objects, the oldest at _head
  size_t _head = 0;
  size_t _idle = 0;
  Ref<GameObject> _recycle;
  TemplateFactory _template;
};

}  // namespace suds
