#pragma once
// PipeMgr: the colourant pipes of the shop. Read this first, then ColourantOuter.h (where the
// player picks up a pipe end), ColourantEnter.h (where it is connected or broken off),
// ColourantPipe.h (one pipe, a two-point line) and PrintMahcine.h (what a connection feeds).
//
// [SECTION] What it keeps
//   every outlet and inlet (each registers itself on creation), the connected pipes, and at most
//   one pipe being dragged (CurrPipe), which trails from its outlet to the player. Connections
//   go into the save record's Colourants as they are made and broken; the file is written by the
//   next save point. Init (called during the game manager's start-up) first lists every placed
//   outlet and inlet, also those of machines not yet bought whose volumes have not woken, then
//   rebuilds the saved connections.
//
// [SECTION] Scene data: PipeTimeImg, the progress image of the inlet dwells; the pipe template
// is the resource "Prefab/Pipe".
#include <vector>

#include "core/TemplateSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class ColourantEnter;
class ColourantOuter;
class ColourantPipe;
class Image;

class PipeMgr : public Component {
  SUDS_COMPONENT(PipeMgr)
 public:
  static constexpr const char* kPipeTemplate = "Prefab/Pipe";
  static constexpr float PipeConnectTime = 0.3f;  // seconds: take a pipe end, connect at an inlet
  static constexpr float PipeBreakTime = 1.0f;    // seconds: swap or put back an end, break a pipe

  // The world's pipe manager: the placed one, else one made on a new object named "PipeMgr".
  static PipeMgr& Instance();
  // The placed (or already made) one, or null; never makes one.
  static PipeMgr* Current();

  Ref<ColourantPipe> CurrPipe;  // the pipe being dragged, or null
  Ref<Image> PipeTimeImg;       // content: the inlet dwell's progress image

  void DeclareFields(FieldList& fields) override;
  void Update() override;

  // Rebuilds the saved connections. Groups naming an outlet or inlet that is not placed are
  // skipped and kept in the save record.
  void Init();
  // Drops any dragged pipe and starts dragging a new one from `outer`.
  void CreateNewPipe(ColourantOuter* outer);
  // Connects the dragged pipe to `enter` and records the connection. Nothing without a dragged pipe.
  void ConnetCurrPipe(ColourantEnter* enter);
  // Destroys the dragged pipe, if any.
  void BreakCurrPipe();
  // Removes the connected pipe of inlet `enterId` and its saved group, if there is one.
  void BreakConnectedPipe(int enterId);

  void OnColourantOuterAwake(ColourantOuter* outer);
  void OnColourantEnterAwake(ColourantEnter* enter);

  // [SECTION] For tests and the frontend
  std::vector<ColourantPipe*> Pipes() const;
  const std::vector<Ref<ColourantOuter>>& Outers() const { return _outers; }
  const std::vector<Ref<ColourantEnter>>& Enters() const { return _enters; }
  // Shows or hides PipeTimeImg at `fill` (0..1); no image, nothing to show.
  void ShowProgress(bool show, float fill = 0);

 private:
  // Registers every placed outlet and inlet, awake or not (each is listed once).
  void CollectPlaced();
  // A new pipe from the template under this object; null (logged) without a template.
  ColourantPipe* MakePipe();
  void ShowTips(bool show);

  std::vector<Ref<ColourantPipe>> _pipes;
  std::vector<Ref<ColourantOuter>> _outers;
  std::vector<Ref<ColourantEnter>> _enters;
  TemplateFactory _pipeTemplate;
  bool _templateLoaded = false;
};

}  // namespace suds
