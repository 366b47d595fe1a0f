#pragma once
// ShopperMgr: which customers come, when, and where they queue. One per World, ticked only by
// GameMgr. This first version keeps what the machine registry and GameMgr hand it (rows, start
// points, queue heads, the per-area customer caps and frequencies); customers come next.
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "core/OrderedMap.h"
#include "data/DataCells.h"
#include "platform/Ref.h"

namespace suds {

class GameObject;

class ShopperMgr {
 public:
  static ShopperMgr& Instance();

  // [in] cells: row id -> customer row in table order; customerTemplate is not used;
  // queuePoses: queue heads in the order the queues are entered.
  void InitData(const OrderedMap<int, ShopperDataCell>& cells, GameObject* customerTemplate,
                GameObject* customerStartRoot, GameObject* minivanStartRoot,
                const OrderedMap<CarryType, glm::vec3>& queuePoses);
  // Adds an active machine's share to its area's customer cap and frequency.
  void UpdateCreateData(float maxShopper, float shopperFrequency, int areaId);
  // A machine became active: the unlocked rows are read again (customers come next).
  void OnShopperUnLocked();
  void Update() {}
  // Customers waiting for `type` (none yet).
  int GetCustomerCountByCarryDemand(CarryType type) const;

  const std::map<int, float>& MaxShoppers() const { return _maxShoppers; }
  const std::map<int, float>& ShopperFrequencys() const { return _shopperFrequencys; }
  const OrderedMap<CarryType, glm::vec3>& QueuePoses() const { return _queuePoses; }
  int UnlockCount() const { return _unlockCount; }

 private:
  OrderedMap<int, ShopperDataCell> shopperdatas;
  OrderedMap<CarryType, glm::vec3> _queuePoses;
  Ref<GameObject> _customerStartRoot;
  Ref<GameObject> _minivanStartRoot;
  std::map<int, float> _maxShoppers;
  std::map<int, float> _shopperFrequencys;
  int _unlockCount = 0;
};

}  // namespace suds
