#include "core/ObjectPools.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

ObjectPools::ObjectPools(GameObject* recycle, TemplateFactory template_)
    : _recycle(recycle), _template(std::move(template_)) {}

GameObject* ObjectPools::Get(GameObject* parent) {
  GameObject* obj = nullptr;
  while (!obj && !pools.empty()) {
    obj = pools.front().Get();  // an idle object destroyed behind our back is simply dropped
    pools.pop_front();
  }
  if (!obj) {
    if (!_template) {
      Log::Error("pool: no template to make a new object from");
      return nullptr;
    }
    obj = _template(World::Current());
    if (!obj) {
      Log::Error("pool: the template made no object");
      return nullptr;
    }
    obj->transform().SetPosition(glm::vec3(0.0f));
    obj->transform().SetRotation(glm::quat(1, 0, 0, 0));
  }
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
  pools.push_back(obj);
}

void ObjectPools::Clear() {
  while (!pools.empty()) {
    if (GameObject* obj = pools.front().Get()) obj->world().Destroy(obj);
    pools.pop_front();
  }
}

}  // namespace suds
