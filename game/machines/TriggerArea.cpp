/*
 * Passes each trigger event to the matching handler stored by Init, so the owner decides at run
 * time what a contact does.
 */
#include "machines/TriggerArea.h"

namespace suds {

void TriggerArea::Init(OnTrigerEnterFuc enterFuc, OnTrigerEnterFuc stayFuc, OnTrigerExitFuc exitFuc) {
  _onTrigerEnterFuc = std::move(enterFuc);
  _onTrigerStayFuc = std::move(stayFuc);
  _onTrigerExitFuc = std::move(exitFuc);
}

void TriggerArea::OnTriggerEnter(Collider* other) {
  // Calling an empty std::function throws, hence the test.
  if (_onTrigerEnterFuc) _onTrigerEnterFuc(other);
}

void TriggerArea::OnTriggerStay(Collider* other) {
  if (_onTrigerStayFuc) _onTrigerStayFuc(other);
}

void TriggerArea::OnTriggerExit(Collider* other) {
  if (_onTrigerExitFuc) _onTrigerExitFuc(other);
}

}  // namespace suds
