/*
 * Keeps a list of type names paired with factories, which Create searches to build a component
 * from its name. Lookup is a linear scan, and the list order is the registration order that
 * TypeNames reports.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/CharacterMover.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UIControls.h"
#include "platform/UIWidgets.h"
#include "platform/nav/Navigation.h"

namespace suds {

void ComponentRegistry::Add(std::string typeName, Factory factory) {
  for (Entry& e : _entries) {
    if (e.name != typeName) continue;
    Log::Warn("component type \"%s\" registered twice; the later one is kept", typeName.c_str());
    // Replacing in place keeps the name's position and leaves one entry per name, so Find's first
    // match is the only one.
    e.factory = std::move(factory);
    return;
  }
  _entries.push_back({std::move(typeName), std::move(factory)});
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) const {
  for (const Entry& e : _entries)
    if (e.name == typeName) return &e;
  return nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  const Entry* e = Find(typeName);
  // An unregistered name and an entry with an empty factory both give null; calling an empty
  // std::function would throw.
  return e && e->factory ? e->factory() : nullptr;
}

bool ComponentRegistry::Has(std::string_view typeName) const { return Find(typeName) != nullptr; }

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> names;
  names.reserve(_entries.size());
  for (const Entry& e : _entries) names.push_back(e.name);
  return names;
}

// Call this before adding a class meant to replace one of these names, since the later factory
// wins.
void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Add<Collider>();
  registry.Add<CharacterMover>();
  registry.Add<NavFloor>();
  registry.Add<PathFinder>();
  registry.Add<Animator>();
  registry.Add<AudioSource>();
  registry.Add<Canvas>();
  registry.Add<Text>();
  registry.Add<Image>();
  registry.Add<ScrollRect>();
  registry.Add<Button>();
  registry.Add<Toggle>();
  registry.Add<ToggleGroup>();
  registry.Add<LineRenderer>();
}

}  // namespace suds
