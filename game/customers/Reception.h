#pragma once
// Reception: the counter where ordinary customers collect finished items and pay. Read
// Customer.h first, then this; ReceptionCarryArea.h holds its carry areas, TriggerAreaCustomer.h and
// TriggerAreaMoney.h its trigger relays.
//
// [SECTION] Parts, all children of the counter
//   carry areas      one per finished kind; carriers drop items there (ReceptionCarryArea)
//   customer volume  TriggerAreaCustomer at the queue heads: the first customer of a kind in it
//                    becomes ready and is handed items from its kind's area
//   money pile       pooled money objects under _MoneyRoot, one per credit paid, laid out two
//                    columns by four rows a layer; TriggerAreaMoney collects them for the player
//
// [SECTION] Money. A payment lies at least 0.5 s (the cool-down) before the player walking into
//   the money volume starts a collection run; the run empties the whole pile (more than one
//   object a step above 30), each object flying to the money display and paying the player
//   when it lands, and writes the save file when the pile is empty and the last credits have
//   landed in the purse.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/OrderedMap.h"
#include "customers/MoneyPile.h"
#include "machines/MachineCell.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class CarryItem;
class Collider;
class Money;
class ReceptionCarryArea;
class TriggerAreaCustomer;
class TriggerAreaMoney;

class Reception : public MachineCell {
  SUDS_COMPONENT(Reception)
 public:
  static constexpr float kColdSeconds = 0.5f;  // fresh money lies this long before collection

  // [SECTION] Set on the placed object
  Ref<GameObject> _MoneyRoot;
  Ref<TriggerAreaCustomer> _triggerCustomer;
  Ref<TriggerAreaMoney> _triggerMoney;
  std::vector<Ref<ReceptionCarryArea>> carryAreaList;

  void DeclareFields(FieldList& fields) override;
  void Start() override;

  // [SECTION] Interface
  void OnCustomerTriggerEnter(Collider* other);
  void OnCustomerTriggerStay(Collider* other);
  void OnMoneyTriggerStay(Collider* other);
  // Lays `Amount` credits on the pile, one money object each.
  void CreatMoney(int Amount);
  glm::vec3 GetTargetPos(CarryType carryType) override;
  using MachineCell::CheckPutFull;
  bool CheckPutFull(CarryType type) override;
  CarryType GetActiveCarryTypeMin();
  // The same query in two steps, for asking it for many porters while nothing moves: ReadNeeds
  // reads the active areas (kept until the next reading), PickNeed answers from that reading,
  // drawing at random among equals exactly as GetActiveCarryTypeMin does.
  struct NeedReading {
    int min = 0;         // the fewest items on an active area
    int candidates = 0;  // active areas holding that few; 0 when even those are full
    int best = 0;        // the most customers waiting for one of their kinds
    CarryType last = CarryType::Empty;
  };
  NeedReading ReadNeeds();
  CarryType PickNeed(const NeedReading& reading);
  std::vector<CarryType> GetAllActiveCarryTypeMin();
  int GetItemCount(CarryType type) const;
  // The local position of the next object on the pile.
  glm::vec3 CalculateMoneyLocalPos();

  // [SECTION] For tests and the frontend
  ReceptionCarryArea* CarryArea(CarryType type) const;
  int PileCount() const { return _Money.Count(); }
  std::vector<Money*> PileObjects() const { return _Money.Objects(); }
  bool InPop() const { return _inPop; }
  bool InCold() const { return _inCold; }
  // Credits laid on the pile and credits handed to the player, since start.
  long long CreditsPaidIn() const { return _creditsIn; }
  long long CreditsCollected() const { return _creditsOut; }

 private:
  Routine Cold();
  // Pops the top object and sends it flying to the money display.
  void BuildCarryAreas();
  // The neediest active areas' kinds, steps 1 and 2 of the need query.
  std::vector<CarryType> NeediestKinds() const;
  // Calls f(kind) for each of those kinds, in area order, building no list.
  template <class F>
  void ForEachNeediestKind(F&& f) const;

  // The need query's reading of the active areas, kept so asking allocates nothing.
  struct AreaNeed {
    CarryType kind;
    int count;        // items on the area
    int waiting = 0;  // customers waiting for the kind (read for the neediest only)
  };
  std::vector<AreaNeed> _needs;
  std::vector<CarryItem*> _handing;  // the items one hand-over gives the ready customer

  MoneyPile _Money;
  bool _inPop = false;
  bool _inCold = true;
  OrderedMap<CarryType, Ref<ReceptionCarryArea>> _carryAreas;
  long long _creditsIn = 0;
  long long _creditsOut = 0;
};

}  // namespace suds
