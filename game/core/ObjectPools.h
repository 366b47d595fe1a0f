#pragma once
// ObjectPools: reuses the objects of one template (carried items, money piles) instead of making
// and destroying them. Read CarryItem.h next; GameMgr owns one pool per item kind and the money pool.
//
// Idle objects live under a hidden holder (an inactive object, or a point nobody sees) in the order
// they were stored; Get hands out the one stored longest ago, placed at zero under the new parent.
// A pool never changes an object's CarryItem values.
#include <deque>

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

  size_t IdleCount() const { return pools.size(); }
  // The idle objects, oldest first (one destroyed behind the pool's back reads as null).
  const std::deque<Ref<GameObject>>& Idle() const { return pools; }
  GameObject* Recycle() const { return _recycle.Get(); }

 private:
  std::deque<Ref<GameObject>> pools;  // idle objects, oldest first
  Ref<GameObject> _recycle;
  TemplateFactory _template;
};

}  // namespace suds
