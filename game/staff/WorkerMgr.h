#pragma once
// WorkerMgr: the staff roster and every number that hiring and upgrading change. One per World,
// ticked only by GameMgr. Read data/DataCells.h (UpgradeDataCell) first.
//
// This first version gives what the player needs: its carry capacity and walking speed, from the
// tuning record plus the saved player upgrades, and the list of rows on offer. Porters, bench
// workers and their rates come with the staff.
#include <map>
#include <vector>

#include "core/OrderedMap.h"
#include "data/DataCells.h"

namespace suds {

class Worker;
class Porter;

class WorkerMgr {
 public:
  static WorkerMgr& Instance();

  // [in] cells: upgrade id -> row, in table order. The two lists are the placed bench workers (not
  // used yet) and porters. Replays the saved hires, then the saved upgrades; an id with no row
  // is logged once and skipped.
  void InitData(const OrderedMap<int, UpgradeDataCell>& cells, const std::vector<Worker*>& workerList,
                const std::vector<Porter*>& porterList);
  // Re-evaluates the offer list.
  void Update();
  // Buys row `id` (payment is the caller's), writes the save file, applies it; returns the offer list.
  std::vector<int>& ActiveUpgradeCell(int id);
  std::vector<int>& GetLockCellIds() { return LockedCellIds; }
  std::vector<UpgradeDataCell> GetUnableUpgradeCells() const;

  int PlayerCarryAmount = 5;     // items the player may carry
  float PlayerMoveSpeed = 10.0f;  // the player's walking speed, units per second
  float IronWorkerSpeed = 0, CleanShoesSpeed = 0, TailorSpeed = 0, CleanBagSpeed = 0;
  std::map<int, int> PorterCarryAmountByArea;
  std::map<int, float> PorterMoveSpeedByArea;
  std::vector<Porter*> PorterList;        // every placed porter and manager, hired or not
  std::vector<Porter*> ActivePorterList;  // the hired ones, in hiring order
  std::vector<int> LockedCellIds;  // rows on offer now (not bought, every prerequisite met)

 private:
  void ResetAvailableCells();
  void UnLockWorker(const UpgradeDataCell& row);
  void UpgradeWorker(const UpgradeDataCell& row);
  bool Qualifies(const UpgradeDataCell& row) const;

  OrderedMap<int, UpgradeDataCell> upgradedatas;
};

}  // namespace suds
