/*
 * Turns bodies standing in a bench's two trigger volumes into item transfers and work starts. The
 * put area passes carriers to the bench's GetClothes and, for the player, may start the work
 * matching OutType; the out area moves items from OutCells to the one carrier it has registered.
 * Both work from stay callbacks, so a transfer that cannot happen now is simply tried again on a
 * later one.
 */
#include "machines/IroningMachineAreas.h"

#include "carry/PlayerController.h"
#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "machines/IroningMachine.h"
#include "machines/WashingArea.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "presentation/AudioMgr.h"

namespace suds {

// [SECTION] Put area

void IroningPutArea::DeclareFields(FieldList& fields) { fields("_demandTip", _demandTip); }

void IroningPutArea::Start() { player = GameMgr::Instance().Player.Get(); }

void IroningPutArea::ShowDemandTip(bool show) {
  if (Animator* tip = _demandTip.Get()) tip->SetBool("Show", show);
}

void IroningPutArea::OnTriggerStay(Collider* other) {
  IroningMachine* bench = _machine.Get();
  GameObject* body = other ? other->gameObject() : nullptr;
  if (!bench || !body) return;
  if (body->CompareTag("Player")) {
    // Looked up again in case the game manager had no player yet when Start ran.
    if (!player) player = GameMgr::Instance().Player.Get();
    if (PlayerController* who = player.Get()) OnPlayerStay(*bench, *who);
    return;
  }
  // Porters and managers only bring input.
  Role* carrier = CarrierOfBody(other, true);
  if (carrier && carrier->CheckCarry(bench->PutType)) bench->GetClothes(carrier);
}

void IroningPutArea::OnPlayerStay(IroningMachine& bench, PlayerController& who) {
  // Read before the hand-over, which may empty the player's hands; the hint then stays hidden
  // while the items are still gliding in.
  const bool carried = who.CheckCarry(bench.PutType);
  if (carried) bench.GetClothes(&who);
  // The hand-over above comes first so that a bench already working can still be refilled.
  if (bench.State != MachineState::Idle) return;
  // CheckEmpty is asked after the hand-over, so a player who has just given everything away can
  // start at once.
  const bool ready = who.CheckEmpty() && !who.CheckMove() && !bench.HasActiveWorker();
  const bool started = ready && TryStart(bench, who);
  ShowDemandTip(ready && !started && bench.State == MachineState::Idle && !carried);
}

bool IroningPutArea::TryStart(IroningMachine& bench, PlayerController& who) {
  switch (bench.OutType) {
    case CarryType::IroningClothes: return who.TryIroning(&bench);
    case CarryType::SewingClothes: return who.TrySewing(&bench);
    case CarryType::CleanShoes: return who.TryCleanShoes(&bench);
    case CarryType::CleanBag: return who.TryCleanBags(&bench);
    // A bench of another output kind cannot be started by the player.
    default: return false;
  }
}

void IroningPutArea::OnTriggerExit(Collider* other) {
  if (other && other->gameObject()->CompareTag("Player")) ShowDemandTip(false);
}

// [SECTION] Out area

void IroningOutArea::OnTriggerStay(Collider* other) {
  IroningMachine* bench = _ironingMachine.Get();
  GameObject* body = other ? other->gameObject() : nullptr;
  // The count is above zero only while a transfer is running, so a callback arriving in the middle
  // of one does nothing.
  if (!bench || !body || _clothesInPop > 0) return;
  const bool isPlayer = body->CompareTag("Player");
  if (!isPlayer && !body->CompareTag("AIPlayer")) return;  // managers do not take from benches
  if (_player && isPlayer != _registeredIsPlayer) return;
  if (!_player) {
    _player = CarrierOfBody(other, false);
    // Stored even if no carrier was found; the flag is read only while _player is set, and the
    // next body overwrites it.
    _registeredIsPlayer = isPlayer;
  }
  Role* carrier = _player.Get();
  if (!carrier) return;
  _clothesInPop = carrier->TryGetCarry(bench->OutCells.Count(), bench->OutType);
  if (_clothesInPop <= 0) {
    // Reset so that a negative answer does not linger in the count; the carrier stays registered
    // and is asked again.
    _clothesInPop = 0;
    return;
  }
  if (isPlayer) AudioMgr::PlayClothesGot();
  carrier->TakeFrom(bench->OutCells, _clothesInPop);
  _clothesInPop = 0;
}

void IroningOutArea::OnTriggerExit(Collider* other) {
  GameObject* body = other ? other->gameObject() : nullptr;
  if (!_player || !body) return;
  const bool isPlayer = body->CompareTag("Player");
  // Only a body with the registered tag releases the place: the player walking out does not drop a
  // registered "AIPlayer".
  if (isPlayer == _registeredIsPlayer && (isPlayer || body->CompareTag("AIPlayer"))) _player = nullptr;
}

}  // namespace suds
