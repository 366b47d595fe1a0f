#pragma once
// ShopperMgr: which customers come, when, and where they queue. One per World, ticked only by
// GameMgr. Read Customer.h next (the walker it creates), then Reception.h (the counter that
// serves the head of each queue).
//
// [SECTION] What it keeps
//   the customer rows, the rows the active machines unlock, one queue (ShopperGroup) per demand
//   kind with its head position, and per area the customer cap and frequency that active
//   machines add up. A VIP and a minivan customer exist at most once at a time.
//
// [SECTION] Timing. One endless spawning routine per unlocked demand kind runs on the game
//   manager's object; each cycle creates a customer while the area has room, then waits
//   60 / ((c + 5) * 0.05 * f) s, c being the finished items of that kind waiting at the area's
//   counter and f the area's frequency (0.2 s for sheets and carpets, 1 s with no frequency).
//   A served customer stays first in its queue for one second; then the queue moves up.
//
// [SECTION] Copies. Customers leave as spare copies of their templates (core/ObjectPools.h,
//   TemplateCopies) and come back as new ones. InitData warms them for the shop as loaded: per
//   area, its cap shared among the templates its unlocked rows use, plus one each for a customer
//   walking out; one of each donor template. Busier moments add spares as they come.
//
// [SECTION] Bad content. A cycle that finds no row with a positive weight, a row with no model
//   path, a path that names no template, or a template without a Customer creates nothing (one
//   log line per kind of problem and row) and the routine goes on waiting as usual.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/OrderedMap.h"
#include "data/DataCells.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class Customer;
class GameObject;

// The queue of one demand kind: its head slot and its customers, index i standing in slot i.
struct ShopperGroup {
  CarryType Type = CarryType::Empty;  // Empty for the VIP queue
  glm::vec3 QueuePos{0.0f};           // world position of the head slot
  std::vector<Ref<Customer>> Customers;

  ShopperGroup() = default;
  ShopperGroup(CarryType type, glm::vec3 pos) : Type(type), QueuePos(pos) {}
};

class ShopperMgr {
 public:
  static constexpr float kSlotSpacing = 2.0f;      // queue slots lie this far apart along +z
  static constexpr float kQueueAdvanceDelay = 1.0f;  // a served customer keeps its slot this long
  static constexpr int kMinivanArea = 4;

  static ShopperMgr& Instance();

  // [in] cells: row id -> customer row in table order; customerTemplate is not used;
  // queuePoses: queue heads in the order the queues are entered. Once, at start-up.
  void InitData(const OrderedMap<int, ShopperDataCell>& cells, GameObject* customerTemplate,
                GameObject* customerStartRoot, GameObject* minivanStartRoot,
                const OrderedMap<CarryType, glm::vec3>& queuePoses);
  // Adds an active machine's share to its area's customer cap and frequency.
  void UpdateCreateData(float maxShopper, float shopperFrequency, int areaId);
  // A machine became active: the unlocked rows are read again.
  void OnShopperUnLocked();
  void Update() {}

  // [SECTION] Queues
  // Enters a new customer into its kind's queue and sends it to its slot.
  void NewCustomerDoPath(Customer* customer, bool needDonate);
  // A served customer: sent away, and its queue moves up one second later.
  void RemoveCustomer(CarryType type, Customer* customer);
  int GetCustomerCountByCarryDemand(CarryType type) const;
  // First of that kind's queue, or null.
  Customer* GetCurrCustomer(CarryType type) const;

  // [SECTION] Spawning; public so tests can drive a cycle
  void UpdateShoppers();
  bool CheckShopperFull(int areaId) const;
  void CreateNewCustomer(CarryType type, int areaId);
  // A weighted draw among the unlocked rows of that kind and area; null when none weighs.
  const ShopperDataCell* GetRandomShopperDataByTypeAndGroup(CarryType carryType, int groupId);
  // Seconds the spawning routine of `kind` in `areaId` waits before its next cycle.
  float SpawnWait(CarryType kind, int areaId) const;

  // [SECTION] For tests, the progress line and the frontend
  const std::map<int, float>& MaxShoppers() const { return _maxShoppers; }
  const std::map<int, float>& ShopperFrequencys() const { return _shopperFrequencys; }
  const OrderedMap<CarryType, glm::vec3>& QueuePoses() const { return _queuePoses; }
  const OrderedMap<CarryType, ShopperGroup>& Groups() const { return _customers; }
  const std::vector<int>& ActiveShopper() const { return _activeShopper; }
  const std::vector<CarryType>& ActiveShopperType() const { return _activeShopperType; }
  bool MinivanActive() const { return _minivanActive; }
  bool VipActive() const { return _vipActive; }
  // Customers sent away after being served, since start-up.
  int ServedCount() const { return _servedCount; }
  int UnlockCount() const { return _unlockCount; }

 private:
  Routine TryCreateNewCustomer(CarryType type, int areaId);
  Routine NextShopper(CarryType type, Ref<Customer> customer);
  void StartOnGameMgr(Routine routine);
  // Sends every customer of the group to its slot.
  void SendToSlots(ShopperGroup& group);
  static glm::vec3 SlotPos(const ShopperGroup& group, size_t index);
  void WarnOnce(const std::string& problem);
  // Spare copies for the customers the active rows and area caps allow at once.
  void WarmCopies();

  OrderedMap<int, ShopperDataCell> shopperdatas;
  OrderedMap<CarryType, glm::vec3> _queuePoses;
  std::vector<int> _activeShopperGroupIds;
  std::vector<int> _activeShopper;
  std::vector<CarryType> _activeShopperType;
  Ref<GameObject> _customerStartRoot;
  Ref<GameObject> _minivanStartRoot;
  OrderedMap<CarryType, ShopperGroup> _customers;
  std::map<int, float> _maxShoppers;
  std::map<int, float> _shopperFrequencys;
  bool _minivanActive = false;
  bool _vipActive = false;
  int _servedCount = 0;
  int _unlockCount = 0;
  std::set<std::string> _warned;
  struct Weighed {
    const ShopperDataCell* row;
    int total;
  };
  std::vector<Weighed> _weighed;  // scratch of the weighted draw
};

}  // namespace suds
