/*
 * Runs a batch from loading to output, driven by State, leftTime and clothesInWash. OnRoleStay
 * takes items from a carrier and PushCarryIntoMachine counts them and starts the wash on a full
 * load. Update runs the clock down, then calls FinishWash each frame until the whole batch has
 * moved from PutCells through Convert to OutCells. The machine then goes Idle, or breaks and waits
 * for OnMainTainFinished. Start must link the two trigger areas first, as they reach the machine
 * through that link.
 */
#include "machines/DryMachine.h"

#include <algorithm>
#include <string>

#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "data/ConfigData.h"
#include "data/DataCells.h"
#include "data/EnumFields.h"
#include "machines/ClothesArea.h"
#include "machines/MachineMgr.h"
#include "machines/MalfunctionCell.h"
#include "machines/WashingArea.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"

namespace suds {

namespace {

constexpr float kLoadGlideSeconds = 0.2f;

// Types without a case of their own share DryMachineWashSec.
float WashSecondsFor(MachineType type, const ConfigData& c) {
  switch (type) {
    case MachineType::PrintMachine: return c.PlayerPrintSec;
    case MachineType::PackageMachine: return c.PlayerPackageSec;
    case MachineType::DryShonesMachine: return c.PlayerDryShoesSec;
    case MachineType::CleanSheetsMachine: return c.PlayerCleanSheetSec;
    case MachineType::CarpetMachine: return c.PlayerCarpetSec;
    default: return c.DryMachineWashSec;
  }
}

// Does nothing when the object is already in the wanted state, so Update can call it every frame.
void SetActive(const Ref<GameObject>& holder, bool active) {
  if (GameObject* o = holder.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

template <class T>
T* FindOn(const Ref<GameObject>& holder) {
  GameObject* o = holder.Get();
  return o ? o->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

void DryMachine::DeclareFields(FieldList& fields) {
  MachineCell::DeclareFields(fields);
  fields("_WashingAreaObj", _WashingAreaObj);
  fields("_ClothesAreaObj", _ClothesAreaObj);
  fields("_WashingProgress", _WashingProgress);
  fields("_ClearTip", _ClearTip);
  fields("_Root_Clothes", _Root_Clothes);
  fields("_Washing_Clothes", _Washing_Clothes);
  fields("putType", putType);
  fields("outType", outType);
  fields("CarryAmountTip", CarryAmountTip);
  fields("CarryAmountTipObj", CarryAmountTipObj);
  fields("malfunctionCell", malfunctionCell);
}

void DryMachine::LoadData(const MachineDataCell& data) {
  MachineCell::LoadData(data);
  _workeTime = WashSecondsFor(Type, GameMgr::Config());
}

void DryMachine::Start() {
  MachineCell::Start();
  washingArea = FindOn<WashingArea>(_WashingAreaObj);
  clothesArea = FindOn<ClothesArea>(_ClothesAreaObj);
  // The areas find their machine through _dryMachine; ClothesArea, for one, ignores every body
  // while it is unset.
  if (WashingArea* area = washingArea.Get()) area->_dryMachine = this;
  else Log::Error("Machine %d (%s) has no WashingArea on _WashingAreaObj; it cannot be loaded", Id, name().c_str());
  if (ClothesArea* area = clothesArea.Get()) area->_dryMachine = this;
  else Log::Error("Machine %d (%s) has no ClothesArea on _ClothesAreaObj; it cannot be unloaded", Id, name().c_str());
  if (!_Root_Clothes || !_Washing_Clothes)
    Log::Error("Machine %d (%s) lacks _Root_Clothes or _Washing_Clothes; items stay on the machine", Id,
               name().c_str());

  imgWashingProgress = FindOn<Image>(_WashingProgress);
  leftTime = 0;
  if (Image* img = imgWashingProgress.Get()) img->SetFillAmount(0);
  OutCells.Clear();
  OutCells.SetAnchor(_Root_Clothes.Get(), gameObject());
  OutCells.SetCapacity(Maxout);
  PutCells.SetAnchor(gameObject());
  PutCells.SetCapacity(Maxput);
  SetActive(_ClearTip, false);
  // Breakdowns are not saved: every start begins with the machine whole and its spot hidden.
  if (MalfunctionCell* spot = malfunctionCell.Get()) spot->gameObject()->SetActive(false);
  StateChange(MachineState::Idle);
}

void DryMachine::CountHeldItems(ItemCensus& census) {
  census.Stack(*this, PutCells);
  census.Stack(*this, OutCells);
}

glm::vec3 DryMachine::GetOutCellPos() {
  GameObject* root = _Root_Clothes.Get();
  return root ? root->transform().position() : transform().position();
}

glm::vec3 DryMachine::GetPutCellPos() { return GetOutCellPos(); }

// The animation and the progress display follow Working alone, so Idle and Malfunction both switch
// them off. The "break" flag is not touched here; Break and OnMainTainFinished set it themselves.
void DryMachine::StateChange(MachineState state) {
  if (Animator* anim = _anim.Get()) anim->SetBool("work", state == MachineState::Working);
  SetActive(_WashingProgress, state == MachineState::Working);
  State = state;
}

// [SECTION] Loading

void DryMachine::OnRoleStay(Role* role) {
  // Room is measured from clothesInWash, not PutCells, because items still gliding are already
  // counted there. With Maxput 6 and 4 items handed over, the carrier is asked for at most 2, even
  // if none has arrived yet.
  const int wanted = Maxput - clothesInWash;
  if (wanted <= 0 || !role) return;
  std::vector<CarryItem*> items;
  if (role->TryGiveCarry(items, putType, wanted, true, false)) PushCarryIntoMachine(items);
}

void DryMachine::PushCarryIntoMachine(const std::vector<CarryItem*>& items) {
  if (items.empty()) return;
  // Counted at once, before any glide ends, so the next hand-over sees the reduced room.
  clothesInWash += static_cast<int32_t>(items.size());
  // Into the drum, then parked where the load waits out the wash (the stack goes with the machine,
  // so the callback never outlives it).
  ItemStack::Glide glide;
  glide.seconds = kLoadGlideSeconds;
  glide.heap = true;
  // An item enters the PutCells count only when its glide ends, which FinishWash relies on to
  // leave late items for a later frame.
  glide.joinOnArrival = true;
  glide.arrived = [this](CarryItem& arrived) {
    if (GameObject* park = _Washing_Clothes.Get()) arrived.gameObject()->SetParent(park, true);
  };
  for (CarryItem* item : items) PutCells.GlideIn(item, world().tweens(), glide);
  // Equality is enough because OnRoleStay asks for no more than the room left, so the load lands
  // on Maxput and does not jump past it.
  if (clothesInWash == Maxput) TryStartWashClothes();
}

// Does not look at the load; the full-batch test belongs to the caller.
bool DryMachine::TryStartWashClothes() {
  StateChange(MachineState::Working);
  leftTime = _workeTime;
  return true;
}

// [SECTION] The wash

void DryMachine::Update() {
  if (State == MachineState::Working) {
    if (leftTime > 0) {
      // Clamping at 0 makes the last fill exactly 1. With a 4 s wash and 1 s left, the fill is (4
      // - 1) / 4 = 0.75.
      leftTime = std::max(0.0f, leftTime - world().time().deltaTime);
      const float fill = _workeTime > 0 ? (_workeTime - leftTime) / _workeTime : 1.0f;
      if (Image* img = imgWashingProgress.Get()) img->SetFillAmount(fill);
    } else {
      // Reached on the frame after the clock hits 0, and again on later frames while the machine
      // stays Working, which is how a batch held up by a full output stack resumes.
      FinishWash();
    }
  }
  ShowAmountTip();
  SetActive(_ClearTip, !OutCells.Empty());
}

void DryMachine::ShowAmountTip() {
  const bool show = State == MachineState::Idle && clothesInWash > 0;
  SetActive(CarryAmountTipObj, show);
  Text* label = CarryAmountTip.Get();
  if (!label || !show) return;
  // The label is this machine's own: written again only when the load changed.
  const std::pair<int32_t, int32_t> load{clothesInWash, Maxput};
  // The label is compared as well as the load, so a newly assigned label gets its text even when
  // the numbers are unchanged.
  if (label == _tipLabel && load == _tipShown) return;
  label->SetText(std::to_string(clothesInWash) + "/" + std::to_string(Maxput));
  _tipLabel = label;
  _tipShown = load;
}

void DryMachine::FinishWash() {
  const int32_t room = Maxout - OutCells.Count();
  if (room <= 0) return;
  // Only items that have finished gliding in can come out; the rest follow next frame.
  const int32_t n = std::min({clothesInWash, room, PutCells.Count()});
  clothesInWash -= n;
  for (int32_t i = 0; i < n; ++i) {
    CarryItem* input = PutCells.Pop();
    if (!input) break;
    OutCells.Place(Convert(input));
  }
  // A breakdown is considered only after the whole batch is out, so it cannot hold back finished
  // items. It needs both a repair spot and the manager's MachineBroketable flag.
  if (clothesInWash > 0) return;
  if (!malfunctionCell || !MachineMgr::Instance().MachineBroketable) StateChange(MachineState::Idle);
  else Break();
}

CarryItem* DryMachine::Convert(CarryItem* input) {
  GameObject* root = _Root_Clothes.Get();
  if (outType != CarryType::CleanClothes) {
    GameObject* made = GameMgr::Instance().GetCarryItem(root ? root : gameObject(), outType);
    if (CarryItem* output = made ? made->GetComponent<CarryItem>() : nullptr) {
      // Colour and type are read from the input before it goes back to the game manager, after
      // which it must not be used here.
      output->SetColor(input->Color);
      GameMgr::Instance().StoreCarryItem(input->gameObject(), input->Type);
      return output;
    }
    // Keeping the input beats losing an item of the batch.
    Log::Error("Machine %d (%s): no %s item to give; the input comes out retyped", Id, name().c_str(),
               EnumToString(outType).c_str());
  }
  // Shared by the washer and the failed swap: the input leaves its waiting place for the output
  // root and takes the output type.
  input->gameObject()->SetParent(root ? root : gameObject(), true);
  input->SetType(outType);
  return input;
}

void DryMachine::Break() {
  StateChange(MachineState::Malfunction);
  if (Animator* anim = _anim.Get()) anim->SetBool("break", true);
  if (MalfunctionCell* spot = malfunctionCell.Get()) spot->Active();
  MachineMgr::Instance().OnMachineBorke();
}

void DryMachine::OnMainTainFinished() {
  // StateChange sets only "work", so the flag raised by Break has to be cleared here.
  if (Animator* anim = _anim.Get()) anim->SetBool("break", false);
  StateChange(MachineState::Idle);
}

}  // namespace suds
