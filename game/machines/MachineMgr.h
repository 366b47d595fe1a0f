#pragma once
// MachineMgr: the machine registry, one per world. Read MachineCell.h first.
//
// [SECTION] What it gives
//   every placed machine by Id (in the order the game manager handed them over), each machine's
//   lock state worked out from the save record's ActiveMachineIds and the machines' UnlockId
//   lists, activation of a bought machine (with its cascade of free dependants), and the queries
//   with which porters, customers and the staff manager find machines.
//
// [SECTION] Order. Every query walks ActiveMachineIds in stored order, so the earliest-activated
//   match comes first; nothing is sorted.
//
// [SECTION] Bad input. A saved id that no placed machine has is logged once at InitData and
//   skipped by every walk; it stays in the save so a level that places it again gets it back.
#include <cstdint>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "save/GameSaveDataCollections.h"

namespace suds {

class MachineCell;
class Reception;

// Machine Id -> placed machine, in the order the game manager collected them.
using MachineCellMap = std::vector<std::pair<int32_t, MachineCell*>>;

class MachineMgr {
 public:
  static MachineMgr& Instance();  // this world's registry, made on first use

  // Breakdown flags: a breakdown may happen now / the cool-down after one is running.
  bool MachineBroketable = false;
  bool MachineBrokeClold = false;

  // Start-up, once, after every machine has its table row and the save record is loaded.
  // A repeated id is logged and the later machine skipped.
  void InitData(const MachineCellMap& cells);
  void Update() {}

  // Activates a registered machine: saves, offers (and activates free) dependants, tells the
  // shopper manager. An id already active, or one no machine has, changes nothing.
  void ActiveMachine(int32_t id);
  // Every machine, in registry order, refreshes its lock-state look.
  void StateUpdate();

  MachineLockState GetLockState(int32_t id) const;
  bool CheckMachineLocked(int32_t id) const;
  bool CheckMachineActive(int32_t id) const;
  bool CheckActiveMachineType(MachineType type) const;
  // Shopper values of the active machines in activation order, without 0 and repeats.
  std::vector<int32_t> GetUnlockShopperIds() const;

  // [SECTION] Queries over the active machines, earliest-activated first.
  std::vector<MachineCell*> GetIdleWorkMachine(MachineType type) const;
  std::vector<MachineCell*> GetIdleWorkMachineByGroupAndOutcome(CarryType carryType, int32_t groupId) const;
  std::vector<MachineCell*> GetIdleWorkMachineByGroupAndIncome(CarryType carryType, int32_t groupId) const;
  std::vector<MachineCell*> GetIdleWorkMachineByGroupAndIncomeWithout(CarryType carryType, int32_t groupId) const;
  // The same three queries as walks: f(MachineCell&) for each machine the list would hold, in the
  // same order, with no list built (porters ask them for every idle porter every frame).
  template <class F>
  void ForEachIdleWorkMachineByGroupAndOutcome(CarryType carryType, int32_t groupId, F&& f) const;
  template <class F>
  void ForEachIdleWorkMachineByGroupAndIncome(CarryType carryType, int32_t groupId, F&& f) const;
  template <class F>
  void ForEachIdleWorkMachineByGroupAndIncomeWithout(CarryType carryType, int32_t groupId, F&& f) const;
  // Whether the list would be non-empty.
  bool AnyIdleWorkMachineByGroupAndIncome(CarryType carryType, int32_t groupId) const;
  bool AnyIdleWorkMachineByGroupAndIncomeWithout(CarryType carryType, int32_t groupId) const;
  // The first active machine of type Reception in the area, or null.
  MachineCell* GetReceptionCellByArea(int32_t area) const;
  // Its Reception component, or null. A template only so this header need not know Reception.
  template <class R = Reception>
  R* GetReceptionByArea(int32_t area) const;

  // The placed machine with this id, or null.
  MachineCell* GetMachine(int32_t id) const;
  const std::vector<int32_t>& LockedCellIds() const { return _lockedCellIds; }
  size_t MachineCount() const { return machineCells.size(); }

  // [SECTION] Breakdowns. One roll chain for the whole shop, on the game manager's object: every
  // kRollSeconds the flag is re-rolled against MachineBrokeRate (false while cooling). A machine
  // that breaks reports here, which clears the flag and cools for kColdSeconds.
  static constexpr float kRollSeconds = 60.0f;
  static constexpr float kColdSeconds = 180.0f;
  // Starts the chain; a second call while it runs changes nothing.
  void StartBreakdownRoll();
  void OnMachineBorke();
  bool BreakdownRollRunning() const { return _rollChain.IsRunning(); }

