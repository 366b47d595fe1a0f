#pragma once
// Test helper: sets a component's declared fields from JSON the way the level loader does
// (inside a build, references resolved once everything exists), without the loader itself.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Fields.h"
#include "platform/World.h"

namespace suds::test {

class JsonFields : public FieldContext {
 public:
  explicit JsonFields(GameObject* self) : _self(self) {}

  GameObject* Resolve(const std::string& path) override {
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) return _self->Find(path);
    return _self->world().FindPath(path);
  }
  void Defer(std::function<void()> fix) override { _deferred.push_back(std::move(fix)); }
  void Report(const std::string& problem) override { problems.push_back(problem); }

  // Reads every key of `data` into the component's fields; problems end up in `problems`.
  void Apply(Component& c, const nlohmann::json& data) {
    FieldList fields;
    c.DeclareFields(fields);
    for (auto it = data.begin(); it != data.end(); ++it) {
      const FieldDecl* decl = fields.Find(it.key());
      if (!decl) {
        problems.push_back("unknown field " + it.key());
        continue;
      }
      if (std::string p = decl->read(it.value(), *this); !p.empty()) problems.push_back(it.key() + ": " + p);
    }
    for (auto& fix : _deferred) fix();
    _deferred.clear();
  }

  std::vector<std::string> problems;

 private:
  GameObject* _self;
  std::vector<std::function<void()>> _deferred;
};

// Adds a T to `object` with its fields read from `json` before it awakes, as a prefab does.
template <class T>
T* AddWithData(GameObject* object, const std::string& json, std::vector<std::string>* problems = nullptr) {
  World::BuildScope build(object->world());
  T* c = object->AddComponent<T>();
  JsonFields ctx(object);
  ctx.Apply(*c, nlohmann::json::parse(json));
  if (problems) *problems = ctx.problems;
  return c;
}

}  // namespace suds::test
