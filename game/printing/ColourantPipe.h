#pragma once
// ColourantPipe: one colourant pipe, drawn as a two-point line from its outlet (point 0) to its
// inlet or, while dragged, to the player (point 1). Read PipeMgr.h first.
//
// Template settings: _MaxDisdance (how far a dragged pipe stretches before it snaps) and the line
// colours _Blue and _Red; other outlet colours keep the template line's own colour.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIWidgets.h"

namespace suds {

class ColourantEnter;
class ColourantOuter;
class LineRenderer;

class ColourantPipe : public Component {
  SUDS_COMPONENT(ColourantPipe)
 public:
  void DeclareFields(FieldList& fields) override;

  // Takes its outlet and the line, connects `enter` (may be null: the pipe is being dragged),
  // colours the line by the outlet's colour and switches it on.
  void Init(ColourantOuter* outer, ColourantEnter* enter);
  // Keeps `enter`; a real inlet is told of the pipe and the line is drawn to it.
  void Connet(ColourantEnter* enter);
  // While dragged: draws the line to the player; a pipe stretched past _MaxDisdance (or whose
  // outlet or player is gone) snaps through PipeMgr::BreakCurrPipe.
  void UpdateLineRenderEndPos();

  ColourantOuter* Outer() const { return _outer.Get(); }
  ColourantEnter* Enter() const { return _enter.Get(); }
  LineRenderer* Line() const { return _lineRender.Get(); }
  float MaxDisdance() const { return _MaxDisdance; }

 private:
  Ref<LineRenderer> _lineRender;
  Ref<ColourantOuter> _outer;
  Ref<ColourantEnter> _enter;
  float _MaxDisdance = 10.0f;
  Color _Blue{0.23f, 0.48f, 0.84f, 1.0f};
  Color _Red{0.86f, 0.2f, 0.2f, 1.0f};
};

}  // namespace suds
