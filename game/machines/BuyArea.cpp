#include "machines/BuyArea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "carry/PlayerController.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "presentation/AudioMgr.h"
#include "presentation/NumberTool.h"

namespace suds {

void BuyArea::DeclareFields(FieldList& fields) {
  fields("ShowPrice", ShowPrice);
  fields("ShowProgress", ShowProgress);
  fields("_startbuyTime", _startbuyTime);
}

void BuyArea::Init(MachineCell* machine) {
  if (!machine) return;
  _machine = machine;
  // Sized so the whole price takes about kPaySeconds at this frame's rate; at least 1 so a
  // paused or zero-time first frame cannot leave a pad that never takes money.
  const double perFrame = world().time().deltaTime * (machine->Price / kPaySeconds);
  _unitCredits = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(perFrame)));

  if (GameObject* holder = ShowPrice.Get()) moneyText = holder->GetComponentInChildren<Text>(true);
  if (GameObject* holder = ShowProgress.Get()) moneyProgressImg = holder->GetComponentInChildren<Image>(true);
  player = GameMgr::Instance().Player.Get();

  SaveDictionary& paidFor = SaveData().PayAmountForMachine;
  if (!paidFor.ContainsKey(machine->Id)) paidFor.Add(machine->Id, 0);
  const int32_t saved = paidFor.GetOr(machine->Id, 0);
  currTickNum = static_cast<float>(saved);
  ShowPaid(saved);
  // An active machine is never paid for again, even when its saved payment fell short.
  if (saved >= machine->Price || MachineMgr::Instance().CheckMachineActive(machine->Id))
    gameObject()->SetActive(false);
}

void BuyArea::ShowPaid(double paid) {
  MachineCell* machine = _machine.Get();
  if (!machine) return;
  const double owed = machine->Price - std::trunc(paid);
  if (Text* label = moneyText.Get()) label->SetText("$" + NumberTool::DoubleToKMB(owed, 2));
  if (Image* fill = moneyProgressImg.Get())
    fill->SetFillAmount(machine->Price > 0 ? static_cast<float>(paid / machine->Price) : 1.0f);
}

bool BuyArea::IsPlayerBody(Collider* other) const {
  PlayerController* p = player.Get();
  GameObject* body = other ? other->gameObject() : nullptr;
  return p && body && body->name() == p->gameObject()->name();
}

void BuyArea::OnTriggerStay(Collider* other) {
  if (IsPlayerBody(other) && !player->CheckMove()) _player = player;
}

void BuyArea::OnTriggerExit(Collider* other) {
  if (!IsPlayerBody(other)) return;
  _player = nullptr;
  _startbuyTime = kStartBuyTime;
  AudioMgr::StopMoneyCost();
}

void BuyArea::Update() {
  if (!_player) return;
  if (_startbuyTime > 0) {
    _startbuyTime -= world().time().deltaTime;
    return;
  }
  PayOneFrame();
}

void BuyArea::PayOneFrame() {
  MachineCell* machine = _machine.Get();
  PlayerController* payer = _player.Get();
  if (!machine || !payer) return;
  // Bought some other way (a cheat, a cascade): the pad has nothing left to sell.
  if (MachineMgr::Instance().CheckMachineActive(machine->Id)) {
    gameObject()->SetActive(false);
    AudioMgr::StopMoneyCost();
    return;
  }
  SaveDictionary& paidFor = SaveData().PayAmountForMachine;
  const int32_t paid = paidFor.GetOr(machine->Id, 0);
  const int32_t ask = std::max(0, std::min(machine->Price - paid, _unitCredits));
  const int32_t amount = ask > 0 ? payer->TryPay(ask) : 0;
  if (amount <= 0) AudioMgr::StopMoneyCost();
  else AudioMgr::PlayMoneyCost();

  currTickNum += static_cast<float>(amount);
  ShowPaid(currTickNum);
  // Booked before the unlock, so the save that activation writes holds the whole payment.
  paidFor.Set(machine->Id, paid + amount);
  if (currTickNum >= static_cast<float>(machine->Price)) {
    machine->Unlock();
    gameObject()->SetActive(false);
    AudioMgr::StopMoneyCost();
    AudioMgr::PlayMachineUnlock();
  }
}

}  // namespace suds
