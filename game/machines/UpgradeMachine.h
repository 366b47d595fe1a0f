#pragma once
// UpgradeMachine: the upgrade desk. Read MachineCell.h first.
//
// The desk activates itself, without payment, as soon as the registry offers it; once active, the
// player walking into its volume opens the upgrade panel (GameMgr::UpgradePanel) for the desk's
// area.
#include "machines/MachineCell.h"

namespace suds {

class Collider;

class UpgradeMachine : public MachineCell {
  SUDS_COMPONENT(UpgradeMachine)
 public:
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace suds
