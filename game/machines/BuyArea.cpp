#include "machines/BuyArea.h"

namespace suds {

void BuyArea::DeclareFields(FieldList&) {}
void BuyArea::Update() {}
void BuyArea::OnTriggerStay(Collider*) {}
void BuyArea::OnTriggerExit(Collider*) {}
void BuyArea::Init(MachineCell*) {}
bool BuyArea::IsPlayerBody(Collider*) const { return false; }
void BuyArea::PayOneFrame() {}
void BuyArea::ShowPaid(double) {}

}  // namespace suds
