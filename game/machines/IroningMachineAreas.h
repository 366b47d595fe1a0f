#pragma once
// IroningPutArea and IroningOutArea: the two trigger volumes of a work bench (read
// IroningMachine.h first).
//
// Put area: a player or porter carrying the bench's input hands it over; the player standing
// still with empty hands at an Idle bench without a worker starts working it, and sees the hint
// when there is nothing to work on.
// Out area: serves one registered carrier at a time ("Player" or "AIPlayer"; managers take
// nothing). While one is registered, bodies with another tag are ignored.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Animator;
class Collider;
class IroningMachine;
class PlayerController;
class Role;

class IroningPutArea : public Component {
  SUDS_COMPONENT(IroningPutArea)
 public:
  Ref<PlayerController> player;    // the game manager's player, taken on the first frame
  Ref<IroningMachine> _machine;    // set by the bench's first frame
  Ref<Animator> _demandTip;        // content, optional: hint above the bench, bool "Show"

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  void OnPlayerStay(IroningMachine& bench, PlayerController& who);
  // Starts the player's work by the bench's output kind; false when it did not start.
  static bool TryStart(IroningMachine& bench, PlayerController& who);
  void ShowDemandTip(bool show);
};

class IroningOutArea : public Component {
  SUDS_COMPONENT(IroningOutArea)
 public:
  Ref<Role> _player;                    // the registered carrier
  Ref<IroningMachine> _ironingMachine;  // set by the bench's first frame
  int32_t _clothesInPop = 0;            // items still to hand over in the current transfer

  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  bool _registeredIsPlayer = false;  // the registered carrier's tag: "Player", else "AIPlayer"
};

}  // namespace suds
