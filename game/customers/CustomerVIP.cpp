#include "customers/CustomerVIP.h"

#include <algorithm>

#include "core/CarryItem.h"
#include "customers/ShopperMgr.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace suds {

void CustomerVIP::Init(const ShopperDataCell& data) {
  Customer::Init(data);
  IsVip = true;
}

void CustomerVIP::GetClothes(const std::vector<CarryItem*>& clothes) {
  if (clothes.empty() || !clothes.front() || clothes.front()->Type != _data.DemandType) return;
  for (CarryItem* item : clothes) _carrys.Push(item);
  UpdateBubble();
}

void CustomerVIP::Ready() {
  Customer::Ready();
  if (Animator* anim = _charactorAnim.Get()) anim->SetTrigger("Sit");
}

void CustomerVIP::CheckSatisfied() {
  // Two hand-overs close together each start a check; only the first may start the flight.
  if (_flying || HeldCount() < 1 || HeldCount() != _amount) return;
  _flying = true;
  _carrys.Reverse();
  if (gameObject()->activeInHierarchy()) StartCoroutine(CarryIntoHands(0));
}

Routine CustomerVIP::CarryIntoHands(int index) {
  for (int i = index;; ++i) {
    if (i < HeldCount()) {
      if (CarryItem* item = _carrys.At(i)) {
        GameObject* hands = _ClothesRoot.Get() ? _ClothesRoot.Get() : gameObject();
        Ref<GameObject> handsRef(hands);
        Ref<CarryItem> itemRef(item);
        // Every item lands on the same point in the hands; the VIP holds them, it does not stack them.
        world().tweens().Move(item->gameObject(), hands->transform().position(), kRaiseGlide, [handsRef, itemRef] {
          CarryItem* it = itemRef.Get();
          GameObject* h = handsRef.Get();
          if (!it || !h) return;
          it->gameObject()->SetParent(h, false);
          it->transform().localPosition = glm::vec3(0.0f);
        });
      }
      _raised = i + 1;
    }
    co_await WaitForSeconds(kRaiseInterval);
    const int next = i + 1;
    if (next >= _amount) {
      CompleteOrder();
      co_return;
    }
    if (next >= HeldCount()) co_return;
  }
}

void CustomerVIP::RemoveCustomer() { ShopperMgr::Instance().RemoveCustomer(CarryType::Empty, this); }

void CustomerVIP::OnRecycled() {
  Customer::OnRecycled();
  _flying = false;
}

void CustomerVIP::OnMoveCompelete() {
  // The items leave with the VIP, those in its hands and those whose flight was cut short alike.
  // Each goes on its own, before the VIP does, so a recycled VIP comes back with empty hands.
  _carrys.ForEachItem([](CarryItem& item) { DestroyItem(item, ItemExit::VIPDeparture); });
  _carrys.Clear();
  Dispose();
}

}  // namespace suds
