// AutoplayRecord: purchases, area openings, money over time and stranded demand of an autoplay run.
#include "AutoplayRecord.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "customers/Customer.h"
#include "customers/ShopperMgr.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "presentation/UpgradePanel.h"
#include "presentation/BuyItem.h"
#include "save/GameSaveData.h"
#include "save/SaveSystem.h"
#include "shop/GameMgr.h"

namespace suds {

namespace {

// Gives null when there is no manager, no panel, no row for the id, or the row's reference no
// longer resolves, so callers must test it before reading data().
const BuyItem* UpgradeItem(int32_t id) {
  GameMgr* mgr = GameMgr::Current();
  UpgradePanel* panel = mgr ? mgr->UpgradePanel.Get() : nullptr;
  if (!panel) return nullptr;
  auto it = panel->Items().find(id);
  return it == panel->Items().end() ? nullptr : it->second.Get();
}

// The panel holds a row for every upgrade not bought when the game started; add those bought before.
int UpgradeRowCount(int boughtAtStart) {
  GameMgr* mgr = GameMgr::Current();
  UpgradePanel* panel = mgr ? mgr->UpgradePanel.Get() : nullptr;
  // With 12 rows on the panel and 3 upgrades owned at the start the total is 15. Without a panel
  // it falls back to boughtAtStart alone.
  return (panel ? static_cast<int>(panel->Items().size()) : 0) + boughtAtStart;
}

// Is some active machine making `kind` (its finished stack's kind)?
bool SomethingMakes(CarryType kind) {
  GameMgr* mgr = GameMgr::Current();
  if (!mgr) return false;
  for (const Ref<MachineCell>& ref : mgr->MachineList()) {
    MachineCell* m = ref.Get();
    // Being active and having the right output kind is enough. A machine that is idle, broken or
    // out of input still counts as a maker.
    if (m && m->LockState() == MachineLockState::Active && m->GetOutcomeType() == kind) return true;
  }
  return false;
}

}  // namespace

// The counts found in the save become the starting cursors, so Watch reports only ids added later.
// _upgradesAtStart copies _upgradesSeen, which works because the header declares _upgradesSeen
// first; members are initialised in declaration order.
AutoplayRecord::AutoplayRecord()
    : _machinesSeen(SaveData().ActiveMachineIds.Count()),
      _upgradesSeen(SaveData().ActiveUpgradeIds.Count()),
      _upgradesAtStart(_upgradesSeen),
      _lowest(SaveData().Money) {
  for (int32_t id : SaveData().ActiveMachineIds)
    if (MachineCell* m = MachineMgr::Instance().GetMachine(id)) _areaOpen.emplace(m->GroupId, 0.0);
}

// Money is looked at only here, so a dip that recovers between two calls never reaches _lowest.
// That is why it has to run after every frame.
void AutoplayRecord::Watch(double seconds) {
  _lowest = std::min(_lowest, SaveData().Money);
  NoteMachines(seconds);
  NoteUpgrades(seconds);
  // Latched once: the first moment both lists are complete is kept, and later frames skip the
  // count.
  if (!_allBought && SaveData().ActiveMachineIds.Count() == static_cast<int>(MachineMgr::Instance().MachineCount()) &&
      SaveData().ActiveUpgradeIds.Count() >= UpgradeRowCount(_upgradesAtStart))
    _allBought = seconds;
  if (seconds >= _nextSample) Sample(seconds);
}

void AutoplayRecord::NoteMachines(double seconds) {
  const auto& ids = SaveData().ActiveMachineIds;
  // The cursor treats the list as append-only: whatever lies past _machinesSeen is new. It moves
  // on even when an id has no machine, so no entry is handled twice.
  for (; _machinesSeen < ids.Count(); ++_machinesSeen) {
    MachineCell* m = MachineMgr::Instance().GetMachine(ids[_machinesSeen]);
    if (!m) continue;
    // emplace keeps an existing time, so only the area's first machine sets it. It comes before
    // the price test because a free machine opens an area too.
    _areaOpen.emplace(m->GroupId, seconds);
    if (m->Price <= 0) continue;  // free machines open themselves
    ++_bought;
    _events.push_back({seconds, m->Type == MachineType::Expansion ? "expansion" : "machine", m->Id, m->Price});
  }
}

void AutoplayRecord::NoteUpgrades(double seconds) {
  const auto& ids = SaveData().ActiveUpgradeIds;
  for (; _upgradesSeen < ids.Count(); ++_upgradesSeen) {
    // An id without a panel row is still recorded, as an "upgrade" with price 0.
    const BuyItem* item = UpgradeItem(ids[_upgradesSeen]);
    const bool hire = item && item->data().Type == BuyType::UnLockWorker;
    _events.push_back({seconds, hire ? "hire" : "upgrade", ids[_upgradesSeen], item ? item->data().Price : 0});
  }
}

void AutoplayRecord::Sample(double seconds) {
  // The next sample counts from the actual time, not from a fixed grid: one taken at 10.02 puts
  // the next at 20.02 or later.
  _nextSample = seconds + kSampleSeconds;
  _money.emplace_back(seconds, SaveData().Money);
  for (const auto& [kind, group] : ShopperMgr::Instance().Groups()) {
    const int k = static_cast<int>(kind);
    // One sample with no customers of the kind, or with a maker for it, ends the wait. The next
    // shortage starts again from zero.
    if (kind == CarryType::Empty || group.Customers.empty() || SomethingMakes(kind)) {
      _unmadeSince.erase(k);
      continue;
    }
    // emplace returns the existing entry if there is one, so `since` stays at the first sample of
    // the shortage. A kind first noted at 30 s is stranded from the first sample at 150 s or
    // later, and stays in _stranded for good.
    const double since = _unmadeSince.emplace(k, seconds).first->second;
    if (seconds - since >= kStrandedSeconds) _stranded.insert(k);
  }
}

// Counts and money are read from the live save at the time of the call. machinesBought covers this
// run's paid machines, while upgradesBought is the whole list, including those owned at the start.
AutoplaySummary AutoplayRecord::Summary(double seconds) const {
  AutoplaySummary s;
  s.seconds = seconds;
  s.money = SaveData().Money;
  s.lowestMoney = _lowest;
  s.activeMachines = SaveData().ActiveMachineIds.Count();
  s.totalMachines = static_cast<int>(MachineMgr::Instance().MachineCount());
  s.machinesBought = _bought;
  s.upgradesBought = SaveData().ActiveUpgradeIds.Count();
  s.totalUpgrades = UpgradeRowCount(_upgradesAtStart);
  s.customersServed = ShopperMgr::Instance().ServedCount();
  if (!_events.empty()) s.firstPurchaseSeconds = _events.front().seconds;
  s.allBoughtSeconds = _allBought;
  s.areaOpenSeconds = _areaOpen;
  s.events = _events;
  s.moneySamples = _money;
  s.strandedKinds = _stranded;
  return s;
}

std::string AutoplayRecord::Json(double seconds) const {
  const AutoplaySummary s = Summary(seconds);
  using nlohmann::json;
  const auto optional = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
  // Starting from object() and array() makes an empty run print {} and []; a default json value
  // would print null.
  json areas = json::object();
  for (const auto& [area, at] : s.areaOpenSeconds) areas[std::to_string(area)] = at;
  json events = json::array();
  for (const AutoplayEvent& e : s.events)
    events.push_back({{"seconds", e.seconds}, {"kind", e.kind}, {"id", e.id}, {"price", e.price}});
  json money = json::array();
  for (const auto& [at, amount] : s.moneySamples) money.push_back({at, amount});
  const json out = {{"game_seconds", s.seconds},
                    {"money", s.money},
                    {"lowest_money", s.lowestMoney},
                    {"machines_active", s.activeMachines},
                    {"machines_total", s.totalMachines},
                    {"machines_bought", s.machinesBought},
                    {"upgrades_bought", s.upgradesBought},
                    {"upgrades_total", s.totalUpgrades},
                    {"customers_served", s.customersServed},
                    {"first_purchase_seconds", optional(s.firstPurchaseSeconds)},
                    {"all_bought_seconds", optional(s.allBoughtSeconds)},
                    {"area_open_seconds", areas},
                    {"stranded_kinds", s.strandedKinds},
                    {"events", events},
                    {"money_samples", money}};
  return out.dump();
}

}  // namespace suds
