/*
 * Passes a component's queries, enable changes and routines on to its object and world, and
 * numbers component classes.
 */
#include "platform/Component.h"

#include <atomic>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

// The first class to ask gets 0, the next 1; the atomic counter keeps numbers unique across
// threads.
int detail::NextComponentClassSlot() {
  static std::atomic<int> next{0};
  return next.fetch_add(1);
}

Transform& Component::transform() const { return _gameObject->transform(); }
World& Component::world() const { return _gameObject->world(); }
const std::string& Component::name() const { return _gameObject->name(); }
const std::string& Component::tag() const { return _gameObject->tag(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again stops here, so the world is told only of real changes.
  if (_enabled == enabled) return;
  _enabled = enabled;
  world().OnEnabledChanged(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!_gameObject || !_gameObject->activeInHierarchy() || _destroyed) {
    Log::Warn("%s on \"%s\": a routine cannot start on an inactive object", TypeName(), name().c_str());
    return {};
  }
  return world().scheduler().Start(_gameObject, std::move(routine), this);
}

void Component::StopAllCoroutines() { world().scheduler().StopStartedBy(this); }

}  // namespace suds
