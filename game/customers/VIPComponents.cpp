/*
 * Adds each VIP class only when its type name is absent, so repeated calls register nothing twice.
 */
#include "customers/VIPComponents.h"

#include "customers/CustomerVIP.h"
#include "customers/VIPReception.h"

namespace suds {

void RegisterVIPComponents(ComponentRegistry& registry) {
  if (!registry.Has(CustomerVIP::kTypeName)) registry.Add<CustomerVIP>();
  if (!registry.Has(VIPReception::kTypeName)) registry.Add<VIPReception>();
}

}  // namespace suds
