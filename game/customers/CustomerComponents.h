#pragma once
// CustomerComponents: registers the customer and counter component classes (Customer, Reception,
// ReceptionCarryArea, TriggerAreaCustomer, TriggerAreaMoney, DeliveryArea) with a prefab and
// level registry. core/Game.cpp calls it with the rest of the game's classes.
#include "platform/ComponentRegistry.h"

namespace suds {

void RegisterCustomerComponents(ComponentRegistry& registry);

}  // namespace suds
