/*
 * Applies bought upgrade rows to the staff and keeps the list of rows on offer. InitData rebuilds
 * hires, offers and the player's and areas' values from the table and the saved purchases; later
 * purchases go one at a time through ActiveUpgradeCell, which uses the same UnLockWorker and
 * UpgradeWorker. Update refreshes the offers when the saved purchases or machines change. PorterId
 * and PorterAlive must be set before InitData, or saved porter hires bring nobody in.
 */
#include "staff/WorkerMgr.h"

#include <algorithm>

#include "analytics/SdkInit.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "machines/MachineMgr.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "staff/Porter.h"
#include "staff/Worker.h"

namespace suds {

namespace {

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

template <class T>
bool Holds(const std::vector<Ref<T>>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
std::vector<Ref<T>> WithoutNulls(const std::vector<T*>& list) {
  std::vector<Ref<T>> kept;
  for (T* item : list)
    if (item) kept.emplace_back(item);
  return kept;
}

// The kinds hired from WorkerList. Each also has a rate in BenchRate, so a kind added here needs a
// case there.
bool IsBenchWorker(WorkerType kind) {
  return kind == WorkerType::IronWorker || kind == WorkerType::Tailor || kind == WorkerType::ShoesCleaner ||
         kind == WorkerType::BagCleaner;
}

}  // namespace

WorkerMgr& WorkerMgr::Instance() { return World::Current().Singleton<WorkerMgr>(); }

void WorkerMgr::InitData(const OrderedMap<int, UpgradeDataCell>& cells, const std::vector<Worker*>& workerList,
                         const std::vector<Porter*>& porterList) {
  upgradedatas = cells;
  // Makes the next Update recompute the offers, whatever the old snapshot held.
  _offerInputs.known = false;
  WorkerList = WithoutNulls(workerList);
  PorterList = WithoutNulls(porterList);
  LockedCellIds.clear();
  ActiveWorkerList.clear();
  ActivePorterList.clear();
  PorterCarryAmountByArea.clear();
  PorterMoveSpeedByArea.clear();
  const ConfigData& config = GameMgr::Config();
  PlayerCarryAmount = config.PlayerDefaultCarryMax;
  PlayerMoveSpeed = config.PlayerSpeed;
  ResetAvailableCells();

  // Every hire before every upgrade, so an upgrade bought before its area's first hire still
  // lands on the hiring row's values.
  const SaveList<int32_t>& bought = SaveData().ActiveUpgradeIds;
  int unknown = 0;
  int32_t firstUnknown = 0;
  for (int32_t id : bought) {
    const UpgradeDataCell* row = upgradedatas.Find(id);
    if (!row) {
      if (unknown++ == 0) firstUnknown = id;
    } else if (row->Type == BuyType::UnLockWorker) {
      UnLockWorker(*row);
    }
  }
  // A table changed between versions: the ids are kept in the save but mean nothing now.
  if (unknown > 0) {
    Log::Warn("WorkerMgr: %d saved upgrade id(s) have no table row (first: upgrade %d); kept, skipped", unknown, firstUnknown);
  }
  // An area with a saved hire has its base values by now, so additions find an entry: a base carry
  // of 2 and an upgrade of 1 give 3, whichever was bought first.
  for (int32_t id : bought) {
    const UpgradeDataCell* row = upgradedatas.Find(id);
    if (row && row->Type == BuyType::Upgrade) UpgradeWorker(*row);
  }
}

void WorkerMgr::Update() {
  if (OfferInputsUnchanged()) return;
  ResetAvailableCells();
  RememberOfferInputs();
}

// Compares by element and order, and a changed length counts as a difference too. The offer list
// is part of the snapshot, so a purchase that alters it leads to one more recompute in Update.
bool WorkerMgr::OfferInputsUnchanged() const {
  const GameSaveData& save = SaveData();
  const auto same = [](const auto& kept, const auto& now) { return std::equal(kept.begin(), kept.end(), now.begin(), now.end()); };
  return _offerInputs.known && same(_offerInputs.bought, save.ActiveUpgradeIds) &&
         same(_offerInputs.machines, save.ActiveMachineIds) && _offerInputs.offered == LockedCellIds;
}

// Has to run after ResetAvailableCells: taken earlier, the snapshot would lack the ids just
// offered and the next Update would recompute again.
void WorkerMgr::RememberOfferInputs() {
  const GameSaveData& save = SaveData();
  _offerInputs.bought.assign(save.ActiveUpgradeIds.begin(), save.ActiveUpgradeIds.end());
  _offerInputs.machines.assign(save.ActiveMachineIds.begin(), save.ActiveMachineIds.end());
  _offerInputs.offered = LockedCellIds;
  _offerInputs.known = true;
}

// Every listed upgrade must be bought and every listed machine active. A 0 entry is skipped, so a
// list of 0 and 5 asks only for 5, and a row with empty lists qualifies at once.
bool WorkerMgr::Qualifies(const UpgradeDataCell& row) const {
  const SaveList<int32_t>& bought = SaveData().ActiveUpgradeIds;
  for (int32_t need : row.UnlockUpgradeId)
    if (need != 0 && !bought.Contains(need)) return false;
  for (int32_t need : row.UnlockMachineId)
    if (need != 0 && !MachineMgr::Instance().CheckMachineActive(need)) return false;
  return true;
}

// Appends rows that newly qualify and removes none, so ids already on offer keep their place. The
// check against LockedCellIds keeps an id from being listed twice.
void WorkerMgr::ResetAvailableCells() {
  const SaveList<int32_t>& bought = SaveData().ActiveUpgradeIds;
  for (const auto& [id, row] : upgradedatas) {
    if (bought.Contains(id) || Contains(LockedCellIds, id)) continue;
    if (Qualifies(row)) LockedCellIds.push_back(id);
  }
}

// Records the purchase before refreshing the offers: Qualifies reads the saved ids, so rows that
// were waiting only for this id are already in the returned list. The result refers to the live
// list, which later calls change.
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

// True while no hired bench worker has a row of this kind, false from the first one on.
// HireBenchWorkers uses it to tell a kind's first hire from later ones.
bool WorkerMgr::CheckWorkerUnLock(WorkerType kind) const {
  for (const Ref<Worker>& ref : ActiveWorkerList) {
    const Worker* worker = ref.Get();
    if (!worker) continue;
    const UpgradeDataCell* row = upgradedatas.Find(worker->Id);
    if (row && row->WorkerType == kind) return false;
  }
  return true;
}

float* WorkerMgr::BenchRate(WorkerType kind) {
  switch (kind) {
    case WorkerType::IronWorker: return &IronWorkerSpeed;
    case WorkerType::Tailor: return &TailorSpeed;
    case WorkerType::ShoesCleaner: return &CleanShoesSpeed;
    case WorkerType::BagCleaner: return &CleanBagSpeed;
    default: return nullptr;
  }
}

float WorkerMgr::BenchRateFor(CarryType outType) const {
  switch (outType) {
    case CarryType::IroningClothes: return IronWorkerSpeed;
    case CarryType::SewingClothes: return TailorSpeed;
    case CarryType::CleanShoes: return CleanShoesSpeed;
    case CarryType::CleanBag: return CleanBagSpeed;
    default: return 0;
  }
}

void WorkerMgr::UnLockWorker(const UpgradeDataCell& row) {
  if (row.WorkerType == WorkerType::Porter || row.WorkerType == WorkerType::Manager) HirePorters(row);
  if (IsBenchWorker(row.WorkerType)) HireBenchWorkers(row);
}

void WorkerMgr::HirePorters(const UpgradeDataCell& row) {
  if (!PorterId || !PorterAlive) {
    if (!PorterList.empty()) Log::Warn("WorkerMgr: porters cannot be hired yet; row %d hires nobody", row.Id);
    return;
  }
  for (const Ref<Porter>& ref : PorterList) {
    Porter* porter = ref.Get();
    // Several porters may share one row's id and are then hired together. One already active is
    // passed over, so applying a row again neither calls PorterAlive twice nor lists the porter
    // twice.
    if (!porter || PorterId(porter) != row.Id || Holds(ActivePorterList, porter)) continue;
    PorterAlive(porter, row);
    // The first hire of an area fixes its base values; later hires leave them as they are.
    PorterCarryAmountByArea.try_emplace(row.GroupId, row.MaxCarry);
    PorterMoveSpeedByArea.try_emplace(row.GroupId, row.Speed);
    ActivePorterList.emplace_back(porter);
  }
}

void WorkerMgr::HireBenchWorkers(const UpgradeDataCell& row) {
  float* rate = BenchRate(row.WorkerType);
  for (const Ref<Worker>& ref : WorkerList) {
    Worker* worker = ref.Get();
    if (!worker || worker->Id != row.Id || Holds(ActiveWorkerList, worker)) continue;
    worker->Alive();
    // Asked before this worker joins ActiveWorkerList; afterwards it would count itself and the
    // rate would never be set. Of two workers hired by one row, only the first changes the rate.
    if (rate && CheckWorkerUnLock(row.WorkerType)) {
      // Ironing keeps what upgrades bought before the first hire; the other kinds start afresh.
      const float share = row.Speed * kBenchRateFactor;
      *rate = row.WorkerType == WorkerType::IronWorker ? *rate + share : share;
    }
    ActiveWorkerList.emplace_back(worker);
  }
}

// Adds to the current values, so a purchase must arrive here once: a player carry of 4 and a row
// of 2 make 6, and a second call would make 8.
void WorkerMgr::UpgradeWorker(const UpgradeDataCell& row) {
  if (row.WorkerType == WorkerType::Player) {
    PlayerCarryAmount += row.MaxCarry;
    PlayerMoveSpeed += row.Speed;
  } else if (row.WorkerType == WorkerType::Porter || row.WorkerType == WorkerType::Manager) {
    // Only where the area has hired someone; an upgrade for an empty area is lost.
    if (auto carry = PorterCarryAmountByArea.find(row.GroupId); carry != PorterCarryAmountByArea.end())
      carry->second += row.MaxCarry;
    if (auto speed = PorterMoveSpeedByArea.find(row.GroupId); speed != PorterMoveSpeedByArea.end())
      speed->second += row.Speed;
  } else if (float* rate = BenchRate(row.WorkerType)) {
    *rate += row.Speed * kBenchRateFactor;
  }
}

}  // namespace suds
