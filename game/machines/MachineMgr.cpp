/*
 * Holds the placed machines in a flat list and derives the rest from it and the saved active ids:
 * lock states, shopper settings, query results. InitData comes first, since it fills the list that
 * lookups search and empties the caches. Activation appends to the saved ids, then offers newly
 * opened machines, which may activate themselves in turn. Queries walk the saved ids directly or
 * through an index by area and type, read again when those ids change. Two coroutines drive
 * breakdowns: one rolls the flag, the other times the cool-down.
 */
#include "machines/MachineMgr.h"

#include <algorithm>

#include "analytics/SdkInit.h"
#include "save/SaveSystem.h"
#include "customers/ShopperMgr.h"
#include "data/ConfigData.h"
#include "shop/GameMgr.h"
#include "machines/MachineCell.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsShoe(CarryType t) { return t == CarryType::DirtyShoes || t == CarryType::WetShoes; }
bool IsPrintCloth(CarryType t) { return t == CarryType::BluePrintCloth || t == CarryType::RedPrintCloth; }

// Manager routines belong to the game manager's object; without one (the registry tested alone)
// they belong to the world.
RoutineHandle StartOnGameMgr(Routine routine) {
  if (GameMgr* mgr = GameMgr::Current(); mgr && mgr->gameObject()->activeInHierarchy())
    return mgr->StartCoroutine(std::move(routine));
  return World::Current().scheduler().Start(nullptr, std::move(routine));
}

void TellShopperMgr(const MachineCell& machine) {
  ShopperMgr::Instance().UpdateCreateData(machine.MaxShopper, machine.ShopperFrequency, machine.GroupId);
}

}  // namespace

MachineMgr& MachineMgr::Instance() { return World::Current().Singleton<MachineMgr>(); }

MachineCell* MachineMgr::GetMachine(int32_t id) const {
  for (const auto& [key, cell] : machineCells)
    if (key == id) return cell.Get();
  return nullptr;
}

const SaveList<int32_t>& MachineMgr::ActiveIds() { return SaveData().ActiveMachineIds; }

// Slow path of ActiveAt: grows the cache to reach the slot, then stores the id beside what was
// found. An id without a machine is stored with null, so later walks do not search for it again.
MachineCell* MachineMgr::ResolveActive(const SaveList<int32_t>& ids, int i) const {
  const size_t slot = static_cast<size_t>(i);
  if (slot >= _activeCache.size()) _activeCache.resize(slot + 1);
  _activeCache[slot] = {ids[i], Ref<MachineCell>(GetMachine(ids[i]))};
  return _activeCache[slot].second.Get();
}

void MachineMgr::ReadActiveIndex() const {
  const SaveList<int32_t>& ids = ActiveIds();
  // Every change to the list but a wholesale replacement (a load) moves its version: within a
  // frame, a list of the same count and version is the one read. Once a frame it is compared
  // in full, so a replaced list is seen from the next frame on.
  const long frame = World::Current().time().frameCount;
  if (_groupsRead && frame == _checkedFrame && ids.Count() == _checkedCount && ids.Version() == _checkedVersion) return;
  _checkedFrame = frame;
  _checkedCount = ids.Count();
  _checkedVersion = ids.Version();
  // The four-iterator form compares lengths too, so {3, 5} against {3, 5, 9} counts as changed. A
  // different order also counts, because queries answer in activation order.
  if (_groupsRead && std::equal(ids.begin(), ids.end(), _groupsReadFrom.begin(), _groupsReadFrom.end())) return;
  for (GroupMachines& group : _groups) group.machines.clear();
  _activeTypes.clear();
  _groupsReadFrom.assign(ids.begin(), ids.end());
  _groupsRead = true;
  for (int i = 0; i < ids.Count(); ++i) {
    MachineCell* cell = ActiveAt(ids, i);
    if (!cell) continue;
    auto group = std::find_if(_groups.begin(), _groups.end(), [&](const GroupMachines& g) { return g.groupId == cell->GroupId; });
    if (group == _groups.end()) group = _groups.insert(_groups.end(), GroupMachines{cell->GroupId, {}});
    group->machines.emplace_back(cell);
    if (std::find(_activeTypes.begin(), _activeTypes.end(), cell->Type) == _activeTypes.end())
      _activeTypes.push_back(cell->Type);
  }
}

