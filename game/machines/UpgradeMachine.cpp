#include "machines/UpgradeMachine.h"

#include "shop/GameMgr.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "presentation/UpgradePanel.h"

namespace suds {

void UpgradeMachine::Update() {
  // The desk costs nothing: it becomes active the moment the registry offers it.
  if (MachineMgr::Instance().CheckMachineLocked(Id)) Unlock();
}

void UpgradeMachine::OnTriggerEnter(Collider* other) {
  if (_lockState != MachineLockState::Active || !other || !other->gameObject()->CompareTag("Player")) return;
  GameMgr* mgr = GameMgr::Current();
  if (UpgradePanel* panel = mgr ? mgr->UpgradePanel.Get() : nullptr) {
    panel->Show(GroupId);
  } else {
    Log::Warn("UpgradeMachine %d: no upgrade panel to open", Id);
  }
}

}  // namespace suds
