#pragma once
// VIPComponents: registers the VIP classes (CustomerVIP, VIPReception) with a prefab and level
// registry. core/Game.cpp calls it with the rest of the game's classes.
#include "platform/ComponentRegistry.h"

namespace suds {

void RegisterVIPComponents(ComponentRegistry& registry);

}  // namespace suds
