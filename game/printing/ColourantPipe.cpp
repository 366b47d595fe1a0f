/*
 * Draws one pipe as a line and holds its link to an outlet and, once connected, an inlet. Init
 * sets up a new pipe, either with its inlet or without one for dragging, and Connet later ends the
 * drag. UpdateLineRenderEndPos is for the pipe in PipeMgr::CurrPipe, because it breaks that pipe
 * when the line cannot be kept.
 */
#include "printing/ColourantPipe.h"

#include <glm/geometric.hpp>

#include "carry/PlayerController.h"
#include "shop/GameMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "printing/ColourantEnter.h"
#include "printing/ColourantOuter.h"
#include "printing/PipeMgr.h"

namespace suds {

void ColourantPipe::DeclareFields(FieldList& f) {
  f("_MaxDisdance", _MaxDisdance);
  f("_Blue", _Blue);
  f("_Red", _Red);
}

void ColourantPipe::Init(ColourantOuter* outer, ColourantEnter* enter) {
  // The outlet and the line have to be set before Connet, which places the line's points and leads
  // to a callback that reads the colour through Outer().
  _outer = outer;
  _lineRender = gameObject()->GetComponentInChildren<LineRenderer>(true);
  if (!_lineRender) Log::Warn("ColourantPipe on \"%s\" has no LineRenderer; the pipe is not drawn", name().c_str());
  Connet(enter);
  LineRenderer* line = _lineRender.Get();
  // Without a line the pipe is still connected above; it just is not drawn.
  if (!line) return;
  if (outer && outer->Color == CarryColor::Red) line->color = _Red;
  if (outer && outer->Color == CarryColor::Blue) line->color = _Blue;
  line->SetEnabled(true);
}

void ColourantPipe::Connet(ColourantEnter* enter) {
  _enter = enter;
  if (!enter) return;
  enter->OnConnetCpl(this);
  if (LineRenderer* line = _lineRender.Get()) {
    if (ColourantOuter* outer = _outer.Get()) line->SetPosition(0, outer->transform().position());
    line->SetPosition(1, enter->transform().position());
  }
}

void ColourantPipe::UpdateLineRenderEndPos() {
  ColourantOuter* outer = _outer.Get();
  GameMgr* mgr = GameMgr::Current();
  PlayerController* player = mgr ? mgr->Player.Get() : nullptr;
  if (!outer || !player) {
    // Nothing to trail from or to: the pipe cannot stay in hand.
    if (PipeMgr* pipes = PipeMgr::Current()) pipes->BreakCurrPipe();
    return;
  }
  const glm::vec3 from = outer->transform().position();
  const glm::vec3 to = player->transform().position();
  if (LineRenderer* line = _lineRender.Get()) {
    line->SetPosition(0, from);
    line->SetPosition(1, to);
  }
  // The limit itself still holds: at 10.0 a distance of 10.0 keeps the pipe and 10.1 snaps it.
  // Breaking destroys this pipe's object, so it stays the last step.
  if (glm::distance(from, to) > _MaxDisdance) {
    if (PipeMgr* pipes = PipeMgr::Current()) pipes->BreakCurrPipe();
  }
}

}  // namespace suds
