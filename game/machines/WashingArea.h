#pragma once
// WashingArea: the loading trigger volume of a DryMachine (read DryMachine.h first). A carrier
// that stays in it while the machine is Idle is offered to the machine's OnRoleStay; the player
// standing empty-handed and still lights the demand hint.
//
// Carriers by tag: "Player" (the game manager's player), "AIPlayer" and "AIManager" (the body's
// porter, found as its Role). Other bodies are ignored.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Animator;
class Collider;
class DryMachine;
class Role;

class WashingArea : public Component {
  SUDS_COMPONENT(WashingArea)
 public:
  Ref<Role> _player;           // the last carrier served
  Ref<DryMachine> _dryMachine;  // set by the machine's first frame
  Ref<Animator> _demandTip;    // content, optional: hint above the machine, bool "Show"

  void DeclareFields(FieldList& fields) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  void ShowDemandTip(bool show);
};

// The carrier a body stands for, by the tags listed above; `withManagers` false leaves managers
// out (the unloading area). Null for any other body.
Role* CarrierOfBody(Collider* other, bool withManagers);

}  // namespace suds
