#pragma once
// DonationComponents: registers the side-attraction classes of this step with a prefab and level
// registry: the online-machine family (OnlineMachine, DonateMachine), the donors (Donator) and
// the repair spots of the batch machines (MalfunctionCell). core/Game.cpp calls it with the rest.
#include "platform/ComponentRegistry.h"

namespace suds {

void RegisterDonationComponents(ComponentRegistry& registry);

}  // namespace suds
