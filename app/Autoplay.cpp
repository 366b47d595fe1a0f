#include "Autoplay.h"

#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "carry/PlayerController.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"
#include "save/GameSaveData.h"
#include "save/SaveSystem.h"
#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/TriggerAreaMoney.h"
#include "customers/ShopperMgr.h"
#include "machines/BuyArea.h"
#include "machines/ClothesCreator.h"
#include "machines/DryMachine.h"
#include "machines/IroningMachine.h"
#include "machines/IroningMachineAreas.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "presentation/UpgradePanel.h"

namespace suds {

namespace {

constexpr glm::vec2 kAnchor{540, 960};
constexpr float kDragPixels = 120;
constexpr double kFillPause = 0.4;      // items come 0.1 s apart; this long without one: the hands are full
constexpr double kBlockedSeconds = 1.5;  // walking this long without getting closer: blocked
constexpr double kIdleSeconds = 20;     // nothing changed in the shop this long: stuck
constexpr double kDetourSeconds = 0.6;
constexpr int kBlockedTries = 3;        // detours toward one station before it is avoided
constexpr double kAvoidSeconds = 30;

float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool IsActive(MachineCell* m) { return m && m->LockState() == MachineLockState::Active; }

// Where a carrier stands to hand items to a machine or take its output: the trigger volume, which
// for a bench lies in front of it rather than on its stacks.
glm::vec3 PutSpot(MachineCell& m) {
  if (auto* bench = dynamic_cast<IroningMachine*>(&m))
    if (IroningPutArea* area = bench->PutArea()) return area->transform().position();
  return m.GetPutCellPos();
}
glm::vec3 OutSpot(MachineCell& m) {
  if (auto* bench = dynamic_cast<IroningMachine*>(&m))
    if (IroningOutArea* area = bench->OutArea()) return area->transform().position();
  return m.GetOutCellPos();
}

// Every placed machine, active or not, in the game manager's order.
template <class F>
void ForEachMachine(F&& f) {
  GameMgr* mgr = GameMgr::Current();
  if (!mgr) return;
  for (const Ref<MachineCell>& ref : mgr->MachineList())
    if (MachineCell* m = ref.Get()) f(*m);
}

// Paid-for machines that are active now; free ones open themselves and are no purchase.
int PaidMachinesActive() {
  int n = 0;
  const MachineMgr& mgr = MachineMgr::Instance();
  for (int32_t id : SaveData().ActiveMachineIds) {
    MachineCell* m = mgr.GetMachine(id);
    n += m && m->Price > 0;
  }
  return n;
}

}  // namespace

Autoplay::Autoplay(Game& game) : _game(game), _startActive(PaidMachinesActive()) {}

PlayerController* Autoplay::Player() const {
  GameMgr* mgr = GameMgr::Current();
  return mgr ? mgr->Player.Get() : nullptr;
}

void Autoplay::RunSeconds(double seconds) {
  const auto frames = static_cast<int64_t>(std::llround(seconds / kFrame));
  for (int64_t i = 0; i < frames; ++i) Step();
}

void Autoplay::Step() {
  PlayerController* player = Player();
  if (!player) {
    if (!_warnedNoPlayer) Log::Warn("autoplay: the shop has no player; the game runs on untouched");
    _warnedNoPlayer = true;
    _game.world().input().SetPointer(false, kAnchor);
  } else if (!CloseUpgradePanel()) {
    const glm::vec3 here = player->transform().position();
    const Goal goal = Plan(*player);
    WatchProgress(goal, here);
    Steer(goal, here);
  }
  _game.Tick();
  ++_frames;
  CountPurchases();
}

// The desk opens the panel when the player walks by, and a new bench pops its tip panel; a tap on
// Close gives the controls back.
bool Autoplay::CloseUpgradePanel() {
  GameMgr* mgr = GameMgr::Current();
  if (!mgr) return false;
  UpgradePanel* upgrades = mgr->UpgradePanel.Get();
  GameObject* open = nullptr;
  for (GameObject* panel : {upgrades ? upgrades->gameObject() : nullptr, mgr->TipPanel_Iron.Get(), mgr->TipPanel_Sew.Get()})
    if (!open && panel && panel->activeInHierarchy()) open = panel;
  if (!open) return false;
  GameObject* close = open->Find("Close");
  Button* button = close ? close->GetComponent<Button>() : nullptr;
  if (!button || !button->Click()) {
    if (!_warnedPanel) Log::Warn("autoplay: %s is open and its Close button does not answer", open->name().c_str());
    _warnedPanel = true;
    return false;
  }
  _game.world().input().SetPointer(false, kAnchor);
  _held = false;
  return true;
}

// [SECTION] Planning

Autoplay::Goal Autoplay::Plan(PlayerController& player) {
  const int carry = player.CarryCount();
  if (carry > _lastCarry) _lastGainAt = PlayedSeconds();
  _lastCarry = carry;
  if (KeepFilling(player)) return {};  // stand still: the source is handing items over
  _atSource = false;
  if (player.CheckEmpty()) return PlanEmptyHanded(player);
  Goal g = PlanWhileHolding(player.GetCarryType());
  if (g.valid) return g;
  // Nothing takes what the hands hold yet: use the wait to collect or buy.
  if (auto pile = MoneyPile()) return {*pile, 0.3f, true};
  if (auto pad = AffordablePad()) return {*pad, 0.15f, true};
  return {};
}

bool Autoplay::KeepFilling(PlayerController& player) {
  if (!_atSource) return false;
  if (player.CarryCount() >= FreeLoad(player.GetCarryType())) return false;
  return PlayedSeconds() - _lastGainAt < kFillPause;
}

Autoplay::Goal Autoplay::PlanWhileHolding(CarryType held) {
  // Customers first: a machine only gets what the counter has no room for.
  if (MachineCell* c = CounterTaking(held)) return {c->GetTargetPos(held), 0.3f, true, c->Id};
  if (MachineCell* m = MachineTaking(held)) return {PutSpot(*m), 0.15f, true, m->Id};
  return {};
}

Autoplay::Goal Autoplay::PlanEmptyHanded(PlayerController& player) {
  if (WorkingABench()) return {};  // walking would stop the work
  if (auto pile = MoneyPile()) return {*pile, 0.3f, true};
  if (auto pad = AffordablePad()) return {*pad, 0.15f, true};
  // A finished stack someone takes, then a source whose kind a free machine takes.
  MachineCell* stack = nullptr;
  MachineCell* source = nullptr;
  ForEachMachine([&](MachineCell& m) {
    if (!IsActive(&m) || !m.HaveOutcome() || Avoided(m)) return;
    const CarryType kind = m.GetOutcomeType();
    // Take a stack only when all of it has somewhere to go: the hands cannot put anything down.
    if (!stack && dynamic_cast<ClothesCreator*>(&m) == nullptr && m.GetOutCount() > 0 &&
        RoomFor(kind) >= m.GetOutCount())
      stack = &m;
    if (!source && dynamic_cast<ClothesCreator*>(&m) != nullptr && MachineTaking(kind)) source = &m;
  });
  if (stack) return {OutSpot(*stack), 0.15f, true, stack->Id};
  if (MachineCell* bench = BenchToWork()) return {PutSpot(*bench), 0.15f, true, bench->Id};
  if (source) {
    const glm::vec3 at = source->GetOutCellPos();
    if (FlatDistance(at, player.transform().position()) <= 0.15f) {
      _atSource = true;
      _lastGainAt = PlayedSeconds();  // give the source its first item's time
      return {};
    }
    return {at, 0.15f, true, source->Id};
  }
  return {};
}

std::optional<glm::vec3> Autoplay::MoneyPile() const {
  std::optional<glm::vec3> found;
  ForEachMachine([&](MachineCell& m) {
    auto* counter = dynamic_cast<Reception*>(&m);
    if (found || !IsActive(&m) || !counter || counter->PileCount() == 0 || counter->InCold()) return;
    if (TriggerAreaMoney* volume = counter->_triggerMoney.Get()) found = volume->transform().position();
  });
  return found;
}

std::optional<glm::vec3> Autoplay::AffordablePad() const {
  const GameSaveData& save = SaveData();
  const MachineMgr& mgr = MachineMgr::Instance();
  std::optional<glm::vec3> best;
  int bestLeft = 0;
  for (int32_t id : mgr.LockedCellIds()) {
    MachineCell* m = mgr.GetMachine(id);
    BuyArea* pad = m ? m->GetBuyArea() : nullptr;
    if (!pad || !pad->gameObject()->activeInHierarchy()) continue;
    const int left = m->Price - save.PayAmountForMachine.GetOr(id, 0);
    if (left > save.Money || (best && left >= bestLeft)) continue;
    best = pad->transform().position();
    bestLeft = left;
  }
  return best;
}

MachineCell* Autoplay::MachineTaking(CarryType type) const {
  MachineCell* found = nullptr;
  ForEachMachine([&](MachineCell& m) {
    if (found || !IsActive(&m) || m.GetIncomeType() != type || m.State != MachineState::Idle || Avoided(m)) return;
    if (!m.CheckPutFull() && !m.CheckOutFull() && m.GetOutCount() == 0) found = &m;
  });
  return found;
}

MachineCell* Autoplay::CounterTaking(CarryType type) const {
  MachineCell* found = nullptr;
  ForEachMachine([&](MachineCell& m) {
    if (!found && IsActive(&m) && dynamic_cast<Reception*>(&m) && !Avoided(m) && !m.CheckPutFull(type)) found = &m;
  });
  return found;
}

// Free places for `type` on the counters' areas and the idle benches' put stacks.
int Autoplay::RoomFor(CarryType type) const {
  int room = 0;
  ForEachMachine([&](MachineCell& m) {
    if (!IsActive(&m) || Avoided(m)) return;
    if (auto* counter = dynamic_cast<Reception*>(&m)) {
      if (!counter->CheckPutFull(type)) room += m.Maxput - counter->GetItemCount(type);
    } else if (auto* bench = dynamic_cast<IroningMachine*>(&m)) {
      if (bench->PutType == type && !bench->CheckPutFull())
        room += m.Maxput - static_cast<int>(bench->PutCells.size());
    }
  });
  return room;
}

// An unstaffed bench with input waiting and somewhere for its output to go.
MachineCell* Autoplay::BenchToWork() const {
  MachineCell* found = nullptr;
  ForEachMachine([&](MachineCell& m) {
    auto* bench = dynamic_cast<IroningMachine*>(&m);
    if (found || !bench || !IsActive(&m) || Avoided(m) || bench->HasActiveWorker() || bench->PutCells.empty()) return;
    if (!m.CheckOutFull() && RoomFor(bench->OutType) > bench->GetOutCount()) found = &m;
  });
  return found;
}

// The player is at an unstaffed bench that is working: it stops if the player walks.
bool Autoplay::WorkingABench() const {
  bool working = false;
  ForEachMachine([&](MachineCell& m) {
    auto* bench = dynamic_cast<IroningMachine*>(&m);
    if (bench && IsActive(&m) && !bench->HasActiveWorker() && m.State == MachineState::Working) working = true;
  });
  return working;
}

// What the idle washers of `type` can take between them; the hands' capacity caps it anyway.
int Autoplay::FreeLoad(CarryType type) const {
  int load = 0;
  ForEachMachine([&](MachineCell& m) {
    auto* washer = dynamic_cast<DryMachine*>(&m);
    if (washer && IsActive(&m) && m.GetIncomeType() == type && m.State == MachineState::Idle && m.GetOutCount() == 0)
      load += m.Maxput - washer->clothesInWash;
  });
  return load > 0 ? load : 1;
}

// [SECTION] Steering and unsticking

void Autoplay::Steer(const Goal& goal, glm::vec3 here) {
  Input& input = _game.world().input();
  const bool detouring = PlayedSeconds() < _detourUntil;
  glm::vec2 dir{goal.pos.x - here.x, goal.pos.z - here.z};
  if (detouring) dir = _detourDir;
  if (!detouring && (!goal.valid || glm::length(dir) <= goal.tolerance)) {
    input.SetPointer(false, kAnchor);
    _held = false;
    return;
  }
  if (!_held) {  // the press sets the anchor; the walk starts next frame
    input.SetPointer(true, kAnchor);
    _held = true;
    return;
  }
  input.SetPointer(true, kAnchor + glm::normalize(dir) * kDragPixels);
}

void Autoplay::WatchProgress(const Goal& goal, glm::vec3 here) {
  const double now = PlayedSeconds();
  if (now < _detourUntil) return;
  // Any change of these is progress; compared one by one, so no two changes can cancel out.
  const ShopStamp stamp{static_cast<long long>(SaveData().Money), static_cast<long long>(ShopperMgr::Instance().ServedCount()),
                        static_cast<long long>(Player() ? Player()->CarryCount() : 0),
                        static_cast<long long>(SaveData().ActiveMachineIds.Count())};
  if (stamp != _lastStamp) {
    _lastStamp = stamp;
    _stampAt = now;
  }
  if (!goal.valid || FlatDistance(goal.pos, _goalPos) > 0.3f) {
    _goalPos = goal.pos;
    _bestDistance = 1e9f;
    _bestAt = now;
  }
  const float d = FlatDistance(goal.pos, here);
  if (d < _bestDistance - 0.02f) {
    _bestDistance = d;
    _bestAt = now;
  }
  const bool blocked = goal.valid && d > goal.tolerance && now - _bestAt > kBlockedSeconds;
  const bool idle = now - _stampAt > kIdleSeconds;
  if (!blocked && !idle) return;
  if (blocked) NoteBlocked(goal, now);
  // Turn a quarter more each time, so repeated detours try every side.
  static constexpr glm::vec2 kTurns[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  _detourDir = kTurns[_detours++ % 4];
  _detourUntil = now + kDetourSeconds;
  _bestAt = now + kDetourSeconds;
  _stampAt = now;
  _atSource = false;
}

bool Autoplay::Avoided(const MachineCell& m) const {
  auto it = _avoidUntil.find(m.Id);
  return it != _avoidUntil.end() && PlayedSeconds() < it->second;
}

// A station the walk keeps failing to reach (its spot inside a wall or a body) is left alone for
// a while, so the rest of the shop keeps working.
void Autoplay::NoteBlocked(const Goal& goal, double now) {
  if (goal.machine == 0) return;
  _blockedTimes = goal.machine == _blockedMachine ? _blockedTimes + 1 : 1;
  _blockedMachine = goal.machine;
  if (_blockedTimes < kBlockedTries) return;
  _avoidUntil[goal.machine] = now + kAvoidSeconds;
  _blockedTimes = 0;
}

void Autoplay::CountPurchases() {
  _bought = PaidMachinesActive() - _startActive;
  if (_bought > 0 && !_firstPurchase) _firstPurchase = PlayedSeconds();
}

AutoplaySummary Autoplay::Summary() const {
  AutoplaySummary s;
  s.seconds = PlayedSeconds();
  s.money = SaveData().Money;
  s.activeMachines = SaveData().ActiveMachineIds.Count();
  s.machinesBought = _bought;
  s.customersServed = ShopperMgr::Instance().ServedCount();
  s.firstPurchaseSeconds = _firstPurchase;
  return s;
}

std::string Autoplay::SummaryJson() const {
  const AutoplaySummary s = Summary();
  char first[32] = "null";
  if (s.firstPurchaseSeconds) std::snprintf(first, sizeof first, "%.2f", *s.firstPurchaseSeconds);
  char text[256];
  std::snprintf(text, sizeof text,
                "{\"seconds\": %.2f, \"money\": %d, \"activeMachines\": %d, \"machinesBought\": %d, "
                "\"customersServed\": %d, \"firstPurchaseSeconds\": %s}",
                s.seconds, s.money, s.activeMachines, s.machinesBought, s.customersServed, first);
  return text;
}

}  // namespace suds
