/*
 * Runs a counter driven by trigger contacts: an entering VIP is kept in _vip and given a payment
 * callback, a staying player hands it items, and its exit clears the link. A hand-over starts a
 * delayed check of the order, and money from the callback reaches the pile through CreatMoney. The
 * same stay contact starts collecting the pile only when no hand-over took place in that call.
 */
#include "customers/VIPReception.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/CreditLedger.h"
#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/Money.h"
#include "save/SaveSystem.h"
#include "customers/CustomerVIP.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "presentation/AudioMgr.h"

namespace suds {

void VIPReception::DeclareFields(FieldList& fields) {
  MachineCell::DeclareFields(fields);
  fields("_vipRoot", _vipRoot);
  fields("_carryRoot", _carryRoot);
  fields("_moneyRoot", _moneyRoot);
}

bool VIPReception::IsActive() const { return _lockState == MachineLockState::Active; }

// [SECTION] The VIP and the player

void VIPReception::OnTriggerEnter(Collider* other) {
  if (!IsActive() || !other || !other->gameObject()->CompareTag("VIPCustomer")) return;
  CustomerVIP* vip = other->gameObject()->GetComponentInParent<CustomerVIP>();
  if (!vip) {
    Log::Error("VIPReception %s: %s is tagged VIPCustomer but has no CustomerVIP; it is not served", name().c_str(),
               other->gameObject()->name().c_str());
    return;
  }
  // Later stays and the delayed check find the VIP through this reference, so a newly entering VIP
  // replaces the one before.
  _vip = vip;
  // The callback holds a reference instead of a bare pointer, so a payment arriving after the
  // counter is gone does nothing.
  Ref<VIPReception> self(this);
  vip->OnEnterTrigger([self](int money) {
    if (VIPReception* r = self.Get()) r->CreatMoney(money);
  });
  GameSaveData& save = SaveData();
  if (!save.VIPAppear) {
    save.VIPAppear = true;
    const GameObject* look = _vipRoot.Get() ? _vipRoot.Get() : gameObject();
    GameMgr::Instance().MoveCameraToMachine(look->transform().position());
  }
}

void VIPReception::OnTriggerStay(Collider* other) {
  if (!IsActive() || !other || !other->gameObject()->CompareTag("Player")) return;
  PlayerController* player = other->gameObject()->GetComponentInParent<PlayerController>();
  CustomerVIP* vip = _vip.Get();
  // With no VIP this is 0, which also keeps the condition below from reaching vip->GetRealDemand()
  // on null.
  const int wanted = vip ? vip->CarryWanted() : 0;
  std::vector<CarryItem*>& items = _handed;
  if (player && wanted > 0 && player->TryGiveCarry(items, vip->GetRealDemand(), wanted, true, false)) {
    if (!vip->TryGetClothes(items)) {
      // Not what the VIP wants after all: back to the player rather than left on the counter.
      Log::Error("VIPReception %s: the VIP refused %zu handed items; they go back to the player", name().c_str(),
                 items.size());
      for (CarryItem* item : items)
        if (item) player->GetCarry(item);
      return;
    }
    LayOnCounter(items);
    StartCoroutine(MoveComplete());
    return;
  }
  // The pile must hold something, as its count is the divisor below, and _inPop keeps later stay
  // contacts from starting a second run before this one reports its end.
  if (PileCount() > 0 && !_inPop) {
    _inPop = true;
    // The interval shrinks as the pile grows: 10 objects give a tenth of MaxInterval each.
    StartCoroutine(_moneyObjs.Collect(world(), GameMgr::MaxInterval / static_cast<float>(PileCount()),
                                      [this] { _inPop = false; }));
  }
}

void VIPReception::OnTriggerExit(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("VIPCustomer")) return;
  // Not gated by IsActive, so a leaving VIP is forgotten in any lock state.
  _vip = Ref<CustomerVIP>();
  _cacheItems.Clear();
}

void VIPReception::LayOnCounter(const std::vector<CarryItem*>& items) {
  _cacheItems.SetAnchor(_carryRoot.Get(), gameObject());
  ItemStack::Glide glide;
  glide.seconds = kLayGlide;
  for (CarryItem* item : items) _cacheItems.GlideIn(item, world().tweens(), glide);
}

Routine VIPReception::MoveComplete() {
  co_await WaitForSeconds(kCheckDelay);
  // Looked up again after the wait, because the VIP may have left meanwhile.
  if (CustomerVIP* vip = _vip.Get()) vip->CheckSatisfied();
}

// [SECTION] Money

void VIPReception::CreatMoney(int Amount) {
  // The ledger counts the payment when it is made, not when the player collects it; zero and
  // negative amounts leave it unchanged.
  if (Amount > 0) CreditLedger::Instance().paid += Amount;
  MoneyPile::Layout layout;
  layout.root = _moneyRoot.Get() ? _moneyRoot.Get() : gameObject();
  // Ignores the index it is handed and places by the current pile count instead.
  layout.position = [this](int) { return CalculateMoneyLocalPos(); };
  layout.worldTurn = true;
  layout.pastCap = MoneyPile::PayPlayer;
  layout.noObject = [this](int credits) {
    // No pile to lay it on: the credit goes straight to the purse rather than being lost.
    Log::Error("VIPReception %s: no money object for %d credits; paid to the player directly", name().c_str(),
               credits);
    MoneyPile::PayPlayer(credits);
  };
  _moneyObjs.Lay(world(), Amount, layout);
}

glm::vec3 VIPReception::CalculateMoneyLocalPos() {
  return MoneyPile::CounterSlot(PileCount(), 4, 2, 0.4f, world().random());  // two columns by two rows
}

}  // namespace suds
