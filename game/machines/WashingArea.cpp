/*
 * Turns bodies touching the loading volume into carriers and hands them to the linked dryer while
 * it is idle. CarrierOfBody does the tag lookup; the stay handler also lights the hint, and the
 * exit handler puts it out.
 */
#include "machines/WashingArea.h"

#include "carry/PlayerController.h"
#include "carry/Role.h"
#include "shop/GameMgr.h"
#include "machines/DryMachine.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace suds {

Role* CarrierOfBody(Collider* other, bool withManagers) {
  GameObject* body = other ? other->gameObject() : nullptr;
  if (!body) return nullptr;
  // Taken from the game manager, not the touching body, so it can be null despite the tag.
  if (body->CompareTag("Player")) return GameMgr::Instance().Player.Get();
  // Porters and managers carry through their Role; no need to know the Porter class here.
  if (body->CompareTag("AIPlayer") || (withManagers && body->CompareTag("AIManager")))
    return body->GetComponentInParent<Role>();
  return nullptr;
}

void WashingArea::DeclareFields(FieldList& fields) { fields("_demandTip", _demandTip); }

void WashingArea::ShowDemandTip(bool show) {
  if (Animator* tip = _demandTip.Get()) tip->SetBool("Show", show);
}

void WashingArea::OnTriggerStay(Collider* other) {
  DryMachine* machine = _dryMachine.Get();
  if (!machine || machine->State != MachineState::Idle) return;
  Role* role = CarrierOfBody(other, true);
  if (!role) return;
  if (other->gameObject()->CompareTag("Player") && role->CheckEmpty() && !role->CheckMove()) ShowDemandTip(true);
  _player = role;
  machine->OnRoleStay(role);
}

// Does not look at the machine's state, so the hint goes out even if the machine stopped being
// idle meanwhile.
void WashingArea::OnTriggerExit(Collider* other) {
  if (other && other->gameObject()->CompareTag("Player")) ShowDemandTip(false);
}

}  // namespace suds
