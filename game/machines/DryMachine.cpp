#include "machines/DryMachine.h"

#include "platform/GameObject.h"

namespace suds {

void DryMachine::DeclareFields(FieldList& fields) { MachineCell::DeclareFields(fields); }
void DryMachine::Start() { MachineCell::Start(); }
void DryMachine::Update() {}
void DryMachine::LoadData(const MachineDataCell& data) { MachineCell::LoadData(data); }
glm::vec3 DryMachine::GetOutCellPos() { return glm::vec3(0.0f); }
glm::vec3 DryMachine::GetPutCellPos() { return glm::vec3(0.0f); }
void DryMachine::OnRoleStay(Role*) {}
bool DryMachine::TryStartWashClothes() { return false; }
void DryMachine::OnMainTainFinished() {}
void DryMachine::StateChange(MachineState state) { State = state; }
void DryMachine::PushCarryIntoMachine(const std::vector<CarryItem*>&) {}
void DryMachine::FinishWash() {}
CarryItem* DryMachine::Convert(CarryItem* input) { return input; }
void DryMachine::Break() {}
void DryMachine::ShowAmountTip() {}

}  // namespace suds