// The reference points into the index. A rebuild clears these lists and may move them as _groups
// grows, so a caller must finish its walk before the active ids change.
const std::vector<Ref<MachineCell>>& MachineMgr::ActiveInGroup(int32_t groupId) const {
  ReadActiveIndex();
  for (const GroupMachines& group : _groups)
    if (group.groupId == groupId) return group.machines;
  static const std::vector<Ref<MachineCell>> kNone;
  return kNone;
}

// [SECTION] Start-up

void MachineMgr::InitData(const MachineCellMap& cells) {
  // Breakdowns are not saved: every start begins whole, with no flag and no cool-down.
  MachineBroketable = false;
  MachineBrokeClold = false;
  _coldRoutine.Stop();
  machineCells.clear();
  _lockedCellIds.clear();
  _activeCache.clear();
  _groups.clear();
  _activeTypes.clear();
  // The saved ids may equal those read last time while the machines are new, so comparing lists
  // would not be enough; clearing this forces a fresh read.
  _groupsRead = false;
  for (const auto& [id, cell] : cells) {
    if (!cell) continue;
    // Searches the list built so far, so the first machine placed under an id keeps it.
    if (GetMachine(id)) {
      Log::Error("Machine id %d is placed twice; the second one (%s) is left out", id,
                 cell->gameObject() ? cell->gameObject()->name().c_str() : "?");
      continue;
    }
    machineCells.emplace_back(id, cell);
  }

  const int32_t brokeTrigger = GameMgr::Config().MachineBrokeTrigger;
  int unknown = 0;
  int32_t firstUnknown = 0;
  for (int32_t id : SaveData().ActiveMachineIds) {
    MachineCell* machine = GetMachine(id);
    if (!machine) {
      // Only the first miss finds the count at 0: unknown ids 7, 9 and 12 give a count of 3 and a
      // first of 7.
      if (unknown++ == 0) firstUnknown = id;
      continue;
    }
    TellShopperMgr(*machine);
    if (id == brokeTrigger) StartBreakdownRoll();
  }
  // One line however many: the ids stay in the save (a later level may place them).
  if (unknown > 0) {
    Log::Warn("The save names %d machine id(s) this level does not place (first: %d); kept, skipped", unknown,
              firstUnknown);
  }

  // Offers are worked out before Init because GetLockState reads _lockedCellIds; the other way
  // round, a purchasable machine would be initialised as Disabled.
  ResetAvailableCells();
  for (size_t i = 0; i < machineCells.size(); ++i)
    if (MachineCell* machine = machineCells[i].second.Get()) machine->Init(GetLockState(machineCells[i].first));
}

// [SECTION] Lock states

bool MachineMgr::PrerequisitesActive(const MachineCell& cell) const {
  // A 0 entry asks for nothing: {0, 4} waits for machine 4 alone, and an empty list passes at
  // once.
  for (int32_t need : cell.UnlockId)
    if (need != 0 && !CheckMachineActive(need)) return false;
  return true;
}

// Adds offers and never withdraws one; ActiveMachine removes an id once it is bought. Skipping ids
// already listed keeps _lockedCellIds free of repeats. The machines are told after the loop, when
// the set of offers is complete.
void MachineMgr::ResetAvailableCells() {
  for (size_t i = 0; i < machineCells.size(); ++i) {
    const int32_t id = machineCells[i].first;
    MachineCell* cell = machineCells[i].second.Get();
    if (!cell || CheckMachineActive(id) || Contains(_lockedCellIds, id)) continue;
    if (PrerequisitesActive(*cell)) _lockedCellIds.push_back(id);
  }
  StateUpdate();
}

