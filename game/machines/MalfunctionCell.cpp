/*
 * Turns the time a player stands still in the trigger into a repair. Active resets and shows the
 * spot, OnTriggerStay adds to maintainTime call by call, and Close hides the spot and reports to
 * the machine.
 */
#include "machines/MalfunctionCell.h"

#include "carry/PlayerController.h"
#include "shop/GameMgr.h"
#include "machines/DryMachine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"

namespace suds {

namespace {

// Calls SetActive on a real change only, since OnTriggerStay asks again on each contact step.
void Show(const Ref<GameObject>& holder, bool show) {
  if (GameObject* o = holder.Get(); o && o->activeSelf() != show) o->SetActive(show);
}

}  // namespace

void MalfunctionCell::DeclareFields(FieldList& fields) {
  fields("Progress", Progress);
  fields("Machine", Machine);
  fields("Canvas", Canvas);
}

void MalfunctionCell::SetFill(float fill) {
  if (Image* img = Progress.Get()) img->SetFillAmount(fill);
}

void MalfunctionCell::Active() {
  Show(Canvas, false);
  SetFill(0);
  maintainTime = 0;
  gameObject()->SetActive(true);
}

void MalfunctionCell::OnTriggerStay(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  Show(Canvas, true);
  GameMgr* mgr = GameMgr::Current();
  PlayerController* player = mgr ? mgr->Player.Get() : nullptr;
  // Moving pauses the count without losing it. When no player object is found, time still counts.
  if (player && player->CheckMove()) return;
  maintainTime += world().time().deltaTime;
  const float needed = GameMgr::Config().MaintainTime;
  // A repair time of zero or less mends at the first still step rather than dividing by it.
  SetFill(needed > 0 ? maintainTime / needed : 1.0f);
  // With 4 seconds needed, 3 gathered fill the bar to 0.75 and the spot closes at 4.
  if (maintainTime >= needed) Close();
}

void MalfunctionCell::Close() {
  gameObject()->SetActive(false);
  maintainTime = 0;
  if (DryMachine* machine = Machine.Get()) machine->OnMainTainFinished();
  else Log::Error("Repair spot %s has no Machine; nothing was mended", name().c_str());
}

}  // namespace suds
