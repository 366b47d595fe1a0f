/*
 * Keeps used game objects for reuse at two levels. A pool holds idle objects in a ring: Store adds
 * at the tail, Get takes from the head, and Make supplies an object when no idle one is left.
 * TemplateCopies works per template path: it revives a copy parked under that path's holder, or
 * builds one when no spare can be revived. A pool made from a path draws on those spares through
 * Make, so its ring and the shared spares are separate stocks, filled by Warm and WarmSpares.
 */
#include "core/ObjectPools.h"

#include <algorithm>

#include "core/CarryItem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "core/TemplateSource.h"

namespace suds {

ObjectPools::ObjectPools(GameObject* recycle, TemplateFactory template_)
    : _recycle(recycle), _template(std::move(template_)) {}

ObjectPools::ObjectPools(GameObject* recycle, std::string templatePath)
    : _recycle(recycle), _path(std::move(templatePath)) {}

GameObject* ObjectPools::Make() {
  GameObject* obj = nullptr;
  if (!_path.empty()) {
    // A root in its template's pose, as the template itself would make it.
    GameObject* home = nullptr;
    obj = TemplateCopies::Instance().Make(_path, nullptr, home);
    // The item learns its spare holder here, before anyone changes it, so DestroyItem can later
    // park it instead of destroying it.
    if (CarryItem* item = obj ? obj->GetComponent<CarryItem>() : nullptr) item->KeepAsSpareIn(home);
  } else if (_template) {
    obj = _template(World::Current());
  } else {
    Log::Error("pool: no template to make a new object from");
    return nullptr;
  }
  if (!obj) {
    Log::Error("pool: the template made no object");
    return nullptr;
  }
  obj->transform().SetPosition(glm::vec3(0.0f));
  obj->transform().SetRotation(glm::quat(1, 0, 0, 0));
  return obj;
}

void ObjectPools::PushIdle(GameObject* obj) {
  // Unrolling restores age order: in a full ring of 16 with the head at 3, the newest object sits
  // in slot (3 + 15) % 16 = 2, and after the copy it is in slot 15 with the head at 0. An empty
  // ring skips the copy loop and gets at least 16 slots, so the modulo below never divides by
  // zero.
  if (_idle == _ring.size()) {
    // Full: unroll into a ring twice the size, oldest first.
    std::vector<Ref<GameObject>> grown;
    grown.reserve(std::max<size_t>(16, _ring.size() * 2));
    for (size_t i = 0; i < _idle; ++i) grown.push_back(std::move(_ring[(_head + i) % _ring.size()]));
    grown.resize(grown.capacity());
    _ring = std::move(grown);
    _head = 0;
  }
  _ring[(_head + _idle) % _ring.size()] = obj;
  ++_idle;
}

Ref<GameObject> ObjectPools::PopIdle() {
  // Needs at least one idle object, which the callers check first. The Ref may read null if the
  // object was destroyed while idle.
  Ref<GameObject> oldest = std::move(_ring[_head]);
  _ring[_head] = nullptr;
  _head = (_head + 1) % _ring.size();
  --_idle;
  return oldest;
}

GameObject* ObjectPools::Get(GameObject* parent) {
  GameObject* obj = nullptr;
  while (!obj && _idle > 0) obj = PopIdle().Get();  // an idle object destroyed behind our back is dropped
  if (!obj) obj = Make();
  if (!obj) return nullptr;
  obj->SetParent(parent, true);
  obj->transform().localPosition = glm::vec3(0.0f);
  obj->transform().localRotation = glm::quat(1, 0, 0, 0);
  return obj;
}

void ObjectPools::Store(GameObject* obj) {
  if (!obj) {
    Log::Warn("pool: asked to store nothing");
    return;
  }
  GameObject* holder = _recycle.Get();
  // Being under the holder is what marks an object as idle, so Store must see the object before
  // anything else moves it there.
  if (holder && obj->parent() == holder) {
    Log::Warn("pool: %s is already idle; not stored twice", obj->name().c_str());
    return;
  }
  obj->SetParent(holder, true);
  PushIdle(obj);
}

void ObjectPools::Clear() {
  while (_idle > 0)
    if (GameObject* obj = PopIdle().Get()) obj->world().Destroy(obj);
}

void ObjectPools::Warm(int count) {
  while (static_cast<int>(_idle) < count) {
    GameObject* obj = Make();
    if (!obj) return;  // logged by Make
    obj->SetParent(_recycle.Get(), true);
    PushIdle(obj);
  }
}

void ObjectPools::WarmSpares(int count) {
  if (!_path.empty()) TemplateCopies::Instance().Warm(_path, count);
}

// [SECTION] TemplateCopies

TemplateCopies& TemplateCopies::Instance() { return World::Current().Singleton<TemplateCopies>(); }

// The result points into the map's vector, so it is good only until another path is added. An
// unknown path is not remembered and is looked up again on the next call.
TemplateCopies::Kind* TemplateCopies::KindOf(const std::string& path) {
  if (Kind* known = _kinds.Find(path)) return known;
  TemplateFactory make = TemplateSource::Instance().Load(path);
  if (!make) return nullptr;
  Kind kind;
  kind.make = std::move(make);
  _kinds.Add(path, std::move(kind));
  return _kinds.Find(path);
}

GameObject* TemplateCopies::Holder(const std::string& path, Kind& kind) {
  if (GameObject* holder = kind.holder.Get()) return holder;
  World& world = World::Current();
  GameObject* root = _root.Get();
  if (!root) {
    root = world.CreateObject("SpareCopies");
    root->SetActive(false);  // spares wait unseen and get no hooks
    _root = root;
  }
  GameObject* holder = world.CreateObject(path, root);
  kind.holder = holder;
  return holder;
}

GameObject* TemplateCopies::Build(Kind& kind) {
  GameObject* made = kind.make(World::Current());
  if (!made) return nullptr;
  ++_built;
  // Poses are read once per template, from the first copy, before Make or Warm moves it and before
  // play can change it.
  if (kind.poses.empty()) ReadPoses(*made, kind.poses);
  return made;
}

GameObject* TemplateCopies::Make(const std::string& path, GameObject* parent, GameObject*& home) {
  home = nullptr;
  Kind* kind = KindOf(path);
  if (!kind) return nullptr;
  GameObject* holder = Holder(path, *kind);
  GameObject* made = nullptr;
  if (!holder->children().empty()) {
    GameObject* spare = holder->children().back();
    size_t at = 0;
    // Poses go on before Revive, so the copy wakes already in its template's shape. If Revive
    // refuses, a new copy is built below.
    ApplyPoses(*spare, kind->poses, at);
    if (spare->world().Revive(spare, parent)) made = spare;
  }
  if (!made) {
    made = Build(*kind);
    if (!made) return nullptr;
    made->SetParent(parent, false);
  }
  home = holder;
  return made;
}

void TemplateCopies::Warm(const std::string& path, int count) {
  Kind* kind = KindOf(path);
  if (!kind) return;
  GameObject* holder = Holder(path, *kind);
  // Counts by itself because Recycle parks copies only at the end of the frame, so the holder's
  // child count does not grow here. With 2 spares waiting and a count of 5, it builds three.
  for (int i = static_cast<int>(holder->children().size()); i < count; ++i) {
    GameObject* made = Build(*kind);
    if (!made) return;
    // An item built to wait never enters play until revived (the ledger does not count it).
    if (CarryItem* item = made->GetComponent<CarryItem>()) item->WarmAsSpareIn(holder);
    made->world().Recycle(made, holder);
  }
}

int TemplateCopies::SpareCount(const std::string& path) const {
  const Kind* kind = _kinds.Find(path);
  const GameObject* holder = kind ? kind->holder.Get() : nullptr;
  return holder ? static_cast<int>(holder->children().size()) : 0;
}

void TemplateCopies::ReadPoses(const GameObject& o, std::vector<Pose>& out) {
  const Transform& t = o.transform();
  out.push_back({t.localPosition, t.localRotation, t.localScale, o.activeSelf()});
  for (const GameObject* child : o.children()) ReadPoses(*child, out);
}

// Walks parent first, then children in order, just as ReadPoses does; the shared index keeps the
// two in step. For a root with children A (holding A1) and B, the indices are root 0, A 1, A1 2, B
// 3.
void TemplateCopies::ApplyPoses(GameObject& o, const std::vector<Pose>& poses, size_t& at) {
  if (at >= poses.size()) return;  // a tree that changed shape keeps the rest as it is
  const Pose& p = poses[at++];
  Transform& t = o.transform();
  t.localPosition = p.position;
  t.localRotation = p.rotation;
  t.localScale = p.scale;
  o.SetActive(p.active);
  for (GameObject* child : o.children()) ApplyPoses(*child, poses, at);
}

}  // namespace suds
