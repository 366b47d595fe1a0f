#pragma once
// GameObject: a named, tagged node of the scene with a transform, ordered children and components.
// Objects are created and owned by their World (World::CreateObject, Instantiate) and destroyed at
// the end of the frame in which World::Destroy is called.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace suds {

class World;

class GameObject : public Trackable {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool destroyed() const { return _destroyed; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  World& world() const { return _world; }

  GameObject* parent() const { return _parent; }
  const std::vector<GameObject*>& children() const { return _children; }
  // Re-parents (null: to the scene root). worldPositionStays keeps the world pose.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  // Child by name path, e.g. "Model/Door"; inactive children are found too. Null if absent.
  GameObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = Component::Make<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds an already-built component (the prefab loader builds components by type name).
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
  }
  // Depth first, this object first; objects being destroyed are skipped.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (_destroyed || (!includeInactive && !_activeInHierarchy)) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : _children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (_destroyed || (!includeInactive && !_activeInHierarchy)) return;
    GetComponents(out);
    for (GameObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Calls a component method by name on every component of this object that declares it
  // (animation events). Returns the number of components that handled it.
  int SendMessage(std::string_view method);

 private:
  friend class World;
  Component* Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  // Tells each component whether this object is live (active in the hierarchy, not destroyed);
  // called wherever either of those changes.
  void SyncComponentsLive();

  World& _world;
  std::string _name;
  std::string _tag = "Untagged";
  Transform _transform{this};
  GameObject* _parent = nullptr;
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyed = false;
  long _sequence = 0;
};

}  // namespace suds
