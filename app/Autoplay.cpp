#include "Autoplay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "customers/ShopperMgr.h"
#include "machines/ClothesCreator.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "presentation/UpgradePanel.h"
#include "presentation/BuyItem.h"
#include "printing/PipeMgr.h"
#include "save/GameSaveData.h"
#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

constexpr glm::vec2 kAnchor{540, 960};

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// [in] scratch: the caller's buffer, reused between frames.
const Collider* BodyOf(PlayerController& player, std::vector<Collider*>& scratch) {
  GameObject* root = player.gameObject();
  if (root->destroyed() || !root->activeInHierarchy()) return nullptr;
  // A search meets the root's own components first: a body there is found without walking
  // everything the hands hold.
  scratch.clear();
  root->GetComponents(scratch);
  for (Collider* c : scratch)
    if (c->isBody) return c;
  scratch.clear();
  root->GetComponentsInChildren(scratch);
  for (Collider* c : scratch)
    if (c->isBody) return c;
  return nullptr;
}

// The kinds in the hands, top first: shoe hands may hold dirty and wet pairs together.
// [out] kinds, [in] items: the caller's buffers, reused between frames.
void HeldKinds(PlayerController& player, std::vector<CarryType>& kinds, std::vector<CarryItem*>& items) {
  kinds.clear();
  player.CarryItems(items);
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (*it && std::find(kinds.begin(), kinds.end(), (*it)->Type) == kinds.end()) kinds.push_back((*it)->Type);
}

bool Tap(Button* button) { return button && button->IsClickable() && button->Click(); }

Button* ButtonOn(GameObject* holder, const char* child) {
  GameObject* found = holder ? holder->Find(child) : nullptr;
  return found ? found->GetComponent<Button>() : nullptr;
}

}  // namespace

Autoplay::Autoplay(Game& game) : _game(game), _walk(game.world()) {}

PlayerController* Autoplay::Player() const {
  GameMgr* mgr = GameMgr::Current();
  return mgr ? mgr->Player.Get() : nullptr;
}

void Autoplay::RunSeconds(double seconds) {
  const auto frames = static_cast<int64_t>(std::llround(seconds / kFrame));
  for (int64_t i = 0; i < frames; ++i) Step();
}

void Autoplay::Step() {
  Decide();
  Tick();
}

void Autoplay::Decide() {
  PlayerController* player = Player();
  if (!player) {
    if (!_warnedNoPlayer) Log::Warn("autoplay: the shop has no player; the game runs on untouched");
    _warnedNoPlayer = true;
    _game.world().input().SetPointer(false, kAnchor);
  } else if (!UsePanel()) {
    Play(*player);
  }
}

void Autoplay::Tick() {
  _game.Tick();
  ++_frames;
  _record.Watch(PlayedSeconds());
}

// [SECTION] The upgrade panel: the desk opens it when the player walks in. The cheapest row it can
// pay is bought (its tab opened first), one tap a frame; with nothing affordable left, Close.
bool Autoplay::UsePanel() {
  GameMgr* mgr = GameMgr::Current();
  // A newly opened bench pops its tip panel, which pauses the game: read, then tap Close.
  for (GameObject* tip : {mgr ? mgr->TipPanel_Iron.Get() : nullptr, mgr ? mgr->TipPanel_Sew.Get() : nullptr})
    if (tip && tip->activeInHierarchy() && Tap(ButtonOn(tip, "Close"))) return true;
  UpgradePanel* panel = mgr ? mgr->UpgradePanel.Get() : nullptr;
  if (!panel || !panel->gameObject()->activeInHierarchy()) return false;
  _walk.Stop();
  const BuyItem* pick = nullptr;
  for (const auto& [id, ref] : panel->Items()) {
    const BuyItem* item = ref.Get();
    if (!item || !item->gameObject()->activeSelf() || !item->CheckUnlock()) continue;
    if (!pick || item->data().Price < pick->data().Price) pick = item;
  }
  if (pick) {
    const BuyType tab = pick->data().Type;
    if (panel->panelType() != tab) {
      Button* toggle = tab == BuyType::Upgrade ? panel->UpgradeToggle.Get() : panel->UnlockToggle.Get();
      if (Tap(toggle)) return true;
    } else if (Tap(ButtonOn(pick->gameObject(), "Pay"))) {
      _panelWait = 0;
      return true;
    } else if (++_panelWait < kPanelPatience) {
      return true;  // a row just shown lights its Buy button on its own next frame
    }
  }
  _panelWait = 0;
  if (Tap(ButtonOn(panel->gameObject(), "Close"))) return true;
  if (!_warnedPanel) Log::Warn("autoplay: the upgrade panel is open and its Close button does not answer");
  _warnedPanel = true;
  return false;
}

