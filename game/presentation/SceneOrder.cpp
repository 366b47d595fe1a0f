#include "presentation/SceneOrder.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {

namespace {

int Depth(const GameObject* o) {
  int depth = 0;
  for (; o->parent(); o = o->parent()) ++depth;
  return depth;
}

// Which of two siblings comes first in their parent's children (the world's roots for tops).
bool SiblingBefore(const GameObject& a, const GameObject& b) {
  const std::vector<GameObject*>& list = a.parent() ? a.parent()->children() : a.world().roots();
  for (const GameObject* o : list) {
    if (o == &a) return true;
    if (o == &b) return false;
  }
  return false;
}

}  // namespace

bool SceneBefore(const GameObject& a, const GameObject& b) {
  const int da = Depth(&a), db = Depth(&b);
  const GameObject* x = &a;
  const GameObject* y = &b;
  for (int d = da; d > db; --d) x = x->parent();
  for (int d = db; d > da; --d) y = y->parent();
  if (x == y) return da < db;  // one holds the other: the holder comes first
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return SiblingBefore(*x, *y);
}

bool SceneBefore(const Component& a, const Component& b) {
  const GameObject* oa = a.gameObject();
  const GameObject* ob = b.gameObject();
  if (oa != ob) return SceneBefore(*oa, *ob);
  for (const auto& c : oa->components()) {
    if (c.get() == &a) return &a != &b;
    if (c.get() == &b) return false;
  }
  return false;
}

}  // namespace suds
