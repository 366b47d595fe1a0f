/*
 * Drives one bench as a small state machine over two stacks. GetClothes fills PutCells, Update
 * advances the current item while State is Working, and FinishItem puts the result on OutCells,
 * whose count helps decide whether the bench may go on. State is also written from outside, so
 * Update brings the looks in line before it advances anything. PutType decides when an item leaves
 * the put stack and OutType what MakeOutput does with it, so the two have to be placed as a
 * matching pair.
 */
#include "machines/IroningMachine.h"

#include <algorithm>

#include "carry/PlayerController.h"
#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "data/EnumFields.h"
#include "machines/IroningMachineAreas.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "staff/Worker.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

void SetActive(const Ref<GameObject>& holder, bool active) {
  // An ironing bench calls this from each Update for _Iron, so the object is touched only when its
  // own flag differs. An empty reference is skipped.
  if (GameObject* o = holder.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

float PlayerSecondsFor(CarryType outType, const ConfigData& c) {
  switch (outType) {
    case CarryType::IroningClothes: return c.PlayerIronSec;
    case CarryType::SewingClothes: return c.PlayerSewingSec;
    case CarryType::CleanShoes: return c.PlayerCleanShoesSec;
    case CarryType::CleanBag: return c.PlayerCleanBagSec;
    default: return IroningMachine::kOtherKindSeconds;
  }
}

}  // namespace

void RegisterBenchComponents(ComponentRegistry& registry) {
  // One class stands for all four, as they are added together below; a second call with the same
  // registry adds nothing twice.
  if (registry.Has(IroningMachine::kTypeName)) return;
  registry.Add<IroningMachine>();
  registry.Add<IroningPutArea>();
  registry.Add<IroningOutArea>();
  registry.Add<suds::Worker>();
}

void IroningMachine::DeclareFields(FieldList& fields) {
  MachineCell::DeclareFields(fields);
  fields("Worker", Worker);
  fields("_putArea", _putArea);
  fields("_outArea", _outArea);
  fields("WashTime", WashTime);
  fields("_WorkingClothRoot", _WorkingClothRoot);
  fields("_WashingProgress", _WashingProgress);
  fields("OutRoot", OutRoot);
  fields("PutRoot", PutRoot);
  fields("PlayerRoot", PlayerRoot);
  fields("_Iron", _Iron);
  fields("PutType", PutType);
  fields("OutType", OutType);
}

void IroningMachine::Start() {
  MachineCell::Start();
  // Until these links are set, both areas find no bench in their trigger callbacks and return
  // early.
  if (IroningPutArea* area = _putArea.Get()) area->_machine = this;
  else Log::Error("Bench %d (%s) has no _putArea; nothing can be brought to it", Id, name().c_str());
  if (IroningOutArea* area = _outArea.Get()) area->_ironingMachine = this;
  else Log::Error("Bench %d (%s) has no _outArea; its work cannot be taken", Id, name().c_str());
  if (!OutRoot || !PutRoot) Log::Error("Bench %d (%s) lacks OutRoot or PutRoot; items stay on it", Id, name().c_str());

  GameObject* holder = _WashingProgress.Get();
  imgWashingProgress = holder ? holder->GetComponentInChildren<Image>(true) : nullptr;
  // No earlier item has set a time for the first one, so it takes WashTime while _workTime keeps
  // its initial 1.
  leftTime = WashTime;
  if (Image* img = imgWashingProgress.Get()) img->SetFillAmount(0);
  PutCells.Clear();
  OutCells.Clear();
  // A bench's stacks start one item up: the n-th item rests n + 1 thicknesses above its root.
  PutCells.SetAnchor(PutRoot.Get(), gameObject());
  PutCells.SetFirstSlot(1);
  PutCells.SetCapacity(Maxput);
  OutCells.SetAnchor(OutRoot.Get(), gameObject());
  OutCells.SetFirstSlot(1);
  OutCells.SetCapacity(Maxout);
  StateChange(MachineState::Idle);
}

void IroningMachine::CountHeldItems(ItemCensus& census) {
  census.Stack(*this, PutCells);
  census.Item(*this, WorkingClothes.Get());
  census.Stack(*this, OutCells);
}

glm::vec3 IroningMachine::GetOutCellPos() {
  GameObject* root = OutRoot.Get();
  return root ? root->transform().position() : transform().position();
}

glm::vec3 IroningMachine::GetPutCellPos() {
  GameObject* root = PutRoot.Get();
  return root ? root->transform().position() : transform().position();
}

bool IroningMachine::CheckPutFull() {
  // Gliding items already own a slot: with Maxput 4, two resting and two arriving make the stack
  // full.
  return PutCells.Count() + PutCells.Arriving() >= Maxput;
}

bool IroningMachine::HasActiveWorker() const {
  const suds::Worker* worker = Worker.Get();
  return worker && worker->Active;
}

bool IroningMachine::TakesItemAtStart() const {
  // Must agree with the OutType branches of MakeOutput: an ironing bench whose PutType is not
  // listed here would never fill WorkingClothes and would produce nothing.
  return PutType == CarryType::CleanClothes || PutType == CarryType::DirtyShoes || PutType == CarryType::DirtyBag;
}

// Writes State and _shownState together, so Update sees a difference only after someone else has
// set State. Calling it again with the same state is normal: a worker's bench does so each frame
// while it has input and room.
void IroningMachine::StateChange(MachineState machineState) {
  if (Animator* anim = _anim.Get()) anim->SetBool("work", machineState == MachineState::Working);
  SetActive(_WashingProgress, machineState == MachineState::Working);
  State = machineState;
  _shownState = machineState;
  if (suds::Worker* worker = Worker.Get()) worker->Work(machineState == MachineState::Working);
}

// [SECTION] Bringing items

void IroningMachine::GetClothes(Role* player) {
  // With Maxput 6, three items resting and one gliding, at most two more are asked for.
  const int wanted = Maxput - (PutCells.Count() + PutCells.Arriving());
  if (wanted <= 0 || !player) return;
  std::vector<CarryItem*>& items = _handed;
  if (!player->TryGiveCarry(items, PutType, wanted, true, true)) return;
  ItemStack::Glide glide;
  glide.seconds = kPutGlideSeconds;
  glide.joinOnArrival = true;
  for (CarryItem* item : items) PutCells.GlideIn(item, world().tweens(), glide);
}

// [SECTION] Working

void IroningMachine::Update() {
  // The player pauses the bench by setting State directly; bring the looks in line.
  if (State != _shownState) StateChange(State);
  // This only ever switches to Working. A bench that has lifted its last item keeps going with an
  // empty put stack, and FinishItem is what ends the run. With an active worker, input and room,
  // an Idle set from outside is undone here in the same frame.
  if (HasActiveWorker() && !PutCells.Empty() && OutCells.Count() < Maxout)
    StateChange(MachineState::Working);
  if (State == MachineState::Working) {
    StartItemIfFresh();
    // Checked again because StartItemIfFresh goes Idle when there is nothing to lift; the
    // countdown must not run then.
    if (State == MachineState::Working) {
      if (leftTime > 0) {
        // Time beyond zero is dropped, not carried over: with 0.01 s left and a 0.03 s frame the
        // item finishes and the next starts at its full time. So at most one item finishes per
        // frame.
        leftTime = std::max(0.0f, leftTime - world().time().deltaTime);
        ShowProgress();
      }
      if (leftTime <= 0) FinishItem();
    }
  }
  if (Type == MachineType::IroningMachine) SetActive(_Iron, State != MachineState::Working);
}

void IroningMachine::ShowProgress() {
  // With _workTime 4 and leftTime 1 the fill is 0.75. The clamp matters when leftTime exceeds
  // _workTime: a first item with WashTime 3 starts at (1 - 3) / 1 = -2 and shows 0. A zero
  // _workTime shows a full bar instead of dividing by zero.
  const float fill = _workTime > 0 ? (_workTime - leftTime) / _workTime : 1.0f;
  if (Image* img = imgWashingProgress.Get()) img->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void IroningMachine::StartItemIfFresh() {
  // Keyed on the empty hands rather than on leftTime == _workTime: a frame with no time (a paused
  // game) or a placed WashTime other than 1 s must neither lift a second item nor skip the first.
  if (!TakesItemAtStart() || WorkingClothes) return;
  CarryItem* item = PutCells.Pop();
  if (!item) {
    // Nothing to work: going on would make an item out of nothing.
    StateChange(MachineState::Idle);
    return;
  }
  WorkingClothes = item;
  // Without a placed root the item lies at the bench's own origin.
  GameObject* root = _WorkingClothRoot.Get() ? _WorkingClothRoot.Get() : gameObject();
  item->gameObject()->SetParent(root, true);
  item->transform().localPosition = glm::vec3(0.0f);
  item->transform().localRotation = glm::quat(1, 0, 0, 0);
}

void IroningMachine::FinishItem() {
  // MakeOutput may return null; nothing is placed then, but the checks and the new item time below
  // still apply.
  if (CarryItem* output = MakeOutput()) OutCells.Place(output);
  // Tested after the output is placed and, for sewing, the cloth is popped, so both counts include
  // this item: with Maxout 4 and three resting before, the fourth stops the bench.
  if (PutCells.Empty() || OutCells.Count() >= Maxout) {
    if (!HasActiveWorker()) {
      if (PlayerController* player = GameMgr::Instance().Player.Get()) player->StopWork();
    }
    // Comes after StopWork, so the bench ends Idle with matching looks whatever that call did to
    // State.
    StateChange(MachineState::Idle);
  }
  // Both fields get the same value, so the next item's progress starts at 0. It is set even when
  // the bench goes Idle, so a worker who becomes active afterwards does not change the time of
  // that waiting item.
  _workTime = NextItemSeconds();
  leftTime = _workTime;
}

CarryItem* IroningMachine::MakeOutput() {
  CarryItem* input = WorkingClothes.Get();
  // Cleared before any return, because StartItemIfFresh lifts the next item only when this
  // reference is empty.
  WorkingClothes = nullptr;
  if (OutType == CarryType::IroningClothes) {
    if (!input) return nullptr;  // nothing was on the board
    input->SetType(CarryType::IroningClothes);  // the same clothes, now ironed
    return input;
  }
  if (OutType == CarryType::CleanShoes || OutType == CarryType::CleanBag) {
    if (!input) return nullptr;
    // The replacement is fetched before the input is stored away, so a failure still leaves an
    // item to hand out.
    CarryItem* made = NewPooledItem(OutType);
    if (!made) {
      // Keeping the worked item beats losing it.
      input->SetType(OutType);
      return input;
    }
    GameMgr::Instance().StoreCarryItem(input->gameObject(), PutType);
    return made;
  }
  // Sewing: the cloth stays on the put stack until it is finished.
  CarryItem* cloth = PutCells.Top();
  if (!cloth) return nullptr;
  CarryItem* made = NewPooledItem(OutType);
  if (!made) return nullptr;  // the cloth stays for the next try
  PutCells.Pop();
  GameMgr::Instance().StoreCarryItem(cloth->gameObject(), cloth->Type);
  return made;
}

CarryItem* IroningMachine::NewPooledItem(CarryType type) {
  GameObject* parent = OutRoot.Get() ? OutRoot.Get() : gameObject();
  // Null comes back both when there is no object and when the object lacks a CarryItem; only the
  // second case is logged here.
  GameObject* obj = GameMgr::Instance().GetCarryItem(parent, type);
  CarryItem* item = obj ? obj->GetComponent<CarryItem>() : nullptr;
  if (obj && !item) Log::Error("Bench %d (%s): the %s template has no CarryItem", Id, name().c_str(),
                               EnumToString(type).c_str());
  return item;
}

float IroningMachine::NextItemSeconds() const {
  const float playerSeconds = PlayerSecondsFor(OutType, GameMgr::Config());
  const bool known = OutType == CarryType::IroningClothes || OutType == CarryType::SewingClothes ||
                     OutType == CarryType::CleanShoes || OutType == CarryType::CleanBag;
  // An unknown OutType ignores the worker and takes kOtherKindSeconds.
  if (!known || !HasActiveWorker()) return playerSeconds;
  // The rate is in items per second: 0.5 gives 2 s per item.
  const float rate = WorkerMgr::Instance().BenchRateFor(OutType);
  if (rate > 0) return 1.0f / rate;
  // A hiring row with no speed would leave the bench working one item forever.
  Log::Warn("Bench %d (%s): its worker's rate is %g; it works at the player's pace", Id, name().c_str(),
            static_cast<double>(rate));
  return playerSeconds;
}

}  // namespace suds
