#pragma once
// TriggerAreaCustomer: the counter's customer volume at the queue heads; it relays the enters and
// stays of "Customer" bodies to its counter. Read Reception.h first.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class Reception;

class TriggerAreaCustomer : public Component {
  SUDS_COMPONENT(TriggerAreaCustomer)
 public:
  void Init(Reception* reception) { _reception = reception; }
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;

 private:
  Ref<Reception> _reception;
};

}  // namespace suds
