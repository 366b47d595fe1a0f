#include "machines/DonateMachine.h"

#include <algorithm>
#include <vector>

#include "core/CreditLedger.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "customers/Donator.h"
#include "customers/DonatorMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace suds {

void DonateMachine::DeclareFields(FieldList& fields) {
  OnlineMachine::DeclareFields(fields);
  fields("_PutRoot", _PutRoot);
}

void DonateMachine::Update() {
  // The timer stands still while the box is full, so no donor comes to a box with no room.
  if (_lockState != MachineLockState::Active || SaveData().DonationCredit >= Maxput) return;
  _time += world().time().deltaTime;
  if (_time > _interval) {
    _time -= _interval;
    DonatorMgr::TryCreateNewDonator();
  }
}

glm::vec3 DonateMachine::GetPutCellPos() {
  GameObject* root = _moneyRoot.Get();
  return root ? root->transform().position() : transform().position();
}

void DonateMachine::OnTriggerStay(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Donator")) return;
  Donator* donor = other->gameObject()->GetComponentInParent<Donator>();
  std::vector<CarryItem*> items;
  if (!donor || !donor->TryDonation(items)) return;
  // A donor that has already given answers with nothing on every later step it stays.
  if (items.empty()) return;
  GameObject* slot = _PutRoot.Get() ? _PutRoot.Get() : gameObject();
  for (CarryItem* item : items) _box.Sink(item, slot, world().tweens());
  StartCoroutine(CreateDonation(static_cast<int>(items.size())));
}

Routine DonateMachine::CreateDonation(int clothesNum) {
  co_await WaitForSeconds(kCreditDelay);
  GameSaveData& save = SaveData();
  // Clothes given to a box with little room are still taken; only the room left is credited.
  const int64_t value = static_cast<int64_t>(clothesNum) * GameMgr::Config().DonateClothesPrice;
  const int amount = static_cast<int>(std::clamp<int64_t>(value, 0, std::max<int64_t>(0, static_cast<int64_t>(Maxput) - save.DonationCredit)));
  save.DonationCredit += amount;
  CreditLedger::Instance().paid += amount;
  CreatMoney(amount);
}

}  // namespace suds
