#pragma once
// PickupArea: the pickup trigger volume of an item source. Read ClothesCreator.h first.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class ClothesCreator;
class Collider;

// Forwards the stays and leaves of carriers ("Player", "AIPlayer", "AIManager") to its source.
class PickupArea : public Component {
  SUDS_COMPONENT(PickupArea)
 public:
  Ref<ClothesCreator> _clothesCreator;  // set by the source's first frame

  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace suds
