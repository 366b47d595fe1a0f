/*
 * Passes four classes to the registry's own AddOnce, one call each; a further donation class needs
 * its own line here.
 */
#include "customers/DonationComponents.h"

#include "customers/Donator.h"
#include "machines/DonateMachine.h"
#include "machines/MalfunctionCell.h"
#include "machines/OnlineMachine.h"

namespace suds {

void RegisterDonationComponents(ComponentRegistry& registry) {
  registry.AddOnce<OnlineMachine>();
  registry.AddOnce<DonateMachine>();
  registry.AddOnce<Donator>();
  registry.AddOnce<MalfunctionCell>();
}

}  // namespace suds
