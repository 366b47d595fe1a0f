#include "machines/ClothesCreator.h"

namespace suds {

void ClothesCreator::DeclareFields(FieldList& fields) { MachineCell::DeclareFields(fields); }
void ClothesCreator::Start() { MachineCell::Start(); }
void ClothesCreator::Update() {}
glm::vec3 ClothesCreator::GetOutCellPos() { return glm::vec3(0.0f); }
void ClothesCreator::CreateCarry(Collider*) {}
void ClothesCreator::StopCreateClothes(Collider*) {}
bool ClothesCreator::CarrierHasRoom(Role&) { return false; }
void ClothesCreator::HandOne(Role&) {}
void PickupArea::OnTriggerStay(Collider*) {}
void PickupArea::OnTriggerExit(Collider*) {}

}  // namespace suds
