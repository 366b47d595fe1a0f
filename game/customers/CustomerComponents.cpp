#include "customers/CustomerComponents.h"

#include "customers/Customer.h"
#include "customers/DeliveryArea.h"
#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/TriggerAreaCustomer.h"
#include "customers/TriggerAreaMoney.h"

namespace suds {

void RegisterCustomerComponents(ComponentRegistry& registry) {
  registry.AddOnce<Customer>();
  registry.AddOnce<Reception>();
  registry.AddOnce<ReceptionCarryArea>();
  registry.AddOnce<TriggerAreaCustomer>();
  registry.AddOnce<TriggerAreaMoney>();
  registry.AddOnce<DeliveryArea>();
}

}  // namespace suds
