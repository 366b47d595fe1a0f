/*
 * Keeps a machine's table data and turns lock-state changes into Animator parameters. LoadData
 * copies the row, Init shows the starting state, and OnMgrStateEvent later compares the registry's
 * state with _lockState and plays a transition only on a difference. The registry owns the real
 * state: Unlock asks it to activate the machine and leaves _lockState alone.
 */
#include "machines/MachineCell.h"

#include "shop/GameMgr.h"
#include "data/DataCells.h"
#include "data/EnumFields.h"
#include "machines/BuyArea.h"
#include "machines/MachineMgr.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace suds {

void MachineCell::DeclareFields(FieldList& fields) {
  fields("Id", Id);
  fields("_buyArea", _buyArea);
  fields("_needTip", _needTip);
  fields("Cameratarget", Cameratarget);
  // The table row overwrites these at start-up; placed values stand only for a machine whose
  // row is missing.
  fields("Name", Name);
  fields("Price", Price);
  fields("UnlockId", UnlockId);
  fields("Type", Type);
  fields("Maxout", Maxout);
  fields("Maxput", Maxput);
  fields("Shopper", Shopper);
  fields("MaxShopper", MaxShopper);
  fields("GroupId", GroupId);
  fields("ShopperFrequency", ShopperFrequency);
}

// True means the message was handled, false lets the caller know it was not. "PopTip" counts as
// handled even for a type that pops nothing.
bool MachineCell::OnMessage(const std::string& method) {
  if (method == "OnActive") {
    OnActive();
    return true;
  }
  if (method == "PopTip") {
    // Only the benches that have a tip panel pop one: pausing the game behind no panel would
    // look like a freeze.
    if (Type == MachineType::IroningMachine || Type == MachineType::SewingMachine) GameMgr::Instance().PopTip(Type);
    return true;
  }
  return false;
}

// Looked up on demand, so Init and OnMgrStateEvent do not depend on Start having run. A missing
// Animator is searched for again on each call but logged once.
Animator* MachineCell::FindAnimator() {
  if (Animator* anim = _anim.Get()) return anim;
  _anim = gameObject()->GetComponent<Animator>();
  if (!_anim && !_animWarned) {
    _animWarned = true;
    Log::Warn("Machine %d (%s) has no Animator; its lock state shows nothing", Id, name().c_str());
  }
  return _anim.Get();
}

void MachineCell::Start() {
  FindAnimator();
  if (BuyArea* pad = _buyArea.Get()) pad->Init(this);
}

void MachineCell::LoadData(const MachineDataCell& data) {
  // A row without a name gives an empty one, replacing the placed name.
  Name = data.Name.value_or(std::string());
  Price = data.Price;
  UnlockId = data.UnlockId;
  Type = data.Type;
  Maxout = data.Maxout;
  Maxput = data.Maxput;
  Shopper = data.Shopper;
  MaxShopper = data.MaxShopper;
  GroupId = data.GroupId;
  ShopperFrequency = data.ShopperFrequency;
}

void MachineCell::Unlock() { MachineMgr::Instance().ActiveMachine(Id); }

void MachineCell::OnActive() {
  GameObject* target = Cameratarget.Get();
  if (!_needTip || !target) return;
  GameMgr::Instance().MoveCameraToMachine(target->transform().position());
}

void MachineCell::Init(MachineLockState state) {
  // Recorded at once, so a later OnMgrStateEvent with the same state plays no transition over the
  // start-up look.
  _lockState = state;
  Animator* anim = FindAnimator();
  if (anim && state == MachineLockState::Active) anim->SetTrigger("abruptApear");
  if (anim && state == MachineLockState::Locked) anim->SetBool("abruptShowMoney", true);
  OnInit();
}

void MachineCell::OnMgrStateEvent() {
  Animator* anim = FindAnimator();
  const MachineLockState now = MachineMgr::Instance().GetLockState(Id);
  if (now == _lockState) return;
  // Stored before Unlock is called: if activation leads back into this method, the inner call sees
  // Locked turn to Active and plays "appear", and nothing here overwrites its result afterwards.
  _lockState = now;
  if (now == MachineLockState::Locked) {
    // A machine with Price 0 never shows its pad here; it goes straight to activation.
    if (Price <= 0) {
      Unlock();
      return;
    }
    if (anim) anim->SetTrigger("showMoney");
  } else if (now == MachineLockState::Active) {
    if (anim) anim->SetTrigger("appear");
  }
}

}  // namespace suds
