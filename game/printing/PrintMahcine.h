#pragma once
// PrintMahcine: the print machine. Needs no input: while a colourant pipe feeds its inlet it makes
// one printed cloth in the pipe's colour every PlayerPrintSec seconds (blue -> BluePrintCloth,
// red -> RedPrintCloth, any other colour nothing) and stacks it on its output pile, up to Maxout.
// Carriers ("Player", "AIPlayer") standing in its output area take as many as they can in one
// step. Read MachineCell.h and printing/PipeMgr.h first.
//
// [SECTION] States: Idle (animation "work" off) until a pipe is connected, Working while it is,
// Idle again when it is broken. The pile survives a break (offered as Empty then, so only an
// empty-handed carrier takes from it) and is never saved.
#include <vector>

#include "carry/ItemCensus.h"
#include "carry/ItemStack.h"
#include "data/Enums.h"
#include "machines/MachineCell.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class CarryItem;
class Collider;
class ColourantEnter;
class TriggerArea;

class PrintMahcine : public MachineCell, public ItemHolder {
  SUDS_COMPONENT(PrintMahcine)
 public:
  using MachineCell::CheckPutFull;

  CarryType outType = CarryType::Empty;  // the kind being made; Empty while unconnected
  Ref<TriggerArea> outArea;              // content: the output area's relay
  ItemStack OutCells;                     // finished pieces on _outCellsRoot

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  // The finished pieces, against Maxout.
  void CountHeldItems(ItemCensus& census) override { census.Stack(*this, OutCells); }

  int GetOutCount() override { return OutCells.Count(); }
  bool CheckOutCount() override { return !OutCells.Empty(); }
  glm::vec3 GetOutCellPos() override;
  bool CheckOutFull() override { return OutCells.Count() >= Maxout; }
  CarryType GetOutcomeType() override { return outType; }

  // A body stays in the output area (every physics step).
  virtual void OnTrigerStayOutArea(Collider* other);

  void StateChange(MachineState state);
  bool IsProducing() const { return _createRoutine.IsRunning(); }

 protected:
  Ref<ColourantEnter> _colourantEnter;  // content: its inlet
  Ref<GameObject> _outCellsRoot;        // content: where finished pieces are stacked

 private:
  void OnColourantAmple();
  void OnColourantLake();
  Routine CreateOutCell();
  void MakeOne();

  RoutineHandle _createRoutine;
  bool _zeroIntervalLogged = false;
};

}  // namespace suds
