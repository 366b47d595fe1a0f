#pragma once
// Money: the value of one pile of money (a pooled object). A payment of n credits becomes n piles.
#include "platform/Component.h"

namespace suds {

class Money : public Component {
  SUDS_COMPONENT(Money)
 public:
  static constexpr int MaxAmount = 1;  // the most credits one pile carries
  int Amount = 1;

  void DeclareFields(FieldList& fields) override;
};

}  // namespace suds
