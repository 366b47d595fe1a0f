#include "platform/World.h"

#include <algorithm>

#include "platform/Log.h"

namespace suds {

namespace {
World* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 50;
constexpr double kStepEpsilon = 1e-7;

enum HookList { kFixedList = 0, kUpdateList = 1, kLateList = 2 };

}  // namespace

World::World() { g_current = this; }

World::~World() {
  Shutdown();
  for (auto it = _singletons.rbegin(); it != _singletons.rend(); ++it) {
    if (it->slot < kFastSingletons) _singletonFast[static_cast<size_t>(it->slot)].store(nullptr);
    it->value.reset();
  }
  _singletons.clear();
  if (g_current == this) g_current = nullptr;
}

World& World::Current() {
  if (!g_current) {
    Log::Error("no world is running");
    std::abort();
  }
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// [SECTION] Objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  o->_sequence = ++_sequence;
  _objects.push_back(std::move(owned));
  _roots.push_back(o);
  if (parent) o->SetParent(parent, false);
  return o;
}

void World::Destroy(GameObject* object) {
  if (!object || object->_destroyed) return;
  MarkDestroyed(object);
  _toDestroy.push_back(object);
}

void World::MarkDestroyed(GameObject* o) {
  o->_destroyed = true;
  o->SyncComponentsLive();
  for (GameObject* child : o->_children) MarkDestroyed(child);
}

void World::Recycle(GameObject* object, GameObject* holder) {
  if (!object || object->_destroyed) return;
  Destroy(object);
  _toRecycle.push_back({object, holder});
}

bool World::Revive(GameObject* object, GameObject* parent) {
  if (!object || !object->_parked || (parent && parent->_destroyed)) return false;
  BuildScope scope(*this);
  _reviving.clear();
  CollectSubtree(object, _reviving);
  for (GameObject* o : _reviving) {
    o->_destroyed = false;
    o->_parked = false;
    o->_sequence = ++_sequence;
    for (auto& c : o->_components) c->_destroyed = false;
    o->SyncComponentsLive();
  }
  for (GameObject* o : _reviving) {
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      c->OnRecycled();
      OnAttached(c);
    }
  }
  object->SetParent(parent, false);
  return true;
}

void World::CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* child : o->_children) CollectSubtree(child, out);
}

