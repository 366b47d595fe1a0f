#pragma once
// WorkBench: a machine kind that only takes part in lock states and buying; it has no work of its
// own. Read MachineCell.h first.
#include "machines/MachineCell.h"

namespace suds {

class WorkBench : public MachineCell {
  SUDS_COMPONENT(WorkBench)
};

}  // namespace suds