// [SECTION] Planning

void Autoplay::Play(PlayerController& player) {
  const double now = PlayedSeconds();
  const glm::vec3 here = player.transform().position();
  if (now < _stepUntil) {
    _walk.Step(_stepDir);
    return;
  }
  // With nothing avoided now, the shop is read with no skip at all: the same answers, without a
  // call per station per query.
  AutoplayShop::Skip skip;
  if (now < _avoidingUntil) skip = [this](const MachineCell& m) { return Avoided(m); };
  const AutoplayShop shop(_stations, std::move(skip));
  const std::optional<Spot> goal = Plan(player, shop);
  const bool standing = !goal || Reached(*goal, player);
  if (!goal) {
    _walk.Stop();
  } else if (standing) {
    _walk.Stop();
    // A desk or an online machine acts when walked into: standing on, step out to come back.
    if (goal->onEnter && now - _standingSince > 1.0) StepAside(glm::vec2(here.x - goal->pos.x, here.z - goal->pos.z));
  } else {
    _walk.Toward(here, goal->pos, 0.0f, now);
    if (_walk.Blocked()) Avoid(goal->machine);
  }
  if (!standing || !goal || goal->volume != _standingIn) {
    _standingIn = standing && goal ? goal->volume : nullptr;
    _standingSince = now;
  }
  if (WatchProgress(player, goal, standing) && goal && standing) Avoid(goal->machine);
}

std::optional<Spot> Autoplay::Plan(PlayerController& player, const AutoplayShop& shop) {
  const int carry = player.CarryCount();
  if (carry > _lastCarry) _lastGainAt = PlayedSeconds();
  if (carry != _lastCarry) _carrySince = PlayedSeconds();
  _lastCarry = carry;
  if (KeepFilling(player, shop)) return _filling;
  _filling.reset();
  if (shop.WorkingABench()) return std::nullopt;  // walking would stop the work
  if (auto repair = shop.RepairSpot()) return repair;
  PipeMgr* pipes = PipeMgr::Current();
  if (auto pipe = shop.PipeStep(pipes && pipes->CurrPipe.Get())) return pipe;
  const bool empty = player.CheckEmpty();
  HeldKinds(player, _held, _heldItems);
  const std::vector<CarryType>& held = _held;
  // Hands that nothing has emptied for long hold what nobody takes: the bin has them.
  if (!empty && PlayedSeconds() - _carrySince > kBinAfter) return shop.Bin();
  for (CarryType kind : held) {  // customers first: what they wait for goes to them before anything else
    if (MachineCell* vip = shop.VipWanting(kind)) return AutoplayShop::InSpot(*vip, kind);
    if (shop.CustomerWant(kind) > 0)
      if (MachineCell* counter = shop.CounterTaking(kind)) return AutoplayShop::InSpot(*counter, kind);
  }
  if (auto pile = shop.MoneyPile(player.transform().position())) return pile;
  if (auto buy = shop.CheapestPurchase(SaveData().Money)) return buy->spot;
  return empty ? PlanEmptyHanded(player, shop) : PlanHolding(held, shop);
}

std::optional<Spot> Autoplay::PlanHolding(const std::vector<CarryType>& held, const AutoplayShop& shop) {
  for (CarryType kind : held)
    if (MachineCell* taker = shop.MachineTaking(kind)) return AutoplayShop::InSpot(*taker, kind);
  for (CarryType kind : held)
    if (MachineCell* counter = shop.CounterTaking(kind)) return AutoplayShop::InSpot(*counter, kind);
  for (CarryType kind : held)  // working it frees its input for the rest
    if (MachineCell* bench = shop.BenchFor(kind)) return AutoplayShop::InSpot(*bench, kind);
  return std::nullopt;
}

