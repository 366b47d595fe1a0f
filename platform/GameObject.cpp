#include "platform/GameObject.h"

#include <algorithm>

#include "platform/World.h"

namespace suds {

namespace {

// Takes `child` out of a sibling list, keeping the others' order. Searched from both ends at once:
// a pool hands out its oldest spare from the front of a long holder list, a pile gives its newest
// item from the back, so either is found in a step or two. An object is in one list, once.
void Unlink(std::vector<GameObject*>& list, GameObject* child) {
  for (size_t lo = 0, hi = list.size(); lo < hi; ++lo) {
    if (list[lo] == child) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(lo));
      return;
    }
    if (list[--hi] == child) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(hi));
      return;
    }
  }
}

}  // namespace

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  _world.OnAttached(raw);
  return raw;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::SyncComponentsLive() {
  for (const auto& c : _components) c->_objectLive = _activeInHierarchy && !_destroyed;
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && _activeSelf && !_destroyed;
  if (now != _activeInHierarchy) {
    _activeInHierarchy = now;
    SyncComponentsLive();
    _world.OnActivation(this, now);
  }
  for (GameObject* child : _children) child->RefreshActive(now);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (GameObject* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  const glm::vec3 pos = _transform.position();
  const glm::quat rot = _transform.rotation();
  Unlink(_parent ? _parent->_children : _world._roots, this);
  _parent = parent;
  (parent ? parent->_children : _world._roots).push_back(this);
  _transform.Moved();
  if (worldPositionStays) {
    _transform.SetPosition(pos);
    _transform.SetRotation(rot);
  }
  RefreshActive(parent ? parent->_activeInHierarchy : true);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = _parent ? _parent->_children : _world._roots;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->_parent;
      continue;
    }
    const GameObject* next = nullptr;
    for (GameObject* child : at->_children)
      if (child->_name == part && !child->_destroyed) {
        next = child;
        break;
      }
    at = next;
  }
  return const_cast<GameObject*>(at);
}

int GameObject::SendMessage(std::string_view method) {
  int handled = 0;
  const std::string m(method);
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (!c->_destroyed && c->OnMessage(m)) ++handled;
  }
  return handled;
}

}  // namespace suds
