#pragma once
// Component: the base of every behaviour placed on a game object. Read this file first, then
// GameObject.h and World.h.
//
// [SECTION] Hooks, in the order one frame calls them (see World::Tick):
//   Awake        once, when the component is created on an active object (or first activated)
//   OnEnable     each time it becomes active and enabled
//   Start        once, on the first frame it is active and enabled, before its first Update
//   FixedUpdate  every physics step (0.02 s of scaled time)
//   OnTrigger*   after each physics step, for the trigger volumes on this component's object
//   Update       every frame
//   LateUpdate   every frame, after routines and tweens
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when its object is destroyed at the end of the frame
//
// [SECTION] Execution order: components run in ascending ExecutionOrder(), then in creation order.
// GameMgr returns a late order so that its Awake runs after every other placed object's.
//
// [SECTION] Dispatch. The per-frame hooks (FixedUpdate, Update, LateUpdate) are called only on
// components whose class overrides them: GameObject::AddComponent<T> and ComponentRegistry::Add<T>
// read that from T itself. A component handed over untyped gets every hook (the safe default).
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class GameObject;
class Transform;
class World;
class Collider;
struct FieldList;

// The per-frame hooks, as bits of Component::overriddenHooks().
enum ComponentHook : unsigned { kHookFixedUpdate = 1u, kHookUpdate = 2u, kHookLateUpdate = 4u, kAllHooks = 7u };

namespace detail {
int NextComponentClassSlot();
}  // namespace detail

// A small dense number per component class, the key of the world's lookups by class.
template <class T>
int ComponentClassSlot() {
  static const int slot = detail::NextComponentClassSlot();
  return slot;
}

class Component : public Trackable {
 public:
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  // A recycled copy comes back (World::Revive), before it wakes again: return every value the
  // component changed in play to what a fresh copy of its template has. Capacity may be kept.
  virtual void OnRecycled() {}
  // A method called by name (animator events, GameObject::SendMessage). True if handled.
  virtual bool OnMessage(const std::string& /*method*/) { return false; }

  // Per-class order of hooks; lower runs first. Default 0.
  virtual int ExecutionOrder() const { return 0; }
  // The class name used in prefabs, levels and logs.
  virtual const char* TypeName() const = 0;
  // Fields set on placed objects (prefabs and levels); see platform/Fields.h.
  virtual void DeclareFields(FieldList& /*fields*/) {}

  GameObject* gameObject() const { return _gameObject; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  const std::string& tag() const;

  // Starts a routine owned by this component's object (see platform/Routine.h). An inactive
  // object cannot start one: that is logged and an empty handle returned.
  RoutineHandle StartCoroutine(Routine routine);
  // Stops the routines this component started.
  void StopAllCoroutines();

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Active and enabled, on an object active in the hierarchy, and not destroyed. Inline and read
  // from this component alone: every per-frame hook loop and every trigger test asks it.
  bool isActiveAndEnabled() const { return _enabled && !_destroyed && _objectLive; }
  // Destroyed: lookups such as GameObject::GetComponent no longer find it.
  bool destroyed() const { return _destroyed; }
  // Awoken and active: the component receives hooks and trigger events.
  bool receivesHooks() const { return _awoken && isActiveAndEnabled(); }

  // Which per-frame hooks this component's class overrides (ComponentHook bits).
  unsigned overriddenHooks() const { return _hooks; }
  // The class's ComponentClassSlot, or -1 for a component handed over untyped.
  int classSlot() const { return _classSlot; }

  // Makes a T that knows its class: its hooks and its slot. Used by every typed creation path.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args);

 private:
  friend class GameObject;
  friend class World;
  friend class Physics;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not run since
  bool _destroyed = false;
  // Its object is active in the hierarchy and not destroyed: set by World on attaching, on every
  // activation change of the object and when it is destroyed, so no loop reads the object.
  bool _objectLive = false;
  long _sequence = 0;
  long _awakeSequence = 0;  // order of waking, the tie-break within one execution order
  int _executionOrder = 0;  // ExecutionOrder(), read once on waking
  unsigned _hooks = kAllHooks;
  int _classSlot = -1;
};

template <class T, class... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  using Base = void (Component::*)();
  unsigned hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) hooks |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), Base>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) hooks |= kHookLateUpdate;
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  made->_hooks = hooks;
  made->_classSlot = ComponentClassSlot<T>();
  return made;
}

// Declares TypeName() for a component class: SUDS_COMPONENT(DryMachine)
#define SUDS_COMPONENT(Class) \
 public:                      \
  static constexpr const char* kTypeName = #Class; \
  const char* TypeName() const override { return kTypeName; }

}  // namespace suds
