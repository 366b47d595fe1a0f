#include "staff/PorterComponents.h"

#include "staff/Porter.h"

namespace suds {

void RegisterPorterComponents(ComponentRegistry& registry) {
  if (!registry.Has(Porter::kTypeName)) registry.Add<Porter>();
  if (!registry.Has(Manager::kTypeName)) registry.Add<Manager>();
  if (!registry.Has(PorterRestCheckArea::kTypeName)) registry.Add<PorterRestCheckArea>();
}

}  // namespace suds
