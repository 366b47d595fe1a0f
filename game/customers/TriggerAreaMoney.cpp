/*
 * Hands every stay contact, whatever its tag, to the counter while its reference still resolves.
 */
#include "customers/TriggerAreaMoney.h"

#include "customers/Reception.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace suds {

void TriggerAreaMoney::OnTriggerStay(Collider* other) {
  if (Reception* r = _reception.Get()) r->OnMoneyTriggerStay(other);
}

}  // namespace suds
