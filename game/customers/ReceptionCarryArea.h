#pragma once
// ReceptionCarryArea: a counter's stack of one finished kind. Read Reception.h first.
//
// A carry area holds one finished kind on a stack under CarryRoot. A carrier (the player, or a
// porter: a body tagged "AIPlayer") standing in its volume hands over as many items of that kind
// as there is room for, in one go. It becomes Active, and shows its Icon, once a machine that
// makes its kind is active; it never gives items back to carriers.
#include "carry/ItemCensus.h"
#include "carry/ItemStack.h"
#include "data/Enums.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class CarryItem;
class Collider;
class Reception;
class Role;

// The machine type whose activity makes an area of `type` active; Null for none.
MachineType ActivatingMachineType(CarryType type);

class ReceptionCarryArea : public Component, public ItemHolder {
  SUDS_COMPONENT(ReceptionCarryArea)
 public:
  static constexpr float kGlideSeconds = ItemStack::kGlideSeconds;

  CarryType Type = CarryType::Empty;
  Ref<GameObject> CarryRoot;
  Ref<GameObject> Icon;
  bool Active = false;

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void Update() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // The held items on CarryRoot; destroyed ones are dropped.
  ItemStack& Carrys();
  int Count() const;
  Reception* GetReception() const { return _reception.Get(); }
  // The stack, against the counter's Maxput.
  void CountHeldItems(ItemCensus& census) override { census.Stack(*this, _carrys); }

 private:
  Ref<Reception> _reception;
  ItemStack _carrys;
  Ref<Role> _player;
  std::vector<CarryItem*> _handed;  // one hand-over's items, kept so taking allocates once
};

}  // namespace suds