void MachineMgr::StateUpdate() {
  // By index: a free machine activating itself re-enters here before this walk ends.
  for (size_t i = 0; i < machineCells.size(); ++i)
    if (MachineCell* cell = machineCells[i].second.Get()) cell->OnMgrStateEvent();
}

void MachineMgr::ActiveMachine(int32_t id) {
  if (CheckMachineActive(id)) return;
  MachineCell* machine = GetMachine(id);
  if (!machine) {
    Log::Warn("No placed machine has id %d; nothing to activate", id);
    return;
  }
  // The id must be in the saved list before ResetAvailableCells runs, or dependants would still
  // find their prerequisite unmet.
  SaveData().ActiveMachineIds.Add(id);
  WriteGameSaveData();
  std::erase(_lockedCellIds, id);

  // A free dependant finishes its own activation inside this call. If 3 opens free machine 4, the
  // saved order is 3, 4, but the shopper manager hears of 4 before 3.
  ResetAvailableCells();

  TellShopperMgr(*machine);
  ShopperMgr::Instance().OnShopperUnLocked();
  SdkInit::ProgressEvent(ProgressionStatus::Complete, "Machine", std::to_string(id));
  if (id == GameMgr::Config().MachineBrokeTrigger) StartBreakdownRoll();
}

MachineLockState MachineMgr::GetLockState(int32_t id) const {
  if (CheckMachineActive(id)) return MachineLockState::Active;
  if (CheckMachineLocked(id)) return MachineLockState::Locked;
  return MachineLockState::Disabled;
}

bool MachineMgr::CheckMachineLocked(int32_t id) const { return Contains(_lockedCellIds, id); }

// Asks the save, not the registry: a saved id that this level does not place still counts as
// active and still satisfies a prerequisite.
bool MachineMgr::CheckMachineActive(int32_t id) const { return SaveData().ActiveMachineIds.Contains(id); }

// [SECTION] Queries

bool MachineMgr::CheckActiveMachineType(MachineType type) const {
  // Read from the index, not by walking the machines: each counter area asks every frame until
  // the machine making its kind is bought.
  ReadActiveIndex();
  return std::find(_activeTypes.begin(), _activeTypes.end(), type) != _activeTypes.end();
}

std::vector<int32_t> MachineMgr::GetUnlockShopperIds() const {
  std::vector<int32_t> ids;
  ForEachActive([&](MachineCell& m) {
    if (m.Shopper != 0 && !Contains(ids, m.Shopper)) ids.push_back(m.Shopper);
  });
  return ids;
}

// Covers all areas and requires the Idle state, unlike the group queries below, which judge by
// carry type and room.
std::vector<MachineCell*> MachineMgr::GetIdleWorkMachine(MachineType type) const {
  std::vector<MachineCell*> out;
  ForEachActive([&](MachineCell& m) {
    if (m.Type == type && m.State == MachineState::Idle) out.push_back(&m);
  });
  return out;
}

// Either kind of shoe matches a machine giving the other, so asking for DirtyShoes also finds one
// whose outcome is WetShoes. State is not consulted here.
bool MachineMgr::IdleWithOutcome(MachineCell& m, CarryType carryType, int32_t groupId) {
  if (m.GroupId != groupId || !m.CheckOutCount()) return false;
  const CarryType outcome = m.GetOutcomeType();
  return IsShoe(carryType) ? IsShoe(outcome) : outcome == carryType;
}

// The two print cloths stand in for each other here, while shoes must match exactly.
bool MachineMgr::IdleWithIncome(MachineCell& m, CarryType carryType, int32_t groupId) {
  if (m.GroupId != groupId || m.CheckPutFull() || m.State == MachineState::Malfunction) return false;
  const CarryType income = m.GetIncomeType();
  return income == carryType || (IsPrintCloth(carryType) && IsPrintCloth(income));
}

