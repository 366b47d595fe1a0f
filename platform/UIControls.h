#pragma once
// UI controls: Button, Toggle and ToggleGroup. Read UIWidgets.h first (colours, event calls).
//
// [SECTION] The tap path
//   The frontend turns a tap on a control into Click(); tests and the autoplay player call the
//   same Click(). A control that is not interactable, or whose object is inactive (itself or a
//   parent, e.g. a hidden panel), ignores the click and Click() returns false.
//
// [SECTION] Handlers
//   Data-wired calls (fields "onClick" / "onValueChanged": [{"target": "../Panel",
//   "method": "OnCloseBtnClick"}]) run first, then the listeners code added, in the order added.
//   A handler may add or remove listeners, or hide the panel the control is on: the click being
//   handled still reaches every handler that was listening when it began.
//
// [SECTION] Toggle groups
//   Turning a grouped toggle on turns the group's other toggles off (each notified). Unless the
//   group allows switching off, the one toggle that is on cannot be turned off (a click on it does
//   nothing), and when the group starts with none on, its first toggle is turned on. A toggle
//   belongs to its group while it is active; the rules above apply among active members.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIWidgets.h"

namespace suds {

// Listener lists with ids, safe to change while a handler runs.
template <class... Args>
class UIListeners {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    _handlers.push_back({++_nextId, std::move(h)});
    return _nextId;
  }
  void Remove(int id) {
    std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { _handlers.clear(); }
  size_t size() const { return _handlers.size(); }
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = _handlers;
    for (const Entry& e : snapshot)
      if (e.handler) e.handler(args...);
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> _handlers;
  int _nextId = 0;
};

class Button : public Component {
  SUDS_COMPONENT(Button)
 public:
  bool interactable = true;          // "clickable": false greys the button and ignores taps
  std::vector<UIEventCall> onClick;  // data-wired handlers

  void DeclareFields(FieldList& fields) override;

  int AddClickListener(std::function<void()> handler) { return _listeners.Add(std::move(handler)); }
  void RemoveClickListener(int id) { _listeners.Remove(id); }
  void RemoveAllClickListeners() { _listeners.Clear(); }

  // Would a tap reach the handlers now?
  bool IsClickable() const { return interactable && isActiveAndEnabled(); }
  // The tap path. True when the handlers ran.
  bool Click();

 private:
  UIListeners<> _listeners;
};

class Toggle;

class ToggleGroup : public Component {
  SUDS_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  void DeclareFields(FieldList& fields) override;
  void Start() override;

  // Active member toggles, in the order they joined.
  std::vector<Toggle*> Toggles() const;
  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;  // the first member that is on, or null
  void SetAllTogglesOff();       // allowed whatever allowSwitchOff says

 private:
  friend class Toggle;
  void Join(Toggle* t);
  void Leave(Toggle* t);
  void NotifyToggleOn(Toggle* on);  // turns the other members off
  void EnsureValidState();
  std::vector<Ref<Toggle>> _members;
};

class Toggle : public Component {
  SUDS_COMPONENT(Toggle)
 public:
  bool interactable = true;
  std::vector<UIEventCall> onValueChanged;  // data-wired; called on every change

  void DeclareFields(FieldList& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  bool isOn() const { return _isOn; }
  // Changes the value with the group's rules and notifies on a change.
  void SetIsOn(bool on);
  // Changes the value only; no handler runs and the group is not told.
  void SetIsOnWithoutNotify(bool on) { _isOn = on; }

  ToggleGroup* group() const { return _group.Get(); }
  // Moves the toggle to `group` (null: none); an active toggle that is on claims the new group.
  void SetGroup(ToggleGroup* group);

  int AddValueChangedListener(std::function<void(bool)> handler) { return _listeners.Add(std::move(handler)); }
  void RemoveValueChangedListener(int id) { _listeners.Remove(id); }
  void RemoveAllValueChangedListeners() { _listeners.Clear(); }

  bool IsClickable() const { return interactable && isActiveAndEnabled(); }
  // The tap path: flips the value where the group allows. True when the value changed.
  bool Click();

 private:
  friend class ToggleGroup;
  bool InActiveGroup() const;
  void Set(bool on, bool notify);

  bool _isOn = false;
  Ref<ToggleGroup> _group;
  UIListeners<bool> _listeners;
};

}  // namespace suds
