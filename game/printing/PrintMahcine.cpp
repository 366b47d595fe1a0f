/*
 * Prints cloth at intervals while a pipe is attached to the machine's inlet, and hands the pile to
 * the player or a porter standing in the output area. Start ties this together: the inlet's
 * callbacks start and stop the printing routine, and the output area's callback gives cloth away.
 * OutCells is the shared pile that the routine fills and carriers empty, and outType, set on
 * connecting, decides what is printed.
 */
#include "printing/PrintMahcine.h"

#include <algorithm>

#include "carry/PlayerController.h"
#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "data/EnumFields.h"
#include "machines/TriggerArea.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "printing/ColourantEnter.h"

namespace suds {

void PrintMahcine::DeclareFields(FieldList& fields) {
  MachineCell::DeclareFields(fields);
  fields("_colourantEnter", _colourantEnter);
  fields("outArea", outArea);
  fields("_outCellsRoot", _outCellsRoot);
}

void PrintMahcine::Start() {
  MachineCell::Start();
  OutCells.SetCapacity(Maxout);
  // Has to come before the inlet's Init below, which calls OnColourantAmple at once for a restored
  // pipe; setting Idle afterwards would overwrite Working.
  StateChange(MachineState::Idle);
  // The callbacks hold a Ref instead of a bare pointer, so a call arriving after the machine is
  // gone finds null and does nothing.
  Ref<PrintMahcine> self = this;
  if (TriggerArea* area = outArea.Get()) {
    area->Init({}, [self](Collider* other) {
      if (PrintMahcine* m = self.Get()) m->OnTrigerStayOutArea(other);
    }, {});
  } else {
    Log::Error("PrintMahcine %d (%s) has no outArea; its cloth cannot be picked up", Id, name().c_str());
  }
  if (!_outCellsRoot) Log::Warn("PrintMahcine %d (%s) has no _outCellsRoot; cloth piles on the machine", Id, name().c_str());
  ColourantEnter* enter = _colourantEnter.Get();
  if (!enter) {
    Log::Error("PrintMahcine %d (%s) has no _colourantEnter; it never prints", Id, name().c_str());
    return;
  }
  enter->Init(
      [self] {
        if (PrintMahcine* m = self.Get()) m->OnColourantAmple();
      },
      [self] {
        if (PrintMahcine* m = self.Get()) m->OnColourantLake();
      });
}

glm::vec3 PrintMahcine::GetOutCellPos() {
  GameObject* root = _outCellsRoot.Get();
  return root ? root->transform().position() : transform().position();
}

void PrintMahcine::StateChange(MachineState state) {
  // The animation follows the state given here, so changes have to go through this method and not
  // straight to State.
  if (Animator* anim = _anim.Get()) anim->SetBool("work", state == MachineState::Working);
  State = state;
}

// [SECTION] Production

void PrintMahcine::OnColourantAmple() {
  // The inlet stores its pipe before it runs this callback, so the colour is already that of the
  // new outlet. Colours other than Blue and Red give Empty, for which the loop prints nothing.
  const CarryColor color = _colourantEnter ? _colourantEnter->GetColor() : CarryColor::Default;
  outType = color == CarryColor::Blue  ? CarryType::BluePrintCloth
            : color == CarryColor::Red ? CarryType::RedPrintCloth
                                       : CarryType::Empty;
  // One routine at a time: a second connect callback must not double the output.
  _createRoutine.Stop();
  _createRoutine = StartCoroutine(CreateOutCell());
  StateChange(MachineState::Working);
}

void PrintMahcine::OnColourantLake() {
  // Stops printing but leaves the cloth already in the pile.
  _createRoutine.Stop();
  outType = CarryType::Empty;
  StateChange(MachineState::Idle);
}

Routine PrintMahcine::CreateOutCell() {
  for (;;) {
    // Read anew on each turn, so a changed setting counts from the next wait. The wait comes
    // first: with an interval of 2 the first cloth appears 2 seconds after connecting.
    const float interval = GameMgr::Config().PlayerPrintSec;
    if (interval > 0) {
      co_await WaitForSeconds(interval);
    } else {
      // An interval of none would print a whole pile in one frame; one a frame at most.
      if (!_zeroIntervalLogged) Log::Warn("PrintMahcine %d: PlayerPrintSec is %g; printing one a frame", Id, interval);
      _zeroIntervalLogged = true;
      co_await NextFrame();
    }
    // A full pile skips the turn without ending the routine. With Maxout 10 and 10 lying there
    // nothing is made; after 3 are taken, printing goes on at one per turn.
    if (OutCells.Count() < Maxout && outType != CarryType::Empty) MakeOne();
  }
}

void PrintMahcine::MakeOne() {
  // Set before the item is fetched, because the next line asks for the pile's anchor.
  OutCells.SetAnchor(_outCellsRoot.Get(), gameObject());
  GameObject* made = GameMgr::Instance().GetCarryItem(OutCells.Anchor(), outType);
  CarryItem* item = made ? made->GetComponent<CarryItem>() : nullptr;
  if (!item) return;  // GameMgr has logged the kind without a pool
  item->SetColor(_colourantEnter ? _colourantEnter->GetColor() : CarryColor::Default);
  OutCells.Place(item);
}

// [SECTION] Output area

void PrintMahcine::OnTrigerStayOutArea(Collider* other) {
  if (!other || OutCells.Empty()) return;
  Role* carrier = nullptr;
  if (other->tag() == "Player") {
    GameMgr* mgr = GameMgr::Current();
    // The player comes from the game manager, not from the collider, which serves just to tell who
    // is standing here.
    carrier = mgr ? mgr->Player.Get() : nullptr;
  } else if (other->tag() == "AIPlayer") {
    // A porter is a Role; asking for the base finds it without the staff code.
    carrier = other->gameObject()->GetComponent<Role>();
  }
  if (!carrier) return;
  // The pile limits what is handed over: if TryGetCarry answered 6 with 4 pieces lying there, 4
  // would be taken.
  carrier->TakeFrom(OutCells, std::min(carrier->TryGetCarry(OutCells.Count(), outType), OutCells.Count()));
}

}  // namespace suds
