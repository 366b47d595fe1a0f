#include "machines/MachineMgr.h"

#include "machines/MachineCell.h"
#include "platform/World.h"

namespace suds {

MachineMgr& MachineMgr::Instance() { return World::Current().Singleton<MachineMgr>(); }
void MachineMgr::InitData(const MachineCellMap& cells) {
  for (const auto& [id, cell] : cells) machineCells.emplace_back(id, cell);
}
void MachineMgr::ActiveMachine(int32_t) {}
void MachineMgr::StateUpdate() {}
MachineLockState MachineMgr::GetLockState(int32_t) const { return MachineLockState::Disabled; }
bool MachineMgr::CheckMachineLocked(int32_t) const { return false; }
bool MachineMgr::CheckMachineActive(int32_t) const { return false; }
bool MachineMgr::CheckActiveMachineType(MachineType) const { return false; }
std::vector<int32_t> MachineMgr::GetUnlockShopperIds() const { return {}; }
std::vector<MachineCell*> MachineMgr::GetIdleWorkMachine(MachineType) const { return {}; }
std::vector<MachineCell*> MachineMgr::GetIdleWorkMachineByGroupAndOutcome(CarryType, int32_t) const { return {}; }
std::vector<MachineCell*> MachineMgr::GetIdleWorkMachineByGroupAndIncome(CarryType, int32_t) const { return {}; }
std::vector<MachineCell*> MachineMgr::GetIdleWorkMachineByGroupAndIncomeWithout(CarryType, int32_t) const {
  return {};
}
MachineCell* MachineMgr::GetReceptionCellByArea(int32_t) const { return nullptr; }
MachineCell* MachineMgr::GetMachine(int32_t) const { return nullptr; }
void MachineMgr::StartBreakdownRoll() {}
void MachineMgr::OnMachineBorke() {}

}  // namespace suds
