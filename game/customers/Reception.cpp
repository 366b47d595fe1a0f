/*
 * Trades finished items for credits at the counter. A customer entering the volume is given a
 * callback that ends in CreatMoney; while it stays, items move from its kind's area to it.
 * CreatMoney lays the credits on a pile, and the player's presence starts the run that empties it,
 * held back by _inCold until a payment's wait has passed and by _inPop while a run is under way.
 * The need queries rank the active areas by item count. Start comes first, as it builds the map
 * that finds an area by kind.
 */
#include "customers/Reception.h"

#include <algorithm>

#include "core/CreditLedger.h"
#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/Money.h"
#include "save/SaveSystem.h"
#include "customers/Customer.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/TriggerAreaCustomer.h"
#include "customers/TriggerAreaMoney.h"
#include "customers/ShopperMgr.h"
#include "data/EnumFields.h"
#include "presentation/AudioMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace suds {

void Reception::DeclareFields(FieldList& fields) {
  MachineCell::DeclareFields(fields);
  fields("_MoneyRoot", _MoneyRoot);
  fields("_triggerCustomer", _triggerCustomer);
  fields("_triggerMoney", _triggerMoney);
  fields("carryAreaList", carryAreaList);
}

void Reception::Start() {
  MachineCell::Start();
  _inPop = false;
  _inCold = true;
  BuildCarryAreas();
  if (TriggerAreaCustomer* t = _triggerCustomer.Get()) t->Init(this);
  if (TriggerAreaMoney* t = _triggerMoney.Get()) t->Init(this);
}

// Files each area under the Type it has at Start; a Type changed later is not noticed.
void Reception::BuildCarryAreas() {
  _carryAreas.clear();
  for (const Ref<ReceptionCarryArea>& ref : carryAreaList) {
    ReceptionCarryArea* area = ref.Get();
    if (!area) continue;
    // A second area of one kind would never be served; the first one keeps the kind.
    if (!_carryAreas.Add(area->Type, ref))
      Log::Error("Reception %s: a second carry area for %s (%s) is ignored", name().c_str(),
                 EnumToString(area->Type).c_str(), area->name().c_str());
  }
}

ReceptionCarryArea* Reception::CarryArea(CarryType type) const {
  const Ref<ReceptionCarryArea>* found = _carryAreas.Find(type);
  return found ? found->Get() : nullptr;
}

// [SECTION] Customers

void Reception::OnCustomerTriggerEnter(Collider* other) {
  Customer* customer = other ? other->gameObject()->GetComponentInParent<Customer>() : nullptr;
  if (!customer) return;
  if (ShopperMgr::Instance().GetCurrCustomer(customer->GetDemandType()) != customer) return;
  // The callback may outlive the counter, so it holds a Ref and does nothing once the counter is
  // gone.
  Ref<Reception> self(this);
  customer->OnEnterTrigger([self](int money) {
    if (Reception* r = self.Get()) r->CreatMoney(money);
  });
}

void Reception::OnCustomerTriggerStay(Collider* other) {
  Customer* customer = other ? other->gameObject()->GetComponentInParent<Customer>() : nullptr;
  if (!customer) return;
  const CarryType kind = customer->GetDemandType();
  ReceptionCarryArea* area = CarryArea(kind);
  if (ShopperMgr::Instance().GetCurrCustomer(kind) != customer || !area) return;
  ItemStack& stack = area->Carrys();
  const int n = customer->CheckGetClothes(stack.Count(), kind);
  _handing.clear();  // kept: a hand-over every step allocates nothing
  for (int i = 0; i < n; ++i) {
    CarryItem* top = stack.Pop();
    if (!top) break;
    _handing.push_back(top);
  }
  customer->TryGetClothes(_handing);
}

// [SECTION] Money

void Reception::CreatMoney(int Amount) {
  if (Amount > 0) CreditLedger::Instance().paid += Amount;
  MoneyPile::Layout layout;
  layout.root = _MoneyRoot.Get() ? _MoneyRoot.Get() : gameObject();
  // The index is ignored: the place comes from the live pile count, so a new payment continues
  // above money already lying there.
  layout.position = [this](int) { return CalculateMoneyLocalPos(); };
  layout.pastCap = MoneyPile::PayPlayer;
  layout.noObject = [this](int credits) {
    // No pile to lay it on: the credit goes straight to the purse rather than being lost.
    Log::Error("Reception %s: no money object for %d credits; paid to the player directly", name().c_str(), credits);
    MoneyPile::PayPlayer(credits);
  };
  // Credits that the two callbacks pay straight to the purse are left out here, and the collection
  // run never adds them to _creditsOut either.
  _creditsIn += _Money.Lay(world(), Amount, layout);
  if (gameObject()->activeInHierarchy()) StartCoroutine(Cold());
}

