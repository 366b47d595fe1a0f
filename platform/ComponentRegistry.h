#pragma once
// ComponentRegistry: which component class a type name in a prefab or level file makes. Read
// Fields.h first (what a component declares), then Prefab.h (who asks the registry).
//
// Registration is explicit: the app calls RegisterPlatformComponents and the game adds its own
// classes with registry.Add<DryMachine>(). Nothing registers itself from a static initialiser,
// because a static library drops translation units that nothing refers to.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace suds {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Registers T under T::kTypeName (see SUDS_COMPONENT). T must be default-constructible.
  template <class T>
  void Add() {
    Add(T::kTypeName, [] { return std::unique_ptr<Component>(Component::Make<T>()); });
  }
  // Registers a factory under `typeName`. A name registered twice keeps the later factory, and
  // the repeat is logged: two classes claiming one name is a build mistake worth seeing.
  void Add(std::string typeName, Factory factory);

  // A new, unattached component of that type, or null when the name is not registered.
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  bool Has(std::string_view typeName) const;
  // Registered names in registration order.
  std::vector<std::string> TypeNames() const;

 private:
  struct Entry {
    std::string name;
    Factory factory;
  };
  const Entry* Find(std::string_view typeName) const;
  std::vector<Entry> _entries;
};

// Adds every component class of the runtime layer (colliders, movers, navigation).
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace suds
