/*
 * Times the player's stay in an outlet's trigger, then has PipeMgr hand out a new pipe or take
 * back the dragged one.
 */
#include "printing/ColourantOuter.h"

#include "data/EnumFields.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "printing/ColourantPipe.h"
#include "printing/PipeMgr.h"

namespace suds {

void ColourantOuter::DeclareFields(FieldList& f) { f("Id", Id)("Color", Color); }

void ColourantOuter::Awake() { PipeMgr::Instance().OnColourantOuterAwake(this); }

void ColourantOuter::OnTriggerEnter(Collider* other) {
  if (!other || other->tag() != "Player") return;
  _cold = PipeMgr::Instance().CurrPipe ? PipeMgr::PipeBreakTime : PipeMgr::PipeConnectTime;
}

void ColourantOuter::OnTriggerStay(Collider* other) {
  // Once the dwell is used up nothing more happens until the player enters again.
  if (!other || other->tag() != "Player" || _cold <= 0) return;
  _cold -= static_cast<float>(Time::kFixedStep);
  if (_cold <= 0) OnDwellDone();
}

void ColourantOuter::OnDwellDone() {
  PipeMgr& pipes = PipeMgr::Instance();
  if (ColourantPipe* dragged = pipes.CurrPipe.Get()) {
    // Read before the break, which destroys the dragged pipe and with it the way to its outlet.
    ColourantOuter* from = dragged->Outer();
    pipes.BreakCurrPipe();
    if (from == this) return;  // the player put the end back
  }
  pipes.CreateNewPipe(this);
}

}  // namespace suds
