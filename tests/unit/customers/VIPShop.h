#pragma once
// The customer test shop with a VIP counter (machine 110) beside the reception: its volume holds
// the VIP queue's head slot and the spot where the player serves, kVipServe. The VIP template
// carries a CustomerVIP and the tag "VIPCustomer"; its row is unlocked by the counter's group 2.
#include "common/SceneKit.h"
#include "customers/CustomerVIP.h"
#include "customers/VIPReception.h"
#include "unit/customers/CustomerShop.h"

namespace suds::test {

inline constexpr glm::vec3 kVipCounterPos{-6, 0, 1};
inline constexpr glm::vec3 kVipServe{-6, 0, 0};  // inside the counter's volume, the player's side
inline constexpr int kVipGroup = 2;

class VIPShop : public CustomerShop {
 protected:
  VIPShop() {
    extraQueues = {{"Queue_VIP", CarryType::Empty}};  // head at (-6, 0, 3)
    tables->Machines.dataArray.push_back(MachineRow(110, MachineType::VIPReception, 0, kVipGroup, 1, 0, {101}));
    TemplateSource::Instance().Register("Prefab/Customer/Vip", [](World& w) {
      GameObject* o = MakeBody(w, "Vip", "VIPCustomer", {0, 0, 0}, kCustomerBody);
      o->AddComponent<PathFinder>();
      GameObject* bubble = w.CreateObject("Bubble", o);
      CustomerVIP* c = o->AddComponent<CustomerVIP>();
      c->_ClothesRoot = w.CreateObject("Hands", o);
      c->_Bubble = bubble;
      c->_AmountText = bubble->AddComponent<Text>();
      c->Icon = bubble->AddComponent<Image>();
      return o;
    });
  }

  void BuildMoreMachines(GameObject* machines) override {
    GameObject* o = world.CreateObject("VIPCounter", machines);
    o->transform().localPosition = kVipCounterPos;
    Collider* volume = o->AddComponent<Collider>();
    volume->isTrigger = true;
    volume->size = {3, 2, 5};  // z from -1.5 to 3.5: the head slot, not the second one
    volume->center = {0, 1, 0};
    vipCounter = o->AddComponent<VIPReception>();
    vipCounter->Id = 110;
    vipCounter->_carryRoot = world.CreateObject("Top", o);
    vipCounter->_moneyRoot = world.CreateObject("MoneyRoot", o);
    vipCounter->_vipRoot = world.CreateObject("VipRoot", o);
  }

  // The VIP row of `amount` clean items (group `group`), the shop started and the VIP at its slot.
  CustomerVIP* ArrivedVip(int amount, int group = kVipGroup) {
    tables->Customers.dataArray = {
        CustomerRow(201, CarryType::CleanClothes, amount, amount, 1, 1, {"Prefab/Customer/Vip"}, group)};
    Start();
    Seconds(4);
    std::vector<Customer*> q = Queue(CarryType::Empty);
    return q.empty() ? nullptr : dynamic_cast<CustomerVIP*>(q.front());
  }
  void GivePlayer(int n, CarryType type = CarryType::CleanClothes) {
    for (CarryItem* item : MakeItems(n, type)) player->GetCarry(item);
  }

  VIPReception* vipCounter = nullptr;
};

}  // namespace suds::test