namespace {
GameObject* FindIn(const std::vector<GameObject*>& list, std::string_view name) {
  for (GameObject* o : list) {
    if (o->destroyed()) continue;
    if (o->name() == name) return o;
    if (GameObject* found = FindIn(o->children(), name)) return found;
  }
  return nullptr;
}
GameObject* FindTagIn(const std::vector<GameObject*>& list, std::string_view tag) {
  for (GameObject* o : list) {
    if (o->destroyed()) continue;
    if (o->activeInHierarchy() && o->tag() == tag) return o;
    if (GameObject* found = FindTagIn(o->children(), tag)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* World::Find(std::string_view name) const { return FindIn(_roots, name); }
GameObject* World::FindWithTag(std::string_view tag) const { return FindTagIn(_roots, tag); }

GameObject* World::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* root : _roots) {
    if (root->destroyed() || root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// [SECTION] Component lifecycle

void World::OnAttached(Component* c) {
  c->_sequence = ++_sequence;
  c->_objectLive = c->_gameObject->activeInHierarchy() && !c->_gameObject->destroyed();
  RegisterByClass(c);
  if (_buildDepth > 0) {
    _pendingAwake.push_back(c);
    return;
  }
  Awaken(c);
}

void World::Awaken(Component* c) {
  if (c->_awoken || c->_destroyed || c->_gameObject->destroyed() || !c->_gameObject->activeInHierarchy()) return;
  c->_awoken = true;
  c->_awakeSequence = ++_awakeSequence;
  c->_executionOrder = c->ExecutionOrder();
  _newcomers.push_back(c);
  c->Awake();
  if (c->isActiveAndEnabled() && !c->_enabledCalled) {
    c->_enabledCalled = true;
    c->OnEnable();
    _toStart.push_back(c);
  }
}

void World::EndBuild() {
  if (--_buildDepth > 0) return;
  std::vector<Component*> pending;
  pending.swap(_pendingAwake);
  // Pending is in attach order: sorting by (order, attach sequence) keeps creation order within one order.
  std::sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) {
    const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->_sequence < b->_sequence;
  });
  for (Component* c : pending) Awaken(c);
  // The buffer goes back for the next build (unless a build inside a hook holds one), so
  // building in steady play allocates nothing.
  if (_pendingAwake.empty()) {
    pending.clear();
    _pendingAwake.swap(pending);
  }
}

void World::OnActivation(GameObject* o, bool nowActive) {
  if (!nowActive) _scheduler.StopOwnedBy(o);
  for (size_t i = 0; i < o->_components.size(); ++i) {
    Component* c = o->_components[i].get();
    if (nowActive) {
      if (!c->_awoken) {
        if (_buildDepth == 0) Awaken(c);
      } else if (c->_enabled && !c->_enabledCalled) {
        c->_enabledCalled = true;
        c->OnEnable();
        _toStart.push_back(c);
      }
    } else if (c->_enabledCalled) {
      c->_enabledCalled = false;
      c->OnDisable();
    }
  }
}

void World::OnEnabledChanged(Component* c) {
  if (!c->_awoken || !c->_gameObject->activeInHierarchy() || c->_destroyed) return;
  if (c->_enabled && !c->_enabledCalled) {
    c->_enabledCalled = true;
    c->OnEnable();
    _toStart.push_back(c);
  } else if (!c->_enabled && c->_enabledCalled) {
    c->_enabledCalled = false;
    c->OnDisable();
  }
}

void World::MergeNewcomers() {
  if (_newcomers.empty()) return;
  std::sort(_newcomers.begin(), _newcomers.end(), [](const Component* a, const Component* b) {
    return a->_executionOrder != b->_executionOrder ? a->_executionOrder < b->_executionOrder
                                                    : a->_awakeSequence < b->_awakeSequence;
  });
  MergeInto(_hooked[kFixedList], kHookFixedUpdate);
  MergeInto(_hooked[kUpdateList], kHookUpdate);
  MergeInto(_hooked[kLateList], kHookLateUpdate);
  _newcomers.clear();
}

// Merges the sorted newcomers that override `bit` into `list`, from the back, in place: a
// newcomer goes after every listed component of the same execution order.
void World::MergeInto(std::vector<Component*>& list, unsigned bit) {
  size_t added = 0;
  for (const Component* c : _newcomers) added += (c->_hooks & bit) != 0;
  if (added == 0) return;
  size_t old = list.size();
  list.resize(old + added);
  size_t write = list.size();
  size_t next = _newcomers.size();
  while (added > 0) {
    Component* fresh = _newcomers[next - 1];
    if (!(fresh->_hooks & bit)) {
      --next;
      continue;
    }
    if (old > 0 && list[old - 1]->_executionOrder > fresh->_executionOrder) {
      list[--write] = list[--old];
    } else {
      list[--write] = fresh;
      --next;
      --added;
    }
  }
}

void World::RegisterByClass(Component* c) {
  if (c->_classSlot < 0) return;
  const auto slot = static_cast<size_t>(c->_classSlot);
  if (slot >= _byClass.size()) _byClass.resize(slot + 1);
  _byClass[slot].push_back(c);
}

void World::UnregisterByClass(Component* c) {
  if (c->_classSlot < 0 || static_cast<size_t>(c->_classSlot) >= _byClass.size()) return;
  // Swept at the end of the flush, once per class: removing each one from its list as it goes
  // made freeing a world quadratic in the components of a class. Until then the lookups pass it
  // by as destroyed.
  const auto slot = static_cast<size_t>(c->_classSlot);
  if (slot >= _byClassDirty.size()) _byClassDirty.resize(_byClass.size(), false);
  if (!_byClassDirty[slot]) {
    _byClassDirty[slot] = true;
    _byClassToSweep.push_back(slot);
  }
}

void World::SweepByClass() {
  for (const size_t slot : _byClassToSweep) {
    std::erase_if(_byClass[slot], [](const Component* c) { return c->_destroyed; });
    _byClassDirty[slot] = false;
  }
  _byClassToSweep.clear();
}

void World::RunStarts() {
  // Components made by a Start hook start in this same pass.
  while (!_toStart.empty()) {
    _startScratch.clear();
    _startScratch.swap(_toStart);
    for (Component* c : _startScratch) {
      if (c->_started || !c->isActiveAndEnabled()) continue;
      c->_started = true;
      c->Start();
    }
  }
}

template <class Hook>
void World::RunHook(int which, Hook hook) {
  // Components awoken during this pass wait in _newcomers, so indices stay valid.
  const std::vector<Component*>& list = _hooked[which];
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // Read from the component alone: a loop over every hooked component touches no object.
    if (c->_started && c->isActiveAndEnabled()) (c->*hook)();
  }
}

// [SECTION] The frame

void World::Tick(float dt) {
  MakeCurrent();
  _time.unscaledDeltaTime = dt;
  const float scaled = dt * _time.timeScale;
  _time.deltaTime = scaled;
  _time.time += scaled;
  ++_time.frameCount;
  _scheduler.SetClock(_time.time, _time.frameCount);

  MergeNewcomers();
  RunStarts();
  RunPhysics(scaled);
  _time.deltaTime = scaled;
  RunHook(kUpdateList, &Component::Update);
  _scheduler.Resume(_time.time, _time.frameCount);
  _tweens.Update(scaled);
  RunHook(kLateList, &Component::LateUpdate);
  FlushDestroyed();
  _input.EndFrame();
}

void World::RunPhysics(float scaledDt) {
  _accumulator += scaledDt;
  _lastSteps = 0;
  while (_accumulator + kStepEpsilon >= Time::kFixedStep) {
    if (_lastSteps == kMaxPhysicsStepsPerFrame) {
      _accumulator = 0;  // a frame this long is a stall: drop the backlog instead of spiralling
      break;
    }
    _accumulator -= Time::kFixedStep;
    ++_lastSteps;
    _time.inFixedStep = true;
    _time.deltaTime = static_cast<float>(Time::kFixedStep);
    _time.fixedTime += Time::kFixedStep;
    RunHook(kFixedList, &Component::FixedUpdate);
    _physics.Step();
    _time.inFixedStep = false;
  }
  if (_accumulator < 0) _accumulator = 0;
}

// [SECTION] Destruction

void World::FlushDestroyed() {
  if (_toDestroy.empty()) return;
  // OnDestroy hooks may destroy more objects; keep going until none are left.
  while (!_toDestroy.empty()) {
    _flushBatch.clear();
    _flushBatch.swap(_toDestroy);
    for (GameObject* root : _flushBatch) {
      // A copy to recycle is kept unless it has nowhere to wait. One whose parent goes later in
      // the same frame left play first (a departing customer's items), so it is kept too; one
      // under a parent already gone was never recycled (Recycle found it destroyed).
      Ref<GameObject> holder;
      for (size_t i = 0; i < _toRecycle.size(); ++i)
        if (_toRecycle[i].root == root) {
          holder = _toRecycle[i].holder;
          _toRecycle[i] = _toRecycle.back();
          _toRecycle.pop_back();
          break;
        }
      GameObject* keepUnder = holder.Get();
      const bool keep = keepUnder && !keepUnder->_destroyed;
      _dying.clear();
      CollectSubtree(root, _dying);
      for (GameObject* o : _dying) FreeObject(o, keep);
      auto& siblings = root->_parent ? root->_parent->_children : _roots;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
      if (keep) {
        // Out of the tree now, so a parent destroyed later in this flush does not take it along.
        root->_parent = nullptr;
        _parking.push_back({root, holder});
      }
    }
  }
  for (auto& list : _hooked) std::erase_if(list, [](const Component* c) { return c->_destroyed; });
  std::erase_if(_newcomers, [](const Component* c) { return c->_destroyed; });
  std::erase_if(_toStart, [](const Component* c) { return c->_destroyed; });
  SweepByClass();
  for (const Parking& p : _parking) Park(p.root, p.holder.Get());
  _parking.clear();
  std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroyed && !o->_parked; });
  _graveyard.clear();
}

