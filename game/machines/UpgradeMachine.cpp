#include "machines/UpgradeMachine.h"

#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace suds {

void UpgradeMachine::Update() {
  // The desk costs nothing: it becomes active the moment the registry offers it.
  if (MachineMgr::Instance().CheckMachineLocked(Id)) Unlock();
}

void UpgradeMachine::OnTriggerEnter(Collider* other) {
  if (_lockState != MachineLockState::Active || !other || !other->gameObject()->CompareTag("Player")) return;
  // needs: GameMgr::Instance().UpgradePanel->Show(GroupId) once the upgrade panel exists.
}

}  // namespace suds
