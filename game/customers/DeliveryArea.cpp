/*
 * Takes everything the player carries once it stands still inside the volume, and sends each item
 * gliding into the parent object through the item sink.
 */
#include "customers/DeliveryArea.h"

#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"

namespace suds {

void DeliveryArea::DeclareFields(FieldList& fields) { fields("_TimePercent", _TimePercent); }

void DeliveryArea::Start() {
  if (GameMgr* mgr = GameMgr::Current()) _player = mgr->Player;
  if (Image* gauge = _TimePercent.Get()) gauge->SetFillAmount(0.0f);
}

bool DeliveryArea::IsPlayer(const Collider* other) const {
  const PlayerController* player = _player.Get();
  // The player is recognised by object name, so a collider on a differently named child of the
  // player does not count.
  return other && player && other->gameObject()->name() == player->gameObject()->name();
}

void DeliveryArea::OnTriggerStay(Collider* other) {
  if (!IsPlayer(other)) return;
  PlayerController* player = _player.Get();
  // The stay event repeats while the player is inside, so one that walks in moving is served after
  // it stops.
  if (player->CheckMove()) return;
  GameObject* bin = gameObject()->parent();
  for (CarryItem* item : player->DeliveryAllCarry()) {
    if (!item) continue;
    _bin.Sink(item, bin, world().tweens());
    ++_delivered;
  }
}

void DeliveryArea::OnTriggerExit(Collider* other) {
  if (!IsPlayer(other)) return;
  if (Image* gauge = _TimePercent.Get()) gauge->SetFillAmount(0.0f);
}

}  // namespace suds
