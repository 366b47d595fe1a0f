#pragma once
// DonateMachine: the donation box. Read OnlineMachine.h first (its pile, credit and collection),
// then customers/Donator.h (the donors who bring clothes to it).
//
// [SECTION] Donors. While the box is active and its credit is below Maxput, every _interval
//   (60 s) DonatorMgr tries for a donor. A donor at the box, standing in the box's volume, gives
//   up its clothes: they sink into _PutRoot and are destroyed, and 0.2 s later the box lays
//   DonateClothesPrice (config) per item on its pile, cut to the room left below Maxput.
#include "carry/ItemCensus.h"
#include "carry/ItemSink.h"
#include "machines/OnlineMachine.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class DonateMachine : public OnlineMachine, public ItemHolder {
  SUDS_COMPONENT(DonateMachine)
 public:
  static constexpr float kSinkSeconds = 0.2f;    // a donated item's glide into the box
  static constexpr float kCreditDelay = 0.2f;    // from taking the clothes to the new money

  void DeclareFields(FieldList& fields) override;
  void Update() override;  // the donor timer
  void OnTriggerStay(Collider* other) override;
  // Where donors walk to: the money root.
  glm::vec3 GetPutCellPos() override;

  // Credits `clothesNum` donated items after the delay.
  Routine CreateDonation(int clothesNum);
  // The donated items still sinking into the box.
  void CountHeldItems(ItemCensus& census) override { _box.CountHeldItems(*this, census); }

 protected:
  Ref<GameObject> _PutRoot;  // content: the slot donated items sink into
  ItemSink _box{ItemExit::Donation, kSinkSeconds};
};

}  // namespace suds
