/*
 * Brings customers in, queues them by the kind of item they want and sends them off once served.
 * UpdateShoppers starts one endless spawning routine per unlocked kind; each pass makes a customer
 * from a weighted random row if the area has room. NewCustomerDoPath puts a customer at the back
 * of its kind's queue, and RemoveCustomer walks it out and, after a delay, moves the others up.
 * The queues also feed the area cap, and two flags limit minivans and VIPs to one at a time.
 * InitData must run first, since it creates the queues.
 */
#include "customers/ShopperMgr.h"

#include <algorithm>

#include "shop/GameMgr.h"
#include "core/ObjectPools.h"
#include "customers/Customer.h"
#include "customers/Reception.h"
#include "data/EnumFields.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

namespace {

bool IsMinivanKind(CarryType type) { return type == CarryType::CleanSheets || type == CarryType::CleanCarpet; }

bool Contains(const std::vector<CarryType>& kinds, CarryType type) {
  return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

// True when both refer to the same component, alive or not (a served customer may already have
// walked out and destroyed itself when its queue moves up).
bool SameTarget(const Ref<Customer>& a, const Ref<Customer>& b) {
  // owner_before compares the owning control blocks, which outlast the component, so two refs to
  // one destroyed customer still match where comparing Get() would only see nulls.
  return !a.Alive().owner_before(b.Alive()) && !b.Alive().owner_before(a.Alive());
}

glm::vec3 Flat(glm::vec3 p) { return {p.x, 0.0f, p.z}; }

}  // namespace

ShopperMgr& ShopperMgr::Instance() { return World::Current().Singleton<ShopperMgr>(); }

// [SECTION] Start-up and unlocking

void ShopperMgr::InitData(const OrderedMap<int, ShopperDataCell>& cells, GameObject* /*customerTemplate*/,
                          GameObject* customerStartRoot, GameObject* minivanStartRoot,
                          const OrderedMap<CarryType, glm::vec3>& queuePoses) {
  _minivanActive = false;
  shopperdatas = cells;
  _customerStartRoot = customerStartRoot;
  _minivanStartRoot = minivanStartRoot;
  _queuePoses = queuePoses;
  _customers.clear();
  // These are the only queues ever made; NewCustomerDoPath turns away customers of a kind missing
  // from queuePoses.
  for (const auto& [kind, pos] : queuePoses) _customers.Add(kind, ShopperGroup(kind, pos));
  _activeShopper.clear();
  _activeShopperType.clear();
  _activeShopperGroupIds.clear();
  // Comes last, because it reads the rows and may start routines that need the queues and start
  // points set above.
  UpdateShoppers();
}

void ShopperMgr::UpdateCreateData(float maxShopper, float shopperFrequency, int areaId) {
  // operator[] makes the entry at 0 first, so an area exists once one machine of it is active.
  _maxShoppers[areaId] += maxShopper;
  _shopperFrequencys[areaId] += shopperFrequency;
}

void ShopperMgr::OnShopperUnLocked() {
  ++_unlockCount;
  UpdateShoppers();
}

// The row list is rebuilt on each call, while the kind list only grows, which is what stops a
// later unlock from starting a second routine for a kind. Rows unlock by GroupId but spawn by
// AreaId.
void ShopperMgr::UpdateShoppers() {
  std::vector<int32_t> ids = MachineMgr::Instance().GetUnlockShopperIds();
  _activeShopperGroupIds.assign(ids.begin(), ids.end());
  _activeShopper.clear();
  for (const auto& [id, row] : shopperdatas) {
    if (std::find(_activeShopperGroupIds.begin(), _activeShopperGroupIds.end(), row.GroupId) ==
        _activeShopperGroupIds.end())
      continue;
    _activeShopper.push_back(id);
    if (Contains(_activeShopperType, row.DemandType)) continue;
    // One routine per kind, ever, bound to the area of the first row that unlocked it.
    _activeShopperType.push_back(row.DemandType);
    StartOnGameMgr(TryCreateNewCustomer(row.DemandType, row.AreaId));
  }
}

// [SECTION] Spawning

void ShopperMgr::StartOnGameMgr(Routine routine) {
  // An inactive manager is treated like a missing one, and the routine goes to the world's
  // scheduler.
  if (GameMgr* mgr = GameMgr::Current(); mgr && mgr->gameObject()->activeInHierarchy()) {
    mgr->StartCoroutine(std::move(routine));
    return;
  }
  // No game manager (tests of the manager alone): the routine belongs to the world.
  World::Current().scheduler().Start(nullptr, std::move(routine));
}

// Each pass is what one start of the routine does before it starts itself again; a loop keeps
// that behaviour in one coroutine frame.
Routine ShopperMgr::TryCreateNewCustomer(CarryType type, int areaId) {
  for (;;) {
    // With both minivan kinds unlocked, each of their two routines draws the kind afresh on every
    // pass, so either routine can bring either kind.
    if (IsMinivanKind(type) && Contains(_activeShopperType, CarryType::CleanCarpet) &&
        Contains(_activeShopperType, CarryType::CleanSheets)) {
      type = World::Current().random().Range(0, 2) == 1 ? CarryType::CleanCarpet : CarryType::CleanSheets;
    }
    if (!CheckShopperFull(areaId)) CreateNewCustomer(type, areaId);
    // The wait is worked out anew on each pass, so changed stock or frequency counts from the next
    // one. A full area skips its turn and waits just as long.
    co_await WaitForSeconds(SpawnWait(type, areaId));
  }
}

float ShopperMgr::SpawnWait(CarryType kind, int areaId) const {
  // Minivan kinds poll quickly; _minivanActive, not this wait, keeps a second minivan from coming.
  if (IsMinivanKind(kind)) return 0.2f;
  auto found = _shopperFrequencys.find(areaId);
  if (found == _shopperFrequencys.end()) return 1.0f;
  const float f = found->second;
  // A zero (or negative) frequency has no finite wait: such an area polls like one without any.
  if (!(f > 0.0f)) return 1.0f;
  int waiting = 0;
  if (Reception* reception = MachineMgr::Instance().GetReceptionByArea(areaId)) waiting = reception->GetItemCount(kind);
  // Here waiting is the number of finished items on the counter, so more stock brings customers
  // sooner. With f = 2, no items give 60 / (5 * 0.05 * 2) = 120 seconds, and 5 items give 60.
  return 60.0f / ((static_cast<float>(waiting) + 5.0f) * 0.05f * f);
}

// A whole queue is counted toward the area of its front customer, and one whose front customer is
// destroyed counts for nothing. An area without a cap is full. Caps are fractional: 2.5 lets a
// third customer in at a sum of 2 and is full at 3.
bool ShopperMgr::CheckShopperFull(int areaId) const {
  size_t sum = 0;
  for (const auto& [kind, group] : _customers) {
    if (group.Customers.empty()) continue;
    const Customer* first = group.Customers.front().Get();
    if (first && first->GetGroupId() == areaId) sum += group.Customers.size();
  }
  auto cap = _maxShoppers.find(areaId);
  return cap == _maxShoppers.end() || cap->second <= static_cast<float>(sum);
}

void ShopperMgr::CreateNewCustomer(CarryType type, int areaId) {
  if (areaId == kMinivanArea && _minivanActive) return;
  const ShopperDataCell* row = GetRandomShopperDataByTypeAndGroup(type, areaId);
  if (!row) {
    WarnOnce("ShopperMgr: no unlocked customer row of " + EnumToString(type) + " in area " + std::to_string(areaId) +
             " has a positive weight; no customer comes");
    return;
  }
  if (row->ModelPaths.empty()) {
    WarnOnce("ShopperMgr: customer row " + std::to_string(row->Id) + " has no model path; no customer comes");
    return;
  }
  const size_t index = row->ModelPaths.size() >= 2
                           ? static_cast<size_t>(World::Current().random().Range(0, static_cast<int>(row->ModelPaths.size())))
                           : 0;
  const std::string& path = row->ModelPaths[index];
  const bool minivan = row->AreaId == kMinivanArea;
  GameObject* root = minivan ? _minivanStartRoot.Get() : _customerStartRoot.Get();
  if (!root) {
    WarnOnce(std::string("ShopperMgr: no ") + (minivan ? "minivan" : "customer") + " start point; no customer comes");
    return;
  }
  // A customer that has left comes back as a new one instead of being built again.
  GameObject* home = nullptr;
  GameObject* made = TemplateCopies::Instance().Make(path, root, home);
  if (!made) {
    WarnOnce("ShopperMgr: customer template \"" + path + "\" (row " + std::to_string(row->Id) + ") names nothing");
    return;
  }
  Customer* customer = made->GetComponent<Customer>();
  if (!customer) {
    WarnOnce("ShopperMgr: customer template \"" + path + "\" has no Customer component");
    made->world().Destroy(made);
    return;
  }
  customer->SetHome(home);
  // The flags are set only once a customer exists, so a failed attempt leaves them clear and a
  // later pass can try again.
  if (minivan) {
    _minivanActive = true;
  } else if (made->CompareTag("VIPCustomer")) {
    // The VIP tag is known only after the object is made, so a second VIP is handed back here,
    // before Init has run on it.
    if (_vipActive) {
      made->world().Recycle(made, home);
      return;
    }
    _vipActive = true;
  }
  customer->Init(*row);
}

// Draws a row with a chance proportional to its weight. Weights 3, 0 and 2 give running totals 3,
// 3 and 5; r from 0 to 2 takes the first row, 3 or 4 the third, and the zero-weight row has an
// empty range. Null when no row matches or none has a positive weight.
const ShopperDataCell* ShopperMgr::GetRandomShopperDataByTypeAndGroup(CarryType carryType, int groupId) {
  struct Weighed {
    const ShopperDataCell* row;
    int total;
  };
  std::vector<Weighed> entries;
  int total = 0;
  for (int id : _activeShopper) {
    const ShopperDataCell* row = shopperdatas.Find(id);
    if (!row || row->AreaId != groupId || row->DemandType != carryType) continue;
    // A negative weight would make the running totals meaningless; it counts as 0.
    total += std::max(0, row->Weight);
    entries.push_back({row, total});
  }
  if (total <= 0) return nullptr;
  const int r = World::Current().random().Range(0, total);
  for (const Weighed& e : entries)
    if (e.total - std::max(0, e.row->Weight) <= r && r < e.total) return e.row;
  return nullptr;
}

// [SECTION] Queues

glm::vec3 ShopperMgr::SlotPos(const ShopperGroup& group, size_t index) {
  return {group.QueuePos.x, 0.0f, group.QueuePos.z + kSlotSpacing * static_cast<float>(index)};
}

void ShopperMgr::NewCustomerDoPath(Customer* customer, bool needDonate) {
  if (!customer) return;
  const CarryType kind = customer->GetDemandType();
  ShopperGroup* group = _customers.Find(kind);
  if (!group) {
    // A kind with no queue position: the customer has nowhere to stand and would never be served.
    WarnOnce("ShopperMgr: no queue for " + EnumToString(kind) + "; its customers are not kept");
    // CreateNewCustomer raised these flags for this customer; left set, they would keep out the
    // next minivan or VIP.
    if (customer->GetGroupId() == kMinivanArea) _minivanActive = false;
    if (customer->gameObject()->CompareTag("VIPCustomer")) _vipActive = false;
    customer->world().Destroy(customer->gameObject());
    return;
  }
  // The customer joins the queue before any detour, so its place is kept while it visits the
  // machine.
  group->Customers.emplace_back(customer);
  const size_t index = group->Customers.size() - 1;
  if (!needDonate) {
    customer->DoPath(SlotPos(*group, index), false, {});
    return;
  }
  std::vector<MachineCell*> boxes = MachineMgr::Instance().GetIdleWorkMachine(MachineType::OnlineMachine);
  if (boxes.empty()) {
    customer->DoPath(SlotPos(*group, index), false, {});
    return;
  }
  Ref<Customer> self(customer);
  // The slot is looked up again on arrival, because the queue may have moved up during the detour
  // and the index taken at joining would be out of date.
  customer->DoPath(boxes.front()->GetPutCellPos(), false, [this, self, kind] {
    Customer* c = self.Get();
    ShopperGroup* g = _customers.Find(kind);
    if (!c || !g) return;
    auto at = std::find_if(g->Customers.begin(), g->Customers.end(), [&](const Ref<Customer>& r) { return SameTarget(r, self); });
    c->DoPath(SlotPos(*g, static_cast<size_t>(at - g->Customers.begin())), false, {});
  });
}

// The served customer stays in the queue until NextShopper erases it, so GetCurrCustomer can still
// return it during the delay. The minivan and VIP flags are released at once, so a successor may
// appear while this one walks out.
void ShopperMgr::RemoveCustomer(CarryType type, Customer* customer) {
  ShopperGroup* group = _customers.Find(type);
  if (customer && !_customers.empty() && group && !group->Customers.empty()) {
    if (customer->GetGroupId() == kMinivanArea) {
      if (GameObject* start = _minivanStartRoot.Get())
        customer->DoPath(Flat(start->transform().position()) + glm::vec3(0, 0, 100), true, {});
      _minivanActive = false;
    } else {
      if (customer->IsVip) _vipActive = false;
      if (GameObject* start = _customerStartRoot.Get())
        customer->DoPath(Flat(start->transform().position()) + glm::vec3(2, 0, 0), true, {});
    }
    ++_servedCount;
  }
  StartOnGameMgr(NextShopper(type, Ref<Customer>(customer)));
}

Routine ShopperMgr::NextShopper(CarryType type, Ref<Customer> customer) {
  co_await WaitForSeconds(kQueueAdvanceDelay);
  // Looked up after the wait rather than passed in, since the queues may have been rebuilt
  // meanwhile.
  ShopperGroup* group = _customers.Find(type);
  if (!group || group->Customers.empty()) co_return;
  auto& list = group->Customers;
  auto at = std::find_if(list.begin(), list.end(), [&](const Ref<Customer>& r) { return SameTarget(r, customer); });
  if (at != list.end()) list.erase(at);
  SendToSlots(*group);
}

// A destroyed customer still listed keeps its index, so its slot stays empty and those behind do
// not close the gap.
void ShopperMgr::SendToSlots(ShopperGroup& group) {
  for (size_t i = 0; i < group.Customers.size(); ++i)
    if (Customer* c = group.Customers[i].Get()) c->DoPath(SlotPos(group, i), false, {});
}

// Counts list entries, including a served customer not yet erased.
int ShopperMgr::GetCustomerCountByCarryDemand(CarryType type) const {
  const ShopperGroup* group = _customers.Find(type);
  return group ? static_cast<int>(group->Customers.size()) : 0;
}

// Null also when the front customer is destroyed but still listed; the one behind it is not
// offered until that entry is erased.
Customer* ShopperMgr::GetCurrCustomer(CarryType type) const {
  const ShopperGroup* group = _customers.Find(type);
  if (!group || group->Customers.empty()) return nullptr;
  return group->Customers.front().Get();
}

void ShopperMgr::WarnOnce(const std::string& problem) {
  // insert reports true only for a new text, so a spawning routine that hits the same problem on
  // every pass logs it once. Messages naming different rows or areas are logged separately.
  if (_warned.insert(problem).second) Log::Warn("%s", problem.c_str());
}

}  // namespace suds
