/*
 * Adds six component classes to a registry under their type names. The helper asks the registry
 * first and passes over a name it already has, so running the registration again on the same
 * registry adds nothing.
 */
#include "customers/CustomerComponents.h"

#include "customers/Customer.h"
#include "customers/DeliveryArea.h"
#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/TriggerAreaCustomer.h"
#include "customers/TriggerAreaMoney.h"

namespace suds {

namespace {
template <class T>
void AddOnce(ComponentRegistry& r) {
  if (!r.Has(T::kTypeName)) r.Add<T>();
}
}  // namespace

void RegisterCustomerComponents(ComponentRegistry& registry) {
  AddOnce<Customer>(registry);
  AddOnce<Reception>(registry);
  AddOnce<ReceptionCarryArea>(registry);
  AddOnce<TriggerAreaCustomer>(registry);
  AddOnce<TriggerAreaMoney>(registry);
  AddOnce<DeliveryArea>(registry);
}

}  // namespace suds
