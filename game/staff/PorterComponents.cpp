/*
 * Adds the porter, manager and rest check area classes to the given registry.
 */
#include "staff/PorterComponents.h"

#include "staff/Porter.h"

namespace suds {

void RegisterPorterComponents(ComponentRegistry& registry) {
  registry.AddOnce<Porter>();
  registry.AddOnce<Manager>();
  registry.AddOnce<PorterRestCheckArea>();
}

}  // namespace suds