// Eight objects make a layer, so with 8 on the pile the next one starts the second layer, 0.2 up.
// Each call draws from the world's random numbers, so even asking for the place changes later
// draws.
glm::vec3 Reception::CalculateMoneyLocalPos() {
  return MoneyPile::CounterSlot(PileCount(), 8, 2, 0.5f, world().random());  // two columns by four rows
}

// A payment made during a run can clear _inCold midway; _inPop still holds off a second run.
Routine Reception::Cold() {
  co_await WaitForSeconds(kColdSeconds);
  _inCold = false;
}

void Reception::OnMoneyTriggerStay(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  // The empty-pile test also protects the division by the count below.
  if (PileCount() == 0 || _inPop || _inCold) return;
  // Both flags are set before the run starts, because this is called again while the player stays
  // and would start a second run.
  _inPop = true;
  _inCold = true;
  Ref<Reception> self(this);
  // The step is fixed by the count at the start: ten objects give steps of a tenth of MaxInterval.
  // A flight can land after the counter is gone, so its hook goes through a Ref.
  StartCoroutine(_Money.Collect(
      world(), GameMgr::MaxInterval / static_cast<float>(PileCount()), [this] { _inPop = false; },
      [self](int credits) {
        if (Reception* r = self.Get()) r->_creditsOut += credits;
      }));
}

// [SECTION] Machine interface and need queries

glm::vec3 Reception::GetTargetPos(CarryType carryType) {
  ReceptionCarryArea* area = CarryArea(carryType);
  return area ? area->transform().position() : glm::vec3(0.0f);
}

bool Reception::CheckPutFull(CarryType type) {
  ReceptionCarryArea* area = CarryArea(type);
  // A missing or inactive area reads as full, so a caller looking for room passes it over.
  return !area || !area->Active || area->Count() >= Maxput;
}

int Reception::GetItemCount(CarryType type) const {
  ReceptionCarryArea* area = CarryArea(type);
  return area ? area->Count() : 0;
}

// One pass finds the lowest count, a second visits the areas that match it. With Maxput 10 and
// counts 3, 5, 3, f gets the first and third kinds.
template <class F>
void Reception::ForEachNeediestKind(F&& f) const {
  // The kinds of the active areas holding the fewest items, none when even those are full.
  int min = Maxput;
  for (const auto& [kind, ref] : _carryAreas) {
    const ReceptionCarryArea* area = ref.Get();
    if (area && area->Active) min = std::min(min, area->Count());
  }
  if (min >= Maxput) return;
  for (const auto& [kind, ref] : _carryAreas) {
    const ReceptionCarryArea* area = ref.Get();
    if (area && area->Active && area->Count() == min) f(area->Type);
  }
}

std::vector<CarryType> Reception::NeediestKinds() const {
  std::vector<CarryType> kinds;
  ForEachNeediestKind([&](CarryType kind) { kinds.push_back(kind); });
  return kinds;
}

CarryType Reception::GetActiveCarryTypeMin() { return PickNeed(ReadNeeds()); }

Reception::NeedReading Reception::ReadNeeds() {
  // Each area's count read once into a kept list: every idle porter asks this every frame.
  _needs.clear();
  NeedReading reading;
  reading.min = Maxput;
  for (const auto& [kind, ref] : _carryAreas) {
    const ReceptionCarryArea* area = ref.Get();
    if (!area || !area->Active) continue;
    _needs.push_back({area->Type, area->Count()});
    reading.min = std::min(reading.min, _needs.back().count);
  }
  // Also taken when no area is active, as min then still equals Maxput; candidates stays 0 and
  // PickNeed answers Empty.
  if (reading.min >= Maxput) return reading;  // even the emptiest is full
  const ShopperMgr& shoppers = ShopperMgr::Instance();
  for (AreaNeed& need : _needs) {
    if (need.count != reading.min) continue;
    ++reading.candidates;
    reading.last = need.kind;
    need.waiting = shoppers.GetCustomerCountByCarryDemand(need.kind);
    reading.best = std::max(reading.best, need.waiting);
  }
  return reading;
}

// Reads _needs as well as the reading, so it must be given the result of the latest ReadNeeds.
CarryType Reception::PickNeed(const NeedReading& reading) {
  if (reading.candidates <= 1) return reading.last;
  // Among the neediest, the kinds the most customers wait for; one of them at random.
  const auto chosen = [&](const AreaNeed& need) { return need.count == reading.min && need.waiting == reading.best; };
  // Range leaves out its upper bound: with two chosen kinds, pick is 0 or 1, and 1 passes over the
  // first and returns the second.
  int pick = world().random().Range(0, static_cast<int>(std::count_if(_needs.begin(), _needs.end(), chosen)));
  for (const AreaNeed& need : _needs)
    if (chosen(need) && pick-- == 0) return need.kind;
  return CarryType::Empty;
}

std::vector<CarryType> Reception::GetAllActiveCarryTypeMin() { return NeediestKinds(); }

}  // namespace suds
