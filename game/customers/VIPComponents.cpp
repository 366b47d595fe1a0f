#include "customers/VIPComponents.h"

#include "customers/CustomerVIP.h"
#include "customers/VIPReception.h"

namespace suds {

void RegisterVIPComponents(ComponentRegistry& registry) {
  registry.AddOnce<CustomerVIP>();
  registry.AddOnce<VIPReception>();
}

}  // namespace suds
