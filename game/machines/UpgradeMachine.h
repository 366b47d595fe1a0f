#pragma once
// UpgradeMachine: the upgrade desk, plus the two machine kinds that only take part in lock states
// and buying (WorkBench, ColourantCreator). Read MachineCell.h first.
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

class WorkBench : public MachineCell {
  SUDS_COMPONENT(WorkBench)
};

class ColourantCreator : public MachineCell {
  SUDS_COMPONENT(ColourantCreator)
};

}  // namespace suds
