#include "machines/WashingArea.h"

namespace suds {

void WashingArea::DeclareFields(FieldList&) {}
void WashingArea::OnTriggerStay(Collider*) {}
void WashingArea::OnTriggerExit(Collider*) {}
void WashingArea::ShowDemandTip(bool) {}
Role* CarrierOfBody(Collider*, bool) { return nullptr; }

}  // namespace suds
