#include "machines/UpgradeMachine.h"

namespace suds {

void UpgradeMachine::Update() {}
void UpgradeMachine::OnTriggerEnter(Collider*) {}

}  // namespace suds
