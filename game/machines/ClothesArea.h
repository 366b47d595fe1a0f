#pragma once
// ClothesArea: the unloading trigger volume of a DryMachine (read DryMachine.h first). The player
// or a porter staying in it takes as many finished items as it can carry, all in one physics
// step, whatever the machine's state. Managers do not unload here.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class DryMachine;
class Role;

class ClothesArea : public Component {
  SUDS_COMPONENT(ClothesArea)
 public:
  Ref<Role> _player;            // the last carrier served
  Ref<DryMachine> _dryMachine;  // set by the machine's first frame
  int32_t _clothesInPop = 0;    // items still to hand over in the current transfer

  void OnTriggerStay(Collider* other) override;
};

}  // namespace suds
