#pragma once
// TriggerAreaMoney: the counter's money volume; it relays every stay to its counter, which
// collects the pile for the player. Read Reception.h first.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class Reception;

class TriggerAreaMoney : public Component {
  SUDS_COMPONENT(TriggerAreaMoney)
 public:
  void Init(Reception* reception) { _reception = reception; }
  void OnTriggerStay(Collider* other) override;

 private:
  Ref<Reception> _reception;
};

}  // namespace suds
