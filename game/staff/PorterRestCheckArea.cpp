/*
 * Calls back on each trigger stay of an object tagged Player, once Init has set a callback.
 */
#include "staff/PorterRestCheckArea.h"

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace suds {

void PorterRestCheckArea::OnTriggerStay(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  if (_callback) _callback();
}

}  // namespace suds
