#include "platform/World.h"

#include <algorithm>

#include "platform/Log.h"

namespace suds {

namespace {
World* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 50;
constexpr double kStepEpsilon = 1e-7;

}  // namespace

World::World() { g_current = this; }

World::~World() {
  Shutdown();
  for (auto it = _singletons.rbegin(); it != _singletons.rend(); ++it) it->value.reset();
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
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) o->_destroyed = true;
  _toDestroy.push_back(object);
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
  if (_buildDepth > 0) {
    _pendingAwake.push_back(c);
    return;
  }
  Awaken(c);
}

void World::Awaken(Component* c) {
  if (c->_awoken || c->_destroyed || c->_gameObject->destroyed() || !c->_gameObject->activeInHierarchy()) return;
  c->_awoken = true;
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
  std::stable_sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  for (Component* c : pending) Awaken(c);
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
  // Newcomers are in creation order; a stable merge keeps (order, creation) sorting.
  std::stable_sort(_newcomers.begin(), _newcomers.end(), [](const Component* a, const Component* b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  const size_t old = _ordered.size();
  _ordered.insert(_ordered.end(), _newcomers.begin(), _newcomers.end());
  std::inplace_merge(_ordered.begin(), _ordered.begin() + static_cast<long>(old), _ordered.end(),
                     [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
  _newcomers.clear();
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
void World::RunHook(Hook hook) {
  // Components awoken during this pass wait in _newcomers, so indices stay valid.
  for (size_t i = 0; i < _ordered.size(); ++i) {
    Component* c = _ordered[i];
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
  RunHook(&Component::Update);
  _scheduler.Resume(_time.time, _time.frameCount);
  _tweens.Update(scaled);
  RunHook(&Component::LateUpdate);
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
    RunHook(&Component::FixedUpdate);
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
    std::vector<GameObject*> batch;
    batch.swap(_toDestroy);
    for (GameObject* root : batch) {
      _dying.clear();
      CollectSubtree(root, _dying);
      for (GameObject* o : _dying) FreeObject(o);
      auto& siblings = root->_parent ? root->_parent->_children : _roots;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
    }
  }
  std::erase_if(_ordered, [](const Component* c) { return c->_destroyed; });
  std::erase_if(_newcomers, [](const Component* c) { return c->_destroyed; });
  std::erase_if(_toStart, [](const Component* c) { return c->_destroyed; });
  std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroyed; });
  _graveyard.clear();
}

void World::FreeObject(GameObject* o) {
  _scheduler.StopOwnedBy(o);
  for (auto& c : o->_components) {
    if (c->_enabledCalled) {
      c->_enabledCalled = false;
      c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    if (auto* collider = dynamic_cast<Collider*>(c.get())) _physics.OnColliderDestroyed(collider);
    c->_destroyed = true;
  }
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

void* World::FindSingleton(std::type_index key) {
  for (auto& s : _singletons)
    if (s.key == key) return s.value.get();
  return nullptr;
}
void World::RememberComponentSingleton(std::type_index key, Component* c) {
  for (auto& known : _componentSingletons)
    if (known.key == key) {
      known.ref = c;
      return;
    }
  _componentSingletons.push_back({key, c});
}

void* World::FindSingletonLocked(std::type_index key) { return FindSingleton(key); }

}  // namespace suds
