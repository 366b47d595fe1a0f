#include "staff/WorkerMgr.h"

#include <algorithm>

#include "analytics/SdkInit.h"
#include "core/GameMgr.h"
#include "core/SaveSystem.h"
#include "machines/MachineMgr.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

namespace {

constexpr float kBenchRateFactor = 0.2f;

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

WorkerMgr& WorkerMgr::Instance() { return World::Current().Singleton<WorkerMgr>(); }

void WorkerMgr::InitData(const OrderedMap<int, UpgradeDataCell>& cells, const std::vector<Worker*>& /*workerList*/,
                         const std::vector<Porter*>& /*porterList*/) {
  upgradedatas = cells;
  LockedCellIds.clear();
  PorterCarryAmountByArea.clear();
  PorterMoveSpeedByArea.clear();
  const ConfigData& config = GameMgr::Config();
  PlayerCarryAmount = config.PlayerDefaultCarryMax;
  PlayerMoveSpeed = config.PlayerSpeed;
  ResetAvailableCells();

  // Every hire before every upgrade, whatever order they were bought in.
  const SaveList<int32_t>& bought = SaveData().ActiveUpgradeIds;
  for (int32_t id : bought) {
    const UpgradeDataCell* row = upgradedatas.Find(id);
    if (!row) {
      Log::Warn("WorkerMgr: saved upgrade %d has no table row; skipped", id);
    } else if (row->Type == BuyType::UnLockWorker) {
      UnLockWorker(*row);
    }
  }
  for (int32_t id : bought) {
    const UpgradeDataCell* row = upgradedatas.Find(id);
    if (row && row->Type == BuyType::Upgrade) UpgradeWorker(*row);
  }
}

void WorkerMgr::Update() { ResetAvailableCells(); }

bool WorkerMgr::Qualifies(const UpgradeDataCell& row) const {
  const SaveList<int32_t>& bought = SaveData().ActiveUpgradeIds;
  for (int32_t need : row.UnlockUpgradeId)
    if (need != 0 && !bought.Contains(need)) return false;
  for (int32_t need : row.UnlockMachineId)
    if (need != 0 && !MachineMgr::Instance().CheckMachineActive(need)) return false;
  return true;
}

void WorkerMgr::ResetAvailableCells() {
  const SaveList<int32_t>& bought = SaveData().ActiveUpgradeIds;
  for (const auto& [id, row] : upgradedatas) {
    if (bought.Contains(id) || Contains(LockedCellIds, id)) continue;
    if (Qualifies(row)) LockedCellIds.push_back(id);
  }
}

std::vector<int>& WorkerMgr::ActiveUpgradeCell(int id) {
  SaveData().ActiveUpgradeIds.Add(id);
  WriteGameSaveData();
  std::erase(LockedCellIds, id);
  if (const UpgradeDataCell* row = upgradedatas.Find(id)) {
    if (row->Type == BuyType::UnLockWorker) UnLockWorker(*row);
    if (row->Type == BuyType::Upgrade) UpgradeWorker(*row);
  } else {
    Log::Warn("WorkerMgr: bought upgrade %d has no table row; nothing applied", id);
  }
  ResetAvailableCells();
  SdkInit::ProgressEvent(ProgressionStatus::Complete, "Upgrade", std::to_string(id));
  return LockedCellIds;
}

std::vector<UpgradeDataCell> WorkerMgr::GetUnableUpgradeCells() const {
  std::vector<UpgradeDataCell> rows;
  const SaveList<int32_t>& bought = SaveData().ActiveUpgradeIds;
  for (const auto& [id, row] : upgradedatas)
    if (!bought.Contains(id)) rows.push_back(row);
  return rows;
}

void WorkerMgr::UnLockWorker(const UpgradeDataCell& /*row*/) {
  // Porters and bench workers are placed with the staff; until then a hire brings nobody in.
}

void WorkerMgr::UpgradeWorker(const UpgradeDataCell& row) {
  switch (row.WorkerType) {
    case WorkerType::Player:
      PlayerCarryAmount += row.MaxCarry;
      PlayerMoveSpeed += row.Speed;
      break;
    case WorkerType::Porter:
    case WorkerType::Manager:
      // Only where the area has hired someone; an upgrade for an empty area is lost.
      if (auto carry = PorterCarryAmountByArea.find(row.GroupId); carry != PorterCarryAmountByArea.end())
        carry->second += row.MaxCarry;
      if (auto speed = PorterMoveSpeedByArea.find(row.GroupId); speed != PorterMoveSpeedByArea.end())
        speed->second += row.Speed;
      break;
    case WorkerType::IronWorker: IronWorkerSpeed += row.Speed * kBenchRateFactor; break;
    case WorkerType::Tailor: TailorSpeed += row.Speed * kBenchRateFactor; break;
    case WorkerType::ShoesCleaner: CleanShoesSpeed += row.Speed * kBenchRateFactor; break;
    case WorkerType::BagCleaner: CleanBagSpeed += row.Speed * kBenchRateFactor; break;
  }
}

}  // namespace suds
