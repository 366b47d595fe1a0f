#pragma once
// ColourantEnter: a print machine's colourant inlet, a trigger volume where the player connects
// the dragged pipe (PipeConnectTime) or, empty-handed, breaks off the connected one
// (PipeBreakTime). The dwell's progress shows on PipeMgr::PipeTimeImg. Read PipeMgr.h first.
//
// An entry where no action applies (dragging onto a connected inlet, empty-handed at a free one)
// starts no dwell and shows no progress.
#include <functional>

#include "data/Enums.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class ColourantPipe;

using OnConnectPipeFuc = std::function<void()>;
using OnBreakPipeFuc = std::function<void()>;

class ColourantEnter : public Component {
  SUDS_COMPONENT(ColourantEnter)
 public:
  int Id = 0;             // content: unique among inlets
  Ref<GameObject> TipObj;  // content: marker shown while a pipe is dragged and this inlet is free

  void DeclareFields(FieldList& fields) override;
  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // Called by the print machine on its first frame. An inlet connected already (a pipe restored
  // at start-up) calls the connect callback at once.
  void Init(OnConnectPipeFuc onConnectPipeFuc, OnBreakPipeFuc onBreakPipeFuc);
  // The pipe manager connected `pipe` here.
  void OnConnetCpl(ColourantPipe* pipe);
  // The connected pipe's outlet colour; Default while free.
  CarryColor GetColor() const;
  void ShowTip(bool showTip);

  bool IsConnected() const { return _pipe.Get() != nullptr; }
  ColourantPipe* Pipe() const { return _pipe.Get(); }
  float Cold() const { return _cold; }

 private:
  void ConnectPipe();
  void BreakPipe();
  float Progress() const;

  Ref<ColourantPipe> _pipe;
  float _cold = 0;
  float _totalCold = 0;
  OnConnectPipeFuc _onConnectPipeFuc;
  OnBreakPipeFuc _onBreakPipeFuc;
};

}  // namespace suds
