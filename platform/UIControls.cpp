/*
 * Runs a tap or a scripted change through to its handlers, and keeps the toggles of a group
 * consistent with each other. Toggle::Set is the centre: it asks the group's active members
 * whether a switch-off may happen, stores the value, has the group switch the others off, and then
 * notifies. The group does that by calling Set on its members again, so one click can run the
 * handlers of several toggles, those being switched off first.
 */
#include "platform/UIControls.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace suds {

// [SECTION] Button

void Button::DeclareFields(FieldList& f) { f("interactable", interactable)("onClick", onClick); }

bool Button::Click() {
  if (!IsClickable()) return false;
  // Keep our own copy: a handler may rewire this button's calls.
  const std::vector<UIEventCall> calls = onClick;
  InvokeEventCalls(calls, *this);
  _listeners.Invoke();
  return true;
}

// [SECTION] ToggleGroup

void ToggleGroup::DeclareFields(FieldList& f) { f("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::Start() { EnsureValidState(); }

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& m : _members)
    if (Toggle* t = m.Get(); t && t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : Toggles())
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  // Set refuses to switch off the last toggle that is on, so the flag is lifted for the loop and
  // then put back.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) t->SetIsOn(false);
  allowSwitchOff = allowed;
}

void ToggleGroup::Join(Toggle* t) {
  // Dropping the toggle before adding it keeps one entry per member; joining again moves it to the
  // end.
  std::erase_if(_members, [t](const Ref<Toggle>& m) { return !m || m.Get() == t; });
  _members.push_back(t);
}

void ToggleGroup::Leave(Toggle* t) {
  std::erase_if(_members, [t](const Ref<Toggle>& m) { return !m || m.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  for (Toggle* t : Toggles())
    if (t != on && t->isOn()) t->Set(false, true);
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  const std::vector<Toggle*> members = Toggles();
  if (!members.empty()) members.front()->SetIsOn(true);
}

// [SECTION] Toggle

void Toggle::DeclareFields(FieldList& f) {
  f("isOn", _isOn)("interactable", interactable)("group", _group)("onValueChanged", onValueChanged);
}

void Toggle::OnEnable() {
  ToggleGroup* g = _group.Get();
  if (!g) return;
  g->Join(this);
  // A toggle may come up already on. If two such toggles are enabled in turn, the second switches
  // the first off.
  if (_isOn && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = _group.Get()) g->Leave(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.Get()) old->Leave(this);
  _group = group;
  if (group && isActiveAndEnabled()) {
    group->Join(this);
    if (_isOn && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
  }
}

bool Toggle::InActiveGroup() const {
  const ToggleGroup* g = _group.Get();
  return g && g->isActiveAndEnabled() && isActiveAndEnabled();
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::Set(bool on, bool notify) {
  if (on == _isOn) return;
  // The group keeps one toggle on unless it allows switching off.
  if (!on && InActiveGroup() && !_group->allowSwitchOff) {
    bool another = false;
    for (Toggle* t : _group->Toggles()) another = another || (t != this && t->isOn());
    if (!another) return;
  }
  // Stored before the group is told. With A on and B clicked, A's own Set(false) looks for another
  // toggle that is on and finds B; in the other order A would refuse.
  _isOn = on;
  if (on && InActiveGroup()) _group->NotifyToggleOn(this);
  if (!notify) return;
  const std::vector<UIEventCall> calls = onValueChanged;
  InvokeEventCalls(calls, *this);
  _listeners.Invoke(on);
}

bool Toggle::Click() {
  if (!IsClickable()) return false;
  const bool before = _isOn;
  SetIsOn(!_isOn);
  // Compared afterwards because the group may have refused the change.
  return _isOn != before;
}

}  // namespace suds