std::optional<Spot> Autoplay::PlanEmptyHanded(PlayerController& player, const AutoplayShop& shop) {
  const int hands = WorkerMgr::Instance().PlayerCarryAmount;
  // The VIP's kind first, then any stack that all has somewhere to go.
  if (MachineCell* stack = shop.StackToTake(hands)) return AutoplayShop::OutSpot(*stack);
  if (MachineCell* bench = shop.BenchToWork()) return AutoplayShop::InSpot(*bench, bench->GetIncomeType());
  if (MachineCell* source = shop.SourceToFill()) {
    Spot spot = AutoplayShop::OutSpot(*source);
    if (Reached(spot, player)) {
      _filling = spot;
      _lastGainAt = PlayedSeconds();  // give the source its first item's time
    }
    return spot;
  }
  return std::nullopt;
}

bool Autoplay::KeepFilling(PlayerController& player, const AutoplayShop& shop) {
  if (!_filling) return false;
  const int want = std::min(shop.FreeLoad(player.GetCarryType()), WorkerMgr::Instance().PlayerCarryAmount);
  if (!player.CheckEmpty() && player.CarryCount() >= want) return false;
  return PlayedSeconds() - _lastGainAt < kFillPause;
}

bool Autoplay::Reached(const Spot& spot, PlayerController& player) const {
  if (!spot.volume) return Flat(spot.pos, player.transform().position()) <= Spot::kLooseReach;
  // The body and its shape are read once a frame: nothing moves while the player decides.
  if (_bodyReadAt != _frames) {
    const Collider* body = BodyOf(player, _colliders);
    _bodyShape = body ? std::optional<WorldShape>(ComputeWorldShape(*body)) : std::nullopt;
    _bodyReadAt = _frames;
  }
  if (!_bodyShape) return Flat(spot.pos, player.transform().position()) <= Spot::kLooseReach;
  return Overlaps(ComputeWorldShape(*spot.volume), *_bodyShape);
}

// [SECTION] Unsticking

bool Autoplay::WatchProgress(PlayerController& player, const std::optional<Spot>& goal, bool standing) {
  const double now = PlayedSeconds();
  const Stamp stamp{SaveData().Money, ShopperMgr::Instance().ServedCount(), player.CarryCount(),
                    SaveData().ActiveMachineIds.Count(), SaveData().ActiveUpgradeIds.Count()};
  if (!(stamp == _stamp)) {
    _stamp = stamp;
    _stampAt = now;
    return false;
  }
  const bool deadSpot = goal && standing && now - _standingSince > kDeadSpot && now - _stampAt > kDeadSpot;
  if (!deadSpot && now - _stampAt <= kIdleSeconds) return false;
  // Turn a quarter more each time, so repeated steps try every side.
  static constexpr glm::vec2 kTurns[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  StepAside(kTurns[_steps++ % 4]);
  _stampAt = now;
  return deadSpot;
}

void Autoplay::StepAside(glm::vec2 dir) {
  if (glm::length(dir) < 1e-3f) dir = {0, -1};
  _stepDir = dir;
  _stepUntil = PlayedSeconds() + kStepSeconds;
  _standingSince = PlayedSeconds();
  _filling.reset();
}

bool Autoplay::Avoided(const MachineCell& m) const {
  auto it = _avoidUntil.find(m.Id);
  return it != _avoidUntil.end() && PlayedSeconds() < it->second;
}

// A station the walk keeps failing to reach, or whose spot does nothing, is left alone a while,
// so the rest of the shop keeps working.
void Autoplay::Avoid(int32_t machine) {
  if (machine == 0) return;
  _avoidUntil[machine] = PlayedSeconds() + kAvoidSeconds;
  _avoidingUntil = std::max(_avoidingUntil, _avoidUntil[machine]);
}

}  // namespace suds
