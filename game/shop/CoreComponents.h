#pragma once
// CoreComponents: registers the game core's and the player's component classes with a prefab and
// level registry (GameMgr, CarryItem, Clothes, Cloth, Money, Role, PlayerController).
#include "platform/ComponentRegistry.h"

namespace suds {

void RegisterCoreComponents(ComponentRegistry& registry);

}  // namespace suds