 private:
  // Offers every machine whose non-zero prerequisites are all active, then StateUpdate.
  void ResetAvailableCells();
  bool PrerequisitesActive(const MachineCell& cell) const;
  // Calls f(machine) for each active id with a placed machine, in activation order.
  template <class F>
  void ForEachActive(F&& f) const;
  // The same walk over the machines of one area only. f must not activate a machine.
  template <class F>
  void ForEachActiveInGroup(int32_t groupId, F&& f) const;
  // The active machines of `groupId` in activation order (empty when none).
  const std::vector<Ref<MachineCell>>& ActiveInGroup(int32_t groupId) const;
  // Reads the active machines into the index by area and type again when the saved active list
  // differs from the one it was read from (a list replaced wholesale: from the next frame on). A machine's area and type are its table row's, set
  // before InitData.
  void ReadActiveIndex() const;
  static const SaveList<int32_t>& ActiveIds();
  // The placed machine of the i-th active id, or null. [in] ids: ActiveIds(); [in] i:
  // [Limits: 0 <= i < ids.Count()]
  MachineCell* ActiveAt(const SaveList<int32_t>& ids, int i) const {
    const size_t slot = static_cast<size_t>(i);
    if (slot < _activeCache.size() && _activeCache[slot].first == ids[i]) return _activeCache[slot].second.Get();
    return ResolveActive(ids, i);
  }
  MachineCell* ResolveActive(const SaveList<int32_t>& ids, int i) const;
  // Membership in the idle-work queries above.
  static bool IdleWithOutcome(MachineCell& m, CarryType carryType, int32_t groupId);
  static bool IdleWithIncome(MachineCell& m, CarryType carryType, int32_t groupId);
  static bool IdleWithIncomeWithout(MachineCell& m, CarryType carryType, int32_t groupId);

  std::vector<std::pair<int32_t, Ref<MachineCell>>> machineCells;
  std::vector<int32_t> _lockedCellIds;  // purchasable, not yet active; rebuilt each start
  // ActiveMachineIds resolved to machines, slot by slot. Each slot keeps the id it was resolved
  // from, so any change to the saved list (a load, a mend) is seen at the slot it touches.
  mutable std::vector<std::pair<int32_t, Ref<MachineCell>>> _activeCache;
  // The active machines by area and their types, for the queries asked every frame, and the
  // active list they were read from.
  struct GroupMachines {
    int32_t groupId = 0;
    std::vector<Ref<MachineCell>> machines;
  };
  mutable std::vector<GroupMachines> _groups;
  mutable std::vector<MachineType> _activeTypes;
  mutable std::vector<int32_t> _groupsReadFrom;
  mutable bool _groupsRead = false;
  // The frame, count and version of the list at the last full comparison.
  mutable long _checkedFrame = -1;
  mutable int32_t _checkedCount = 0;
  mutable int32_t _checkedVersion = 0;

  Routine RandomBrokeMachine();
  Routine ColdBrokeMachine();
  RoutineHandle _rollChain;
  RoutineHandle _coldRoutine;
};

template <class F>
void MachineMgr::ForEachActive(F&& f) const {
  // By index, counting anew each step: a nested activation may append while a caller walks.
  const SaveList<int32_t>& ids = ActiveIds();
  for (int i = 0; i < ids.Count(); ++i)
    if (MachineCell* cell = ActiveAt(ids, i)) f(*cell);
}

template <class F>
void MachineMgr::ForEachActiveInGroup(int32_t groupId, F&& f) const {
  for (const Ref<MachineCell>& ref : ActiveInGroup(groupId))
    if (MachineCell* cell = ref.Get()) f(*cell);
}

template <class F>
void MachineMgr::ForEachIdleWorkMachineByGroupAndOutcome(CarryType carryType, int32_t groupId, F&& f) const {
  ForEachActiveInGroup(groupId, [&](MachineCell& m) {
    if (IdleWithOutcome(m, carryType, groupId)) f(m);
  });
}

template <class F>
void MachineMgr::ForEachIdleWorkMachineByGroupAndIncome(CarryType carryType, int32_t groupId, F&& f) const {
  ForEachActiveInGroup(groupId, [&](MachineCell& m) {
    if (IdleWithIncome(m, carryType, groupId)) f(m);
  });
}

template <class F>
void MachineMgr::ForEachIdleWorkMachineByGroupAndIncomeWithout(CarryType carryType, int32_t groupId, F&& f) const {
  ForEachActiveInGroup(groupId, [&](MachineCell& m) {
    if (IdleWithIncomeWithout(m, carryType, groupId)) f(m);
  });
}

template <class R>
R* MachineMgr::GetReceptionByArea(int32_t area) const {
  MachineCell* cell = GetReceptionCellByArea(area);
  return cell ? dynamic_cast<R*>(cell) : nullptr;
}

}  // namespace suds
