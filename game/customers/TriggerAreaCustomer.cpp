/*
 * Passes enter and stay contacts of colliders tagged Customer to the counter given in Init; a
 * contact is dropped when that reference no longer yields a counter.
 */
#include "customers/TriggerAreaCustomer.h"

#include "customers/Reception.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace suds {

void TriggerAreaCustomer::OnTriggerEnter(Collider* other) {
  if (other && other->gameObject()->CompareTag("Customer"))
    if (Reception* r = _reception.Get()) r->OnCustomerTriggerEnter(other);
}

void TriggerAreaCustomer::OnTriggerStay(Collider* other) {
  if (other && other->gameObject()->CompareTag("Customer"))
    if (Reception* r = _reception.Get()) r->OnCustomerTriggerStay(other);
}

}  // namespace suds
