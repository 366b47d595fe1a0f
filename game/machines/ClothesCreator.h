#pragma once
// ClothesCreator: an item source (a basket of dirty clothes, a heap of dirty shoes). Read
// MachineCell.h first; its trigger volume is PickupArea.h.
//
// [SECTION] The flow
//   the first carrier to stay in the pickup area is registered (State Working); while it stands
//   still and has room it gets one new item of _CreatType every _interval (0.1 s), at most one a
//   frame. Whoever leaves unregisters it (State Idle); the next stay registers again. A dirty-shoe
//   source also hands out wet shoes, half the time, once a shoe dryer is active.
#include "data/Enums.h"
#include "machines/MachineCell.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class PickupArea;
class Role;

class ClothesCreator : public MachineCell {
  SUDS_COMPONENT(ClothesCreator)
 public:
  static constexpr float kInterval = 0.1f;  // seconds between two items

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void Update() override;

  bool CheckOutCount() override { return true; }  // a source always has something to give
  bool HaveOutcome() override { return true; }
  CarryType GetOutcomeType() override { return _CreatType; }
  glm::vec3 GetOutCellPos() override;

  // Called by the pickup area with the body that stays in it / leaves it.
  void CreateCarry(Collider* other);
  void StopCreateClothes(Collider* other);

  Role* Carrier() const { return _player.Get(); }
  bool SecondProduct() const { return theScondProduct; }
  float Timer() const { return _timer; }

 private:
  bool CarrierHasRoom(Role& role);
  void HandOne(Role& role);

  Ref<GameObject> _ClothesRoot;   // content: parent of each new item before it is handed over
  float _interval = kInterval;
  float _timer = 0;
  Ref<Role> _player;              // the carrier being served
  Ref<PickupArea> _PickupArea;    // content: the pickup area's volume
  CarryType _CreatType = CarryType::DirtyClothes;  // content: the item type made
  bool theScondProduct = false;   // dirty-shoe source that also makes wet shoes
  bool _failLogged = false;
};

}  // namespace suds
