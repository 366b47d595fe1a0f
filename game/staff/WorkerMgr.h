#pragma once
// WorkerMgr: the staff roster and every number that hiring and upgrading change. One per World,
// ticked only by GameMgr. Read data/DataCells.h (UpgradeDataCell) first, then Worker.h.
//
// [SECTION] What it gives
//   the rows on offer (LockedCellIds), buying a row (ActiveUpgradeCell), the hired bench workers
//   and porters in order of hiring, and the numbers others read: the player's carry amount and
//   speed, each bench worker kind's rate (items per second), each area's porter carry and speed.
//
// [SECTION] Replay
//   Nothing here is saved but the bought ids (ActiveUpgradeIds). InitData rebuilds everything from
//   them: every hire first, then every upgrade, whatever order they were bought in.
//
// [SECTION] Porters
//   The porter class lives with the porters; this file reaches a porter only through the two
//   hooks PorterId and PorterAlive (it holds porters by weak reference, nothing more), which the
//   porter side sets before InitData. While they are
//   unset a porter row hires nobody (the row still counts as bought).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/OrderedMap.h"
#include "data/DataCells.h"
#include "platform/Ref.h"

namespace suds {

class Worker;
class Porter;

class WorkerMgr {
 public:
  static constexpr float kBenchRateFactor = 0.2f;  // a row's Speed -> bench items per second

  static WorkerMgr& Instance();

  // [in] cells: upgrade id -> row, in table order. [in] workerList, porterList: every placed bench
  // worker and porter, hired or not (null entries are dropped). Replays the saved hires, then the
  // saved upgrades; an id with no row is logged and skipped.
  void InitData(const OrderedMap<int, UpgradeDataCell>& cells, const std::vector<Worker*>& workerList,
                const std::vector<Porter*>& porterList);
  // Re-evaluates the offer list; once per frame.
  void Update();
  // Buys row `id` (payment is the caller's): writes the save file first, then applies the row and
  // returns the offer list after the change.
  std::vector<int>& ActiveUpgradeCell(int id);
  std::vector<int>& GetLockCellIds() { return LockedCellIds; }
  // Every row not yet bought, in table order.
  std::vector<UpgradeDataCell> GetUnableUpgradeCells() const;
  // True when no hired bench worker is of `kind` yet.
  bool CheckWorkerUnLock(WorkerType kind) const;

  // The rate of the bench worker kind that works `outType` benches (IroningClothes -> ironing
  // worker, SewingClothes -> tailor, CleanShoes, CleanBag); 0 for any other kind.
  float BenchRateFor(CarryType outType) const;

  int PlayerCarryAmount = 5;      // items the player may carry
  float PlayerMoveSpeed = 10.0f;  // the player's walking speed, units per second
  float IronWorkerSpeed = 0, CleanShoesSpeed = 0, TailorSpeed = 0, CleanBagSpeed = 0;  // items per second
  std::map<int, int> PorterCarryAmountByArea;   // area -> items a porter there may carry
  std::map<int, float> PorterMoveSpeedByArea;   // area -> walking speed of its porters
  std::vector<int> LockedCellIds;  // rows on offer now (not bought, every prerequisite met)
  // Weak references: a placed worker or porter may be destroyed while the roster lives on.
  std::vector<Ref<Worker>> WorkerList;        // every placed bench worker
  std::vector<Ref<Worker>> ActiveWorkerList;  // hired bench workers, in order of hiring
  std::vector<Ref<Porter>> PorterList;        // every placed porter and manager
  std::vector<Ref<Porter>> ActivePorterList;  // hired porters and managers, in order of hiring

  // The porter side of a hire: the porter's scene-set hiring id, and bringing it to life with its
  // row (kind and area from the row).
  std::function<int32_t(const Porter*)> PorterId;
  std::function<void(Porter*, const UpgradeDataCell&)> PorterAlive;

 private:
  void ResetAvailableCells();
  // What the last walk of ResetAvailableCells read, as it stood after the walk: with the same
  // bought rows, active machines and offer, a walk adds nothing, so the frame skips it.
  struct OfferInputs {
    std::vector<int32_t> bought, machines;
    std::vector<int> offered;
    bool known = false;
  };
  bool OfferInputsUnchanged() const;
  void RememberOfferInputs();
  OfferInputs _offerInputs;
  void UnLockWorker(const UpgradeDataCell& row);
  void UpgradeWorker(const UpgradeDataCell& row);
  void HirePorters(const UpgradeDataCell& row);
  void HireBenchWorkers(const UpgradeDataCell& row);
  // The rate field of a bench worker kind; null for the player and porters.
  float* BenchRate(WorkerType kind);
  bool Qualifies(const UpgradeDataCell& row) const;

  OrderedMap<int, UpgradeDataCell> upgradedatas;
};

}  // namespace suds
