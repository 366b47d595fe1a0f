#pragma once
// VIPReception: the VIP counter, where the player serves the VIP by hand and collects the VIP's
// payment. Read CustomerVIP.h first, then this; Reception.h is the ordinary counter it mirrors.
//
// [SECTION] One volume, on the counter's own object, holds the VIP queue's head slot and the
//   player's side of the counter. Nothing happens there until the counter is Active.
//   VIP enters     it becomes the counter's VIP: ready, seated, bubble shown. The first VIP of a
//                  save flies the camera to _vipRoot once (VIPAppear in the save record).
//   player stays   while the VIP still wants items, the player's items of the VIP's real kind
//                  are laid on the counter top (_carryRoot); 0.2 s after a hand-over the VIP
//                  checks whether its order is complete. Otherwise the money pile is collected.
//   VIP leaves     the counter forgets it and the items laid out for it (the VIP keeps them).
//
// [SECTION] Money pile. Pooled money objects under _moneyRoot, one per credit, 2 by 2 a layer.
//   Unlike the ordinary counter there is no cool-down: the player standing at the counter with
//   nothing to hand over collects the pile at once. A run empties the whole pile (more than one
//   object a step above 30) and writes the save file once the last credits are in the purse.
#include <vector>

#include <glm/vec3.hpp>

#include "carry/ItemStack.h"
#include "customers/MoneyPile.h"
#include "machines/MachineCell.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class CarryItem;
class Collider;
class CustomerVIP;
class Money;

class VIPReception : public MachineCell {
  SUDS_COMPONENT(VIPReception)
 public:
  static constexpr float kLayGlide = 0.2f;       // an item's glide onto the counter top
  static constexpr float kCheckDelay = 0.2f;     // after a hand-over, before the VIP checks its order

  // [SECTION] Set on the placed object
  Ref<GameObject> _vipRoot;    // where the camera looks when the first VIP arrives
  Ref<GameObject> _carryRoot;  // the counter top where handed items are stacked
  Ref<GameObject> _moneyRoot;  // parent of the money pile

  void DeclareFields(FieldList& fields) override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // [SECTION] Interface
  // The VIP's payment: `Amount` credits laid on the pile, one money object each.
  void CreatMoney(int Amount);
  // The local position of the next object on the pile.
  glm::vec3 CalculateMoneyLocalPos();

  // [SECTION] For tests and the frontend
  CustomerVIP* Vip() const { return _vip.Get(); }
  int PileCount() const { return _moneyObjs.Count(); }
  std::vector<Money*> PileObjects() const { return _moneyObjs.Objects(); }
  int CachedCount() const { return _cacheItems.Size(); }
  bool InPop() const { return _inPop; }

 private:
  bool IsActive() const;
  // Lays the handed items on the counter top, after those already there.
  void LayOnCounter(const std::vector<CarryItem*>& items);
  Routine MoveComplete();

  bool _inPop = false;
  MoneyPile _moneyObjs;
  Ref<CustomerVIP> _vip;
  ItemStack _cacheItems;
  std::vector<CarryItem*> _handed;  // one hand-over's items, kept so serving allocates once
};

}  // namespace suds
