#pragma once
// CustomerVIP: the VIP customer, served by hand at the VIP counter. Read Customer.h first (the
// walker it extends), then VIPReception.h (the counter that serves it).
//
// [SECTION] Hidden demand. It queues under Empty, so no ordinary counter ever sees its wish; only
//   its bubble, shown when it sits at the VIP counter, names the kind it really wants
//   (GetRealDemand). Every query by kind (queues, customer counts) sees it under Empty.
//
// [SECTION] Serving. Items the player hands over are only counted (GetClothes moves nothing: the
//   counter lays them out). Once the held count equals the order, CheckSatisfied reverses the
//   held list (the item laid last comes first) and the items fly into the hands one per 0.1 s;
//   after the last it pays into the VIP counter's pile and walks out. On arrival outside it is
//   destroyed with the items in its hands: they do not go back to a pool.
#include <vector>

#include "customers/Customer.h"

namespace suds {

class CustomerVIP : public Customer {
  SUDS_COMPONENT(CustomerVIP)
 public:
  void Init(const ShopperDataCell& data) override;
  void GetClothes(const std::vector<CarryItem*>& clothes) override;
  void RemoveCustomer() override;
  void Ready() override;
  void OnMoveCompelete() override;
  void OnRecycled() override;
  CarryType GetDemandType() override { return CarryType::Empty; }

  // Items still missing from the order.
  int CarryWanted() const { return _amount - HeldCount(); }
  // Starts the flight into the hands once the order is complete (once only).
  void CheckSatisfied();
  CarryType GetRealDemand() const { return _data.DemandType; }

 protected:
  Routine CarryIntoHands(int index) override;

 private:
  bool _flying = false;  // the flight into the hands has started
};

}  // namespace suds
