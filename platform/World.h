#pragma once
// World: one whole running game. Read this after Component.h and GameObject.h.
//
// [SECTION] What a world holds
//   the scene's objects (it owns them), time, input, the random source, the clock, the physics
//   (triggers and obstacles), routines, tweens, and one instance of each plain manager
//   ("singletons" of the game's rules are one per world: World::Current().Singleton<T>()).
//
// [SECTION] The frame, World::Tick(dt)
//   1. Start hooks of components that became active since the last frame
//   2. as many physics steps of 0.02 s scaled time as the accumulated time allows; each runs the
//      FixedUpdate hooks, then trigger detection and its events
//   3. Update hooks
//   4. routines whose wait is over, in the order their waits ended
//   5. tweens
//   6. LateUpdate hooks
//   7. deferred destruction of objects destroyed during the frame
//
// [SECTION] Building. Objects and components created inside a BuildScope (the level loader and
// prefab instantiation use one) are awoken together when the outermost scope closes, in
// execution order, after all their fields are set. Outside a scope, AddComponent awakes at once.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace suds {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running, or the most recently made one. Game singletons use it.
  static World& Current();
  static World* CurrentOrNull();
  // Makes this world current (tests that hold two worlds).
  void MakeCurrent();

  // [SECTION] Objects
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Destroyed at the end of this frame, with its children; it gets no more hooks meanwhile.
  void Destroy(GameObject* object);
  // Recycling: taken out of play exactly as Destroy takes it (no more hooks from now on; at the
  // frame's end OnDisable, OnDestroy, routines stopped, triggers left, every Ref to the tree reads
  // null), but kept whole instead of freed, parked under `holder` (an inactive object)
  // as a copy that never woke. Revive brings it back. With no live holder it is destroyed. Its
  // parent may go later in the frame: the copy left play first and is kept.
  void Recycle(GameObject* object, GameObject* holder);
  // Brings a parked copy back under `parent` as a new object would come: every component
  // re-attached in tree order (OnRecycled first, so it returns to its template state), woken
  // together, starting on the next frame. While parked it reads as destroyed (scene walks and
  // lookups pass it by). [in] object: parked by Recycle (false otherwise, and nothing happens).
  bool Revive(GameObject* object, GameObject* parent);
  // First object with that name in the scene (active or not), depth first from the roots.
  GameObject* Find(std::string_view name) const;
  // Object by path from a root, "Shop/Washer1/LoadArea".
  GameObject* FindPath(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& roots() const { return _roots; }
  size_t objectCount() const { return _objects.size(); }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : _roots)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (GameObject* root : _roots) root->GetComponentsInChildren(out, includeInactive);
  }

  class BuildScope {
   public:
    explicit BuildScope(World& w) : _w(w) { ++_w._buildDepth; }
    ~BuildScope() { _w.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& _w;
  };

  // Destroys every object with its hooks (OnDisable, OnDestroy), as when the game closes. The
  // destructor calls it if it has not run.
  void Shutdown();

  // [SECTION] The frame
  void Tick(float dt);
  Time& time() { return _time; }
  const Time& time() const { return _time; }
  // Physics steps run by the last Tick.
  int lastPhysicsSteps() const { return _lastSteps; }

  // [SECTION] Services
  Input& input() { return _input; }
  Random& random() { return _random; }
  Clock& clock() { return _clock; }
  Physics& physics() { return _physics; }
  Scheduler& scheduler() { return _scheduler; }
  Tweener& tweens() { return _tweens; }

  // One T per world, made on first use, found by its type in constant time. A lock with a second
  // check inside guards creation.
  template <class T>
  T& Singleton() {
    const int slot = SingletonSlot<T>();
    if (void* found = FindSingleton(slot)) return *static_cast<T*>(found);
    std::lock_guard<std::mutex> lock(_singletonLock);
    if (void* found = FindSingletonLocked(slot)) return *static_cast<T*>(found);
    auto made = std::make_shared<T>();
    T* raw = made.get();
    AddSingletonLocked(slot, std::shared_ptr<void>(made, raw));
    return *raw;
  }

  // Makes `shared` this world's T, before anything asked for one: a T kept across worlds (a run
  // that starts one content many times keeps its loaded resources). False if T was made already.
  template <class T>
  bool ShareSingleton(std::shared_ptr<T> shared) {
    const int slot = SingletonSlot<T>();
    std::lock_guard<std::mutex> lock(_singletonLock);
    if (FindSingletonLocked(slot)) return false;
    T* raw = shared.get();
    AddSingletonLocked(slot, std::shared_ptr<void>(std::move(shared), raw));
    return true;
  }

  // The first live component of exactly class T (in creation order), on active objects or not.
  // Every component made through a typed path is registered by class as it is attached, so this
  // is constant time for a class with one instance (GameMgr, PipeMgr, AudioMgr).
  template <class T>
  T* FirstOfClass() const {
    const size_t slot = static_cast<size_t>(ComponentClassSlot<T>());
    if (slot >= _byClass.size()) return nullptr;
    for (Component* c : _byClass[slot])
      if (!c->_destroyed && !c->_gameObject->destroyed()) return static_cast<T*>(c);
    return nullptr;
  }

  // Calls f(T&) for every live component of exactly class T, in creation order: on objects active
  // in the hierarchy, or on every object with includeInactive. No scene walk, no allocation.
  template <class T, class F>
  void ForEachOfClass(F&& f, bool includeInactive = false) const {
    const size_t slot = static_cast<size_t>(ComponentClassSlot<T>());
    if (slot < _byClass.size()) VisitLive<T>(_byClass[slot], f, includeInactive);
  }

  // As ForEachOfClass, for T and every class derived from it, class by class. A class's list is
  // tested once, by its first entry: the cost follows the classes in use, not the objects.
  template <class T, class F>
  void ForEachDerived(F&& f, bool includeInactive = false) const {
    for (size_t slot = 0; slot < _byClass.size(); ++slot)
      if (!_byClass[slot].empty() && dynamic_cast<T*>(_byClass[slot].front()))
        VisitLive<T>(_byClass[slot], f, includeInactive);
  }

  // Component singletons (GameMgr, AudioMgr, PipeMgr): the placed one, else one made on a new
  // object named after the class. The one found is kept, so a hook running while it is being
  // destroyed (its own OnDestroy writing the save) still reaches it rather than making another.
  template <class T>
  T& ComponentSingleton() {
    const size_t slot = static_cast<size_t>(ComponentClassSlot<T>());
    if (slot < _componentSingletons.size())
      if (Component* alive = _componentSingletons[slot].Get()) return *static_cast<T*>(alive);
    T* found = FirstOfClass<T>();
    if (!found) found = CreateObject(T::kTypeName)->template AddComponent<T>();
    RememberComponentSingleton(slot, found);
    return *found;
  }

 private:
  friend class GameObject;
  static int NextSingletonSlot();
  template <class T>
  static int SingletonSlot() {
    static const int slot = NextSingletonSlot();
    return slot;
  }
  struct SingletonEntry {
    int slot;
    std::shared_ptr<void> value;
  };
  void RememberComponentSingleton(size_t slot, Component* c);
  template <class T, class F>
  static void VisitLive(const std::vector<Component*>& list, F& f, bool includeInactive) {
    for (size_t i = 0; i < list.size(); ++i) {  // by index: f may add to the list
      Component* c = list[i];
      const GameObject* o = c->_gameObject;
      if (c->_destroyed || o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      f(*static_cast<T*>(c));
    }
  }

  friend class Component;
  void OnAttached(Component* c);
  void OnEnabledChanged(Component* c);
  void MergeNewcomers();
  void CollectSubtree(GameObject* o, std::vector<GameObject*>& out);
  void MarkDestroyed(GameObject* o);
  void Park(GameObject* root, GameObject* holder);
  void Awaken(Component* c);
  void EndBuild();
  void InsertOrdered(Component* c);
  void OnActivation(GameObject* o, bool nowActive);
  void RunStarts();
  template <class Hook>
  void RunHook(int list, Hook hook);
  void MergeInto(std::vector<Component*>& list, unsigned bit);
  void RegisterByClass(Component* c);
  void UnregisterByClass(Component* c);
  void SweepByClass();
  void RunPhysics(float scaledDt);
  void FlushDestroyed();
  // Hooks and registries of a leaving object; its components go to the graveyard unless kept.
  void FreeObject(GameObject* o, bool keep = false);
  // Inline: the save record and the managers are reached through it many times a frame.
  void* FindSingleton(int slot) const {
    if (slot < kFastSingletons) return _singletonFast[static_cast<size_t>(slot)].load(std::memory_order_acquire);
    return FindSingletonSlow(slot);
  }
  void* FindSingletonSlow(int slot) const;
  void* FindSingletonLocked(int slot) const;
  void AddSingletonLocked(int slot, std::shared_ptr<void> value);

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots;
  // Per hook (FixedUpdate, Update, LateUpdate): the live components whose class overrides it, by
  // (ExecutionOrder, order of waking).
  std::vector<Component*> _hooked[3];
  std::vector<std::vector<Component*>> _byClass;  // by ComponentClassSlot, in creation order
  std::vector<bool> _byClassDirty;  // by slot: holds components freed in this flush
  std::vector<size_t> _byClassToSweep;
  std::vector<Component*> _newcomers;  // awoken since the last merge into _ordered
  std::vector<Component*> _toStart;
  std::vector<Component*> _startScratch;
  std::vector<GameObject*> _dying;
  std::vector<std::unique_ptr<Component>> _graveyard;
  std::vector<Component*> _pendingAwake;
  std::vector<GameObject*> _toDestroy;
  std::vector<GameObject*> _flushBatch;  // kept with _toDestroy so a flush allocates nothing
  struct Parking {
    GameObject* root;
    Ref<GameObject> holder;
  };
  std::vector<Parking> _toRecycle, _parking;
  std::vector<GameObject*> _reviving;
  int _buildDepth = 0;
  long _sequence = 0;
  double _accumulator = 0;
  int _lastSteps = 0;

  Time _time;
  Input _input;
  Random _random;
  Clock _clock;
  Physics _physics;
  Scheduler _scheduler;
  Tweener _tweens;

  // Singletons: the fast table read without the lock, and every one made, in creation order (they
  // are released in reverse).
  static constexpr int kFastSingletons = 64;
  std::array<std::atomic<void*>, kFastSingletons> _singletonFast{};
  std::mutex _singletonLock;
  std::vector<SingletonEntry> _singletons;
  std::vector<Ref<Component>> _componentSingletons;  // by ComponentClassSlot
  long _awakeSequence = 0;
};

}  // namespace suds
