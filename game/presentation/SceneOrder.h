#pragma once
// SceneOrder: the order in which a depth-first walk of the scene from its roots meets objects and
// components (an object before its children, siblings in order, an object's components in order).
// The world's lookups by class list components in creation order; where the order shows (what is
// drawn over what, which of two equal candidates wins) the presentation puts the few it keeps back
// into scene order with these, instead of walking the whole scene for them.
#include <algorithm>
#include <vector>

namespace suds {

class Component;
class GameObject;

// True when `a` comes before `b` in scene order; false for the same object. Cost: the depth of the
// two, plus the siblings before them where their branches part.
bool SceneBefore(const GameObject& a, const GameObject& b);
bool SceneBefore(const Component& a, const Component& b);

// Sorts components into scene order; a list already in order (the usual case) is only checked.
template <class T>
void SortInSceneOrder(std::vector<T*>& list) {
  const auto before = [](const T* a, const T* b) { return SceneBefore(*a, *b); };
  if (!std::is_sorted(list.begin(), list.end(), before)) std::sort(list.begin(), list.end(), before);
}

}  // namespace suds
