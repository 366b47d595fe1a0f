#include "customers/ShopperMgr.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {

ShopperMgr& ShopperMgr::Instance() { return World::Current().Singleton<ShopperMgr>(); }

void ShopperMgr::InitData(const OrderedMap<int, ShopperDataCell>& cells, GameObject* /*customerTemplate*/,
                          GameObject* customerStartRoot, GameObject* minivanStartRoot,
                          const OrderedMap<CarryType, glm::vec3>& queuePoses) {
  shopperdatas = cells;
  _customerStartRoot = customerStartRoot;
  _minivanStartRoot = minivanStartRoot;
  _queuePoses = queuePoses;
}

void ShopperMgr::UpdateCreateData(float maxShopper, float shopperFrequency, int areaId) {
  // operator[] makes the entry at 0 first, so an area exists once one machine of it is active.
  _maxShoppers[areaId] += maxShopper;
  _shopperFrequencys[areaId] += shopperFrequency;
}

void ShopperMgr::OnShopperUnLocked() { ++_unlockCount; }

int ShopperMgr::GetCustomerCountByCarryDemand(CarryType /*type*/) const { return 0; }

}  // namespace suds
