/*
 * Enters seven component classes with plain Add calls, where RegisterGameComponents uses AddOnce
 * because its registry may already hold some of them.
 */
#include "shop/CoreComponents.h"

#include "carry/PlayerController.h"
#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/Money.h"

namespace suds {

void RegisterCoreComponents(ComponentRegistry& registry) {
  registry.Add<GameMgr>();
  registry.Add<CarryItem>();
  registry.Add<Clothes>();
  registry.Add<Cloth>();
  registry.Add<Money>();
  registry.Add<Role>();
  registry.Add<PlayerController>();
}

}  // namespace suds
