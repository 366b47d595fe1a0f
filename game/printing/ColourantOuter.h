#pragma once
// ColourantOuter: a colourant outlet, a trigger volume where the player picks up a pipe end.
// Read PipeMgr.h first.
//
// Standing in it empty-handed for PipeConnectTime (0.3 s) takes a new pipe; dragging another
// outlet's pipe, PipeBreakTime (1.0 s) swaps it for one from here; dragging this outlet's pipe,
// the same dwell puts it back. Leaving and entering again starts the dwell over.
#include "data/Enums.h"
#include "platform/Component.h"

namespace suds {

class Collider;

class ColourantOuter : public Component {
  SUDS_COMPONENT(ColourantOuter)
 public:
  int Id = 0;                             // content: unique among outlets
  CarryColor Color = CarryColor::Default;  // content: Blue or Red are printed

  void DeclareFields(FieldList& fields) override;
  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;

  float Cold() const { return _cold; }

 private:
  void OnDwellDone();

  float _cold = 0;  // seconds left of the dwell under way
};

}  // namespace suds