// A recycled tree becomes a copy that never woke, waiting under its holder. It still reads as
// destroyed, so scene walks and lookups pass it by as they pass a destroyed object.
void World::Park(GameObject* root, GameObject* holder) {
  _dying.clear();
  CollectSubtree(root, _dying);
  for (GameObject* o : _dying) {
    o->_parked = true;
    o->RenewToken();
    o->SyncComponentsLive();
    for (auto& c : o->_components) {
      c->_awoken = false;
      c->_started = false;
      c->_enabledCalled = false;
      c->RenewToken();
    }
  }
  root->_parent = holder;
  holder->_children.push_back(root);
  root->_transform.Moved();
  root->RefreshActive(holder->_activeInHierarchy);
}

void World::FreeObject(GameObject* o, bool keep) {
  o->_parked = false;  // a spare freed with its holder goes for good
  _scheduler.StopOwnedBy(o);
  for (auto& c : o->_components) {
    if (c->_enabledCalled) {
      c->_enabledCalled = false;
      c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    if (auto* collider = dynamic_cast<Collider*>(c.get())) _physics.OnColliderDestroyed(collider);
    c->_destroyed = true;
    UnregisterByClass(c.get());
  }
  if (keep) return;
  // Components are freed with the object, after every hook of the subtree has run.
  for (auto& c : o->_components) _graveyard.push_back(std::move(c));
  o->_components.clear();
}

void World::Shutdown() {
  for (GameObject* root : _roots) Destroy(root);
  FlushDestroyed();
  _graveyard.clear();
}

// [SECTION] Singletons

int World::NextSingletonSlot() {
  static std::atomic<int> next{0};
  return next.fetch_add(1);
}

void* World::FindSingletonSlow(int slot) const {
  std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(_singletonLock));
  return FindSingletonLocked(slot);
}

void* World::FindSingletonLocked(int slot) const {
  for (const auto& s : _singletons)
    if (s.slot == slot) return s.value.get();
  return nullptr;
}

void World::AddSingletonLocked(int slot, std::shared_ptr<void> value) {
  void* raw = value.get();
  _singletons.push_back({slot, std::move(value)});
  if (slot < kFastSingletons) _singletonFast[static_cast<size_t>(slot)].store(raw, std::memory_order_release);
}

void World::RememberComponentSingleton(size_t slot, Component* c) {
  if (slot >= _componentSingletons.size()) _componentSingletons.resize(slot + 1);
  _componentSingletons[slot] = c;
}

}  // namespace suds
