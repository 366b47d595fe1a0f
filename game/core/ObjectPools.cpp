#include "core/ObjectPools.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

ObjectPools::ObjectPools(GameObject* recycle, TemplateFactory template_)
    : _recycle(recycle), _template(std::move(template_)) {}

GameObject* ObjectPools::Make() {
  if (!_template) {
    Log::Error("pool: no template to make a new object from");
    return nullptr;
  }
  GameObject* obj = _template(World::Current());
  if (!obj) {
    Log::Error("pool: the template made no object");
    return nullptr;
  }
  obj->transform().SetPosition(glm::vec3(0.0f));
  obj->transform().SetRotation(glm::quat(1, 0, 0, 0));
  return obj;
}

void ObjectPools::PushIdle(GameObject* obj) {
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

}  // namespace suds
