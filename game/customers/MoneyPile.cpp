/*
 * Lays payments out as money objects and later flies them to the player, crediting each on
 * landing. Lay splits an amount over pooled objects; Collect takes them off from the back, the
 * newest first, through PopOne. Credits in the air are counted both in the pile and in the shared
 * ledger until they land.
 */
#include "customers/MoneyPile.h"

#include <algorithm>

#include "carry/PlayerController.h"
#include "core/CreditLedger.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "presentation/AudioMgr.h"

namespace suds {

// Returns the credits really laid. When it stops early, at the cap or for lack of an object, the
// rest goes to the matching callback, so laid and rest add up to the payment.
int MoneyPile::Lay(World& world, int amount, const Layout& layout) {
  GameMgr* mgr = GameMgr::Current();
  int laid = 0;
  for (int made = 0; amount > 0; ++made) {
    // The one bound on what a payment costs: objects past it would be time and memory, not play.
    if (made == kMaxPerPayment) {
      if (layout.pastCap) layout.pastCap(amount);
      break;
    }
    GameObject* obj = mgr ? mgr->MoneyPool().Get(layout.root) : nullptr;
    Money* money = obj ? obj->GetComponent<Money>() : nullptr;
    if (!money) {
      if (obj) mgr->MoneyPool().Store(obj);
      if (layout.noObject) layout.noObject(amount);
      break;
    }
    // If MaxAmount were 10, a payment of 25 would become objects of 10, 10 and 5.
    const int a = std::min(amount, Money::MaxAmount);
    // Count is read before the push, so it is the new object's own slot index.
    obj->transform().localPosition = layout.position ? layout.position(Count()) : glm::vec3(0.0f);
    const glm::vec3 turn{0.0f, world.random().Range(-5.0f, 5.0f), 0.0f};
    if (layout.worldTurn) {
      obj->transform().SetEulerAngles(turn);
    } else {
      obj->transform().SetLocalEulerAngles(turn);
    }
    money->Amount = a;
    Push(money);
    laid += a;
    amount -= a;
  }
  return laid;
}

// Fills a row, then the next row, then the next layer. With 6 per layer and 3 per row, n = 10
// gives layer 1, row 1, column 1. Both divisors must be above zero.
glm::vec3 MoneyPile::CounterSlot(int n, int perLayer, int perRow, float rowStep, Random& random) {
  const int layer = n / perLayer;
  const int row = (n - perLayer * layer) / perRow;
  const int column = n - perLayer * layer - perRow * row;
  const float across = random.Range(-0.05f, 0.05f);
  const float up = random.Range(-0.05f, 0.05f);
  return {static_cast<float>(-column) + across, 0.2f * static_cast<float>(layer) + up,
          rowStep * static_cast<float>(row)};
}

void MoneyPile::PayPlayer(int credits) {
  GameMgr* mgr = GameMgr::Current();
  if (PlayerController* player = mgr ? mgr->Player.Get() : nullptr) player->GetMoney(credits);
}

std::vector<Money*> MoneyPile::Objects() const {
  std::vector<Money*> out;
  for (const Ref<Money>& ref : _objects)
    if (Money* m = ref.Get()) out.push_back(m);
  return out;
}

void MoneyPile::PopOne(World& world, const Landed& landed) {
  if (_objects.empty()) return;
  Ref<Money> ref = _objects.back();
  _objects.pop_back();
  Money* money = ref.Get();
  if (!money) return;
  GameMgr* mgr = GameMgr::Current();
  GameObject* obj = money->gameObject();
  obj->SetParent(mgr ? mgr->CanvasCreditRoot.Get() : nullptr, true);
  ++*_inFlight;
  // Fixed at take-off, so the ledger loses on landing exactly what it gained here, even if the
  // object has gone meanwhile.
  const int credits = money->Amount;
  CreditLedger::Instance().inFlight += credits;
  world.tweens().LocalMove(obj, glm::vec3(0.0f), kFlySeconds, [inFlight = _inFlight, ref, landed, credits] {
    // Both counts come down before the early return; otherwise a lost object would stay in flight
    // for good.
    --*inFlight;
    CreditLedger::Instance().inFlight -= credits;
    Money* m = ref.Get();
    GameMgr* gm = GameMgr::Current();
    if (!m || !gm) return;
    if (PlayerController* player = gm->Player.Get()) player->GetMoney(m->Amount);
    if (landed) landed(m->Amount);
    gm->MoneyPool().Store(m->gameObject());
  });
}

Routine MoneyPile::Collect(World& world, float interval, Emptied emptied, Landed landed) {
  if (Count() > 0) AudioMgr::PlayMoneyGet();
  while (true) {
    if (Count() == 0) {
      // Waits up to one second for the last flights before saving, so their credits can reach the
      // player first. Money laid during the wait resumes the collecting.
      const double deadline = world.time().time + 1.0;
      co_await WaitUntil([this, &world, deadline] { return Settled() || world.time().time >= deadline; });
      if (Count() > 0) continue;
      WriteGameSaveData();
      co_return;
    }
    const int count = Count();
    // Larger piles lose more per round: if kBigPile were 30, 95 objects would give 3 pops.
    if (count > kBigPile) {
      for (int i = 0, k = count / kBigPile; i < k; ++i) PopOne(world, landed);
    } else {
      PopOne(world, landed);
      // Runs as the last object leaves the pile, before it has landed.
      if (Count() == 0 && emptied) emptied();
    }
    // Never less than one frame: a wait this short ends at the next frame's routines.
    co_await WaitForSeconds(interval);
  }
}

}  // namespace suds