// Picks a machine by what it makes, yet tests whether it can be fed: it needs room for input and
// for output. The carry type must match exactly.
bool MachineMgr::IdleWithIncomeWithout(MachineCell& m, CarryType carryType, int32_t groupId) {
  return m.GetOutcomeType() == carryType && m.GroupId == groupId && !m.CheckPutFull() &&
         m.State != MachineState::Malfunction && !m.CheckOutFull();
}

std::vector<MachineCell*> MachineMgr::GetIdleWorkMachineByGroupAndOutcome(CarryType carryType,
                                                                          int32_t groupId) const {
  std::vector<MachineCell*> out;
  ForEachIdleWorkMachineByGroupAndOutcome(carryType, groupId, [&](MachineCell& m) { out.push_back(&m); });
  return out;
}

std::vector<MachineCell*> MachineMgr::GetIdleWorkMachineByGroupAndIncome(CarryType carryType,
                                                                         int32_t groupId) const {
  std::vector<MachineCell*> out;
  ForEachIdleWorkMachineByGroupAndIncome(carryType, groupId, [&](MachineCell& m) { out.push_back(&m); });
  return out;
}

std::vector<MachineCell*> MachineMgr::GetIdleWorkMachineByGroupAndIncomeWithout(CarryType carryType,
                                                                                int32_t groupId) const {
  std::vector<MachineCell*> out;
  ForEachIdleWorkMachineByGroupAndIncomeWithout(carryType, groupId, [&](MachineCell& m) { out.push_back(&m); });
  return out;
}

bool MachineMgr::AnyIdleWorkMachineByGroupAndIncome(CarryType carryType, int32_t groupId) const {
  // The walk cannot be stopped from inside the callback, so it visits the whole area even after a
  // match.
  bool any = false;
  ForEachIdleWorkMachineByGroupAndIncome(carryType, groupId, [&](MachineCell&) { any = true; });
  return any;
}

bool MachineMgr::AnyIdleWorkMachineByGroupAndIncomeWithout(CarryType carryType, int32_t groupId) const {
  bool any = false;
  ForEachIdleWorkMachineByGroupAndIncomeWithout(carryType, groupId, [&](MachineCell&) { any = true; });
  return any;
}

MachineCell* MachineMgr::GetReceptionCellByArea(int32_t area) const {
  MachineCell* found = nullptr;
  ForEachActiveInGroup(area, [&](MachineCell& m) {
    // Testing found first keeps the earliest-activated reception; later ones would otherwise
    // overwrite it.
    if (!found && m.Type == MachineType::Reception) found = &m;
  });
  return found;
}

// [SECTION] Breakdowns

void MachineMgr::StartBreakdownRoll() {
  // Both InitData and ActiveMachine can ask for the chain; a second one would roll the flag twice
  // per period.
  if (_rollChain.IsRunning()) return;
  _rollChain = StartOnGameMgr(RandomBrokeMachine());
}

// Each pass is one roll of the chain; a loop keeps the chain in one coroutine frame.
Routine MachineMgr::RandomBrokeMachine() {
  while (true) {
    co_await WaitForSeconds(kRollSeconds);
    // Each roll overwrites the last, so an unused true lasts one period at most. With a rate of
    // 0.25, a draw of 0.1 sets the flag and 0.6 clears it. A break 10 seconds after a roll blocks
    // the rolls 50, 110 and 170 seconds later; the one at 230 can succeed again.
    MachineBroketable = !MachineBrokeClold && World::Current().random().Value() < GameMgr::Config().MachineBrokeRate;
  }
}

void MachineMgr::OnMachineBorke() {
  // Without this stop, an earlier cool-down would end the new one early. A second report 100
  // seconds into the first moves the end to 280 seconds after the first.
  _coldRoutine.Stop();
  _coldRoutine = StartOnGameMgr(ColdBrokeMachine());
  MachineBroketable = false;
}

Routine MachineMgr::ColdBrokeMachine() {
  MachineBrokeClold = true;
  co_await WaitForSeconds(kColdSeconds);
  // A stopped routine does not reach this line, which is why InitData clears the flag itself.
  MachineBrokeClold = false;
}

}  // namespace suds
