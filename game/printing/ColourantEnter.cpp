/*
 * Times the player's stay in the inlet's trigger and, when the time is up, has PipeMgr connect the
 * dragged pipe or break the attached one. Entering sets the duration, staying counts it down, and
 * the action is chosen again at the end. A new connection comes back from PipeMgr through the pipe
 * to OnConnetCpl, which stores it and runs the connect callback.
 */
#include "printing/ColourantEnter.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "printing/ColourantOuter.h"
#include "printing/ColourantPipe.h"
#include "printing/PipeMgr.h"

namespace suds {

void ColourantEnter::DeclareFields(FieldList& f) { f("Id", Id)("TipObj", TipObj); }

void ColourantEnter::Awake() {
  ShowTip(false);
  PipeMgr::Instance().OnColourantEnterAwake(this);
}

void ColourantEnter::OnTriggerEnter(Collider* other) {
  if (!other || other->tag() != "Player") return;
  const bool dragging = PipeMgr::Instance().CurrPipe.Get() != nullptr;
  if (!dragging && IsConnected()) {
    _cold = _totalCold = PipeMgr::PipeBreakTime;
  } else if (dragging && !IsConnected()) {
    _cold = _totalCold = PipeMgr::PipeConnectTime;
  } else {
    // Clears what an interrupted earlier visit left over; otherwise OnTriggerStay would go on
    // counting it down.
    _cold = 0;
    return;
  }
  PipeMgr::Instance().ShowProgress(true, Progress());
}

void ColourantEnter::OnTriggerStay(Collider* other) {
  // A used-up dwell stays at or below 0, so standing still does not act twice; the player has to
  // enter again.
  if (!other || other->tag() != "Player" || _cold <= 0) return;
  _cold -= static_cast<float>(Time::kFixedStep);
  PipeMgr::Instance().ShowProgress(true, Progress());
  if (_cold > 0) return;
  // Looked up again because the dragged pipe may have snapped since the player entered.
  const bool dragging = PipeMgr::Instance().CurrPipe.Get() != nullptr;
  if (!dragging && IsConnected()) BreakPipe();
  else if (dragging && !IsConnected()) ConnectPipe();
}

void ColourantEnter::OnTriggerExit(Collider* other) {
  if (!other || other->tag() != "Player") return;
  PipeMgr::Instance().ShowProgress(false);
}

// With a break time of 1.0 and 0.25 left this gives 0.75.
float ColourantEnter::Progress() const { return _totalCold > 0 ? (_totalCold - _cold) / _totalCold : 1.0f; }

void ColourantEnter::ConnectPipe() {
  PipeMgr::Instance().ConnetCurrPipe(this);
  PipeMgr::Instance().ShowProgress(false);
}

void ColourantEnter::BreakPipe() {
  PipeMgr::Instance().BreakConnectedPipe(Id);
  // Cleared before the callback, so that IsConnected is already false when it runs.
  _pipe = nullptr;
  if (_onBreakPipeFuc) _onBreakPipeFuc();
  PipeMgr::Instance().ShowProgress(false);
}

void ColourantEnter::Init(OnConnectPipeFuc onConnectPipeFuc, OnBreakPipeFuc onBreakPipeFuc) {
  _onConnectPipeFuc = std::move(onConnectPipeFuc);
  _onBreakPipeFuc = std::move(onBreakPipeFuc);
  if (IsConnected() && _onConnectPipeFuc) _onConnectPipeFuc();
}

void ColourantEnter::OnConnetCpl(ColourantPipe* pipe) {
  _pipe = pipe;
  if (_onConnectPipeFuc) _onConnectPipeFuc();
}

CarryColor ColourantEnter::GetColor() const {
  ColourantPipe* pipe = _pipe.Get();
  ColourantOuter* outer = pipe ? pipe->Outer() : nullptr;
  return outer ? outer->Color : CarryColor::Default;
}

void ColourantEnter::ShowTip(bool showTip) {
  GameObject* tip = TipObj.Get();
  if (!tip) return;
  const bool show = showTip && !IsConnected();
  if (tip->activeSelf() != show) tip->SetActive(show);
}

}  // namespace suds
