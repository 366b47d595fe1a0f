/*
 * Stocks one finished kind at the counter from whoever carries it into the area's volume. Start
 * finds the counter above and takes the stack's capacity from it, and Update polls until a machine
 * making the kind is active. Each stay step settles who the carrier is, asks it for as many items
 * as fit and glides them onto the stack.
 */
#include "customers/ReceptionCarryArea.h"

#include <algorithm>

#include "carry/PlayerController.h"
#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "customers/Reception.h"
#include "data/EnumFields.h"
#include "machines/MachineMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace suds {

MachineType ActivatingMachineType(CarryType type) {
  switch (type) {
    case CarryType::CleanClothes: return MachineType::Drymachine;
    case CarryType::IroningClothes: return MachineType::IroningMachine;
    case CarryType::SewingClothes: return MachineType::SewingMachine;
    case CarryType::PackageClothes: return MachineType::PackageMachine;
    case CarryType::CleanShoes: return MachineType::CleanShonesMachine;
    case CarryType::DryShoes: return MachineType::DryShonesMachine;
    case CarryType::CleanBag: return MachineType::CleanBagMachine;
    case CarryType::CleanSheets: return MachineType::CleanSheetsMachine;
    case CarryType::CleanCarpet: return MachineType::CarpetMachine;
    // Both print cloths come from one machine type, so that machine activates the areas of both.
    case CarryType::BluePrintCloth:
    case CarryType::RedPrintCloth: return MachineType::PrintMachine;
    default: return MachineType::Null;
  }
}

void ReceptionCarryArea::DeclareFields(FieldList& fields) {
  fields("Type", Type);
  fields("CarryRoot", CarryRoot);
  fields("Icon", Icon);
}

void ReceptionCarryArea::Start() {
  // The search starts at the parent, so a counter has to sit above this object, not on it.
  GameObject* parent = gameObject()->parent();
  _reception = parent ? parent->GetComponentInParent<Reception>() : nullptr;
  if (!_reception) Log::Error("ReceptionCarryArea %s: no reception above it; it takes nothing", name().c_str());
  _carrys.Clear();
  if (Reception* reception = _reception.Get()) _carrys.SetCapacity(reception->Maxput);
  if (GameObject* icon = Icon.Get()) icon->SetActive(false);
}

void ReceptionCarryArea::Update() {
  // Active is never set back to false here, so the polling ends with the first active machine.
  if (Active) return;
  const MachineType maker = ActivatingMachineType(Type);
  Active = maker != MachineType::Null && MachineMgr::Instance().CheckActiveMachineType(maker);
  if (Active)
    if (GameObject* icon = Icon.Get()) icon->SetActive(true);
}

ItemStack& ReceptionCarryArea::Carrys() {
  // Destroyed items go before anyone counts or pops, so they take up no room in a hand-over.
  _carrys.Prune();
  return _carrys;
}

int ReceptionCarryArea::Count() const { return _carrys.Count(); }

void ReceptionCarryArea::OnTriggerStay(Collider* other) {
  if (!other) return;
  GameObject* body = other->gameObject();
  if (body->CompareTag("Player")) {
    GameMgr* mgr = GameMgr::Current();
    // The game manager's player is preferred; the body's own parents are searched when there is no
    // manager or it has no player.
    Role* player = mgr && mgr->Player ? static_cast<Role*>(mgr->Player.Get()) : body->GetComponentInParent<Role>();
    _player = player;
  } else if (body->CompareTag("AIPlayer")) {
    _player = body->GetComponentInParent<Role>();
  }
  Role* carrier = _player.Get();
  Reception* reception = _reception.Get();
  if (!carrier || !reception) return;
  const int held = Carrys().Count();
  if (held >= reception->Maxput || !carrier->CheckCarry(Type)) return;
  // Asks for no more than the free room: with Maxput 10 and 7 held, at most 3 items.
  carrier->TryGiveCarry(_handed, Type, reception->Maxput - held, true, false);
  _carrys.SetAnchor(CarryRoot.Get(), gameObject());
  for (CarryItem* item : _handed) _carrys.GlideIn(item, world().tweens());
}

// Whichever body leaves, the carrier is forgotten; one still inside is found again on its next
// stay step.
void ReceptionCarryArea::OnTriggerExit(Collider* /*other*/) { _player = nullptr; }

}  // namespace suds
