#pragma once
// MalfunctionCell: the repair spot beside a batch machine. Read DryMachine.h first (a machine
// with a spot can break when MachineMgr's breakdown flag is set as it finishes a batch).
//
// [SECTION] Life: hidden until its machine breaks (Active shows it); then the player standing
//   still on it gathers repair time, shown on the progress fill, until MaintainTime (config) is
//   reached: the spot hides and the machine is whole again. Leaving keeps the time gathered so
//   far; only the player repairs, porters and managers change nothing.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class DryMachine;
class GameObject;
class Image;

class MalfunctionCell : public Component {
  SUDS_COMPONENT(MalfunctionCell)
 public:
  // [SECTION] Set on the placed spot
  Ref<Image> Progress;      // repair progress, fill 0..1
  Ref<DryMachine> Machine;  // the machine this spot repairs
  Ref<GameObject> Canvas;   // the progress display, shown once the player stands on the spot
  float maintainTime = 0;   // standing time gathered so far

  void DeclareFields(FieldList& fields) override;
  void OnTriggerStay(Collider* other) override;

  // The machine has just broken: shows the spot with no time gathered.
  void Active();
  // The repair is done: hides the spot and mends the machine.
  void Close();

 private:
  void SetFill(float fill);
};

}  // namespace suds
