// AutoplayShop: read-only queries over the running shop for the autoplay player.
#include "AutoplayShop.h"

#include <algorithm>
#include <array>
#include <limits>

#include <glm/geometric.hpp>

#include "customers/Customer.h"
#include "customers/DeliveryArea.h"
#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/ShopperMgr.h"
#include "customers/TriggerAreaMoney.h"
#include "customers/CustomerVIP.h"
#include "customers/VIPReception.h"
#include "machines/BuyArea.h"
#include "machines/ClothesCreator.h"
#include "machines/DryMachine.h"
#include "machines/IroningMachine.h"
#include "machines/IroningMachineAreas.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "machines/MalfunctionCell.h"
#include "machines/OnlineMachine.h"
#include "machines/ColourantCreator.h"
#include "machines/UpgradeMachine.h"
#include "machines/WashingArea.h"
#include "machines/ClothesArea.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "presentation/UpgradePanel.h"
#include "presentation/BuyItem.h"
#include "printing/ColourantEnter.h"
#include "printing/ColourantOuter.h"
#include "printing/PrintMahcine.h"
#include "save/GameSaveData.h"
#include "save/SaveSystem.h"
#include "shop/GameMgr.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

bool IsActive(const MachineCell& m) { return m.LockState() == MachineLockState::Active; }

// Distance on the floor plane only, so the height of a volume's centre does not make it seem
// farther away.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Looks at the holder's own collider, not its children. A solid collider gives null, and
// VolumeSpot then falls back to the object's position.
const Collider* TriggerOn(GameObject* holder) {
  if (!holder) return nullptr;
  const Collider* c = holder->GetComponent<Collider>();
  return c && c->isTrigger ? c : nullptr;
}

// The trigger volume under `root` whose centre lies nearest `p`: the one a hand-over at p uses.
GameObject* NearestVolume(GameObject* root, glm::vec3 p) {
  std::vector<Collider*> all;
  root->GetComponentsInChildren(all);
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Collider* c : all) {
    // A buy pad's trigger takes payment, not items, so it must not be chosen even when it lies
    // nearest.
    if (!c->isTrigger || c->gameObject()->GetComponent<BuyArea>()) continue;
    const float d = Flat(ComputeWorldShape(*c).center, p);
    if (d < bestDistance) {
      bestDistance = d;
      best = c->gameObject();
    }
  }
  return best;
}

// The casts run once per change of the machine list, so the per-frame queries need none. The tests
// are independent, so one machine may fill several fields. A null machine gives an empty entry,
// which keeps the slots in step with the shop's list.
StationKind KindOf(MachineCell* m) {
  StationKind k;
  k.cell = m;
  if (!m) return k;
  k.counter = dynamic_cast<Reception*>(m);
  k.vip = dynamic_cast<VIPReception*>(m);
  k.washer = dynamic_cast<DryMachine*>(m);
  k.bench = dynamic_cast<IroningMachine*>(m);
  k.online = dynamic_cast<OnlineMachine*>(m);
  k.desk = dynamic_cast<UpgradeMachine*>(m);
  k.printer = dynamic_cast<PrintMahcine*>(m) != nullptr;
  k.colourant = dynamic_cast<ColourantCreator*>(m) != nullptr;
  k.source = dynamic_cast<ClothesCreator*>(m) != nullptr;
  std::vector<ColourantEnter*> inlets;
  std::vector<ColourantOuter*> outlets;
  // Inactive children are collected too, because this list is cached: an inlet or outlet switched
  // on later must already be in it. FirstLive checks at query time which one counts.
  if (k.printer) m->gameObject()->GetComponentsInChildren(inlets, true);
  if (k.colourant) m->gameObject()->GetComponentsInChildren(outlets, true);
  k.inlets.assign(inlets.begin(), inlets.end());
  k.outlets.assign(outlets.begin(), outlets.end());
  return k;
}

// The first of `list` that GetComponentInChildren would find now: alive, on an active object.
template <class T>
T* FirstLive(const std::vector<Ref<T>>& list) {
  for (const Ref<T>& ref : list)
    if (T* t = ref.Get(); t && !t->destroyed() && !t->gameObject()->destroyed() && t->gameObject()->activeInHierarchy())
      return t;
  return nullptr;
}

bool InList(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// A null holder leaves only the machine id set. A holder without a trigger gives its own position
// and no volume, and Autoplay::Reached then judges arrival by distance instead of overlap.
Spot AutoplayShop::VolumeSpot(GameObject* holder, int32_t machine) {
  Spot s;
  s.machine = machine;
  if (!holder) return s;
  s.volume = TriggerOn(holder);
  s.pos = s.volume ? ComputeWorldShape(*s.volume).center : holder->transform().position();
  return s;
}

// `type` matters only for counters, which have one area per kind. A counter without an area for it
// falls through to the last line and gets the machine's own object as its spot.
Spot AutoplayShop::InSpot(MachineCell& m, CarryType type) {
  if (auto* counter = dynamic_cast<Reception*>(&m)) {
    for (const Ref<ReceptionCarryArea>& ref : counter->carryAreaList)
      if (ReceptionCarryArea* area = ref.Get(); area && area->Type == type) return VolumeSpot(area->gameObject(), m.Id);
  }
  if (auto* washer = dynamic_cast<DryMachine*>(&m))
    if (WashingArea* area = washer->washingArea.Get()) return VolumeSpot(area->gameObject(), m.Id);
  if (auto* bench = dynamic_cast<IroningMachine*>(&m))
    if (IroningPutArea* area = bench->PutArea()) return VolumeSpot(area->gameObject(), m.Id);
  return VolumeSpot(m.gameObject(), m.Id);
}

// Tries the machine's own output area first, then the trigger nearest the output cell, and last
// the bare cell position with no volume.
Spot AutoplayShop::OutSpot(MachineCell& m) {
  if (auto* washer = dynamic_cast<DryMachine*>(&m))
    if (ClothesArea* area = washer->clothesArea.Get()) return VolumeSpot(area->gameObject(), m.Id);
  if (auto* bench = dynamic_cast<IroningMachine*>(&m))
    if (IroningOutArea* area = bench->OutArea()) return VolumeSpot(area->gameObject(), m.Id);
  if (GameObject* volume = NearestVolume(m.gameObject(), m.GetOutCellPos())) return VolumeSpot(volume, m.Id);
  Spot s;
  s.pos = m.GetOutCellPos();
  s.machine = m.Id;
  return s;
}

// Rows are read and sorted again only when the panel or its number of rows changes. Anything that
// can change without altering that number, such as whether a row is bought, must be read from the
// item itself, as CheapestPurchase does.
void AutoplayStations::ReadUpgrades(const UpgradePanel* panel) {
  if (panel == _panel && (!panel || panel->Items().size() == _panelRows)) return;
  _panel = panel;
  _panelRows = panel ? panel->Items().size() : 0;
  _upgrades.clear();
  if (!panel) return;
  for (const auto& [id, ref] : panel->Items())
    if (const BuyItem* item = ref.Get()) _upgrades.push_back({id, item->data().Price, ref});
  // Ascending order lets CheapestPurchase stop at the first row it cannot use. The stable sort
  // keeps equal prices in the panel's order, so the choice among them is repeatable.
  std::stable_sort(_upgrades.begin(), _upgrades.end(),
                   [](const UpgradeRow& a, const UpgradeRow& b) { return a.price < b.price; });
}

const std::vector<StationKind>& AutoplayStations::Current() {
  GameMgr* mgr = GameMgr::Current();
  ReadUpgrades(mgr ? mgr->UpgradePanel.Get() : nullptr);
  if (!mgr) {
    // The readers hold pointers into _kinds, so both must be emptied together or the readers would
    // dangle.
    _kinds.clear();
    for (auto& reader : _readers) reader.clear();
    return _kinds;
  }
  const std::vector<Ref<MachineCell>>& list = mgr->MachineList();
  bool same = list.size() == _kinds.size();
  // Compares machine by machine, not just the length, so a machine replaced in the same slot also
  // forces a rebuild. Changes of state do not; the queries read those live.
  for (size_t i = 0; same && i < list.size(); ++i) same = list[i].Get() == _kinds[i].cell.Get();
  if (!same) {
    _kinds.clear();
    for (const Ref<MachineCell>& ref : list) _kinds.push_back(KindOf(ref.Get()));
    for (auto& reader : _readers) reader.clear();
    // Pointers are taken only after _kinds is complete. Taking them while it was still growing
    // could leave them dangling when the vector reallocates.
    for (const StationKind& k : _kinds) {
      const bool counter = k.counter != nullptr, vip = k.vip != nullptr, bench = k.bench != nullptr,
                 washer = k.washer != nullptr;
      // One machine can sit in several lists: a washer that is no source goes into kWashers,
      // kRooms, kTakers, kLoads and kStacks. A query sees only its own list, so a new kind of
      // station must be added to each list whose query should find it.
      const std::pair<Reader, bool> membership[] = {
          {kWashers, washer},
          {kCounters, counter},
          {kVips, vip},
          {kBenches, bench},
          {kDesks, k.desk != nullptr},
          {kPrinters, k.printer},
          {kColourants, k.colourant},
          {kSources, k.source},
          {kMoneyHolders, counter || vip || k.online != nullptr},
          {kRooms, counter || vip || bench || washer},
          {kTakers, bench || washer},
          {kLoads, (bench || washer) && !k.source},
          {kStacks, !k.source && !counter},
      };
      for (const auto& [reader, member] : membership)
        if (member) _readers[reader].push_back(&k);
    }
  }
  return _kinds;
}

// _skip is empty while nothing is avoided, and calling an empty std::function throws, hence the
// test before the call.
bool AutoplayShop::Usable(MachineCell& m) const { return IsActive(m) && !(_skip && _skip(m)); }

// Visits the list in shop order and drops machines that no longer exist. The callback cannot end
// the loop, so queries that want the first match test `found` themselves.
template <class F>
void AutoplayShop::ForEachIn(AutoplayStations::Reader reader, F&& f) const {
  for (const StationKind* k : _readers.Of(reader))
    if (MachineCell* m = k->cell.Get()) f(*m, *k);
}

template <class F>
void AutoplayShop::ForEachUsableIn(AutoplayStations::Reader reader, F&& f) const {
  ForEachIn(reader, [&](MachineCell& m, const StationKind& k) {
    if (Usable(m)) f(m, k);
  });
}

// [SECTION] Repairs, money, purchases, pipes

std::optional<Spot> AutoplayShop::RepairSpot() const {
  std::optional<Spot> found;
  ForEachIn(AutoplayStations::kWashers, [&](MachineCell& m, const StationKind& k) {
    DryMachine* washer = k.washer;
    // The first broken washer in shop order wins. One whose repair cell is missing or hidden
    // leaves `found` empty, so the search goes on to the next.
    if (found || !washer || !IsActive(m) || washer->State != MachineState::Malfunction) return;
    MalfunctionCell* cell = washer->malfunctionCell.Get();
    if (cell && cell->gameObject()->activeInHierarchy()) found = VolumeSpot(cell->gameObject(), m.Id);
  });
  return found;
}

std::optional<Spot> AutoplayShop::MoneyPile(glm::vec3 here) const {
  std::optional<Spot> best;
  const auto consider = [&](GameObject* holder, int32_t id, bool onEnter) {
    Spot s = VolumeSpot(holder, id);
    s.onEnter = onEnter;
    // Only a strictly nearer pile replaces the best, so equal distances keep the earlier machine
    // and the goal does not flicker between them.
    if (!best || Flat(s.pos, here) < Flat(best->pos, here)) best = s;
  };
  ForEachUsableIn(AutoplayStations::kMoneyHolders, [&](MachineCell& m, const StationKind& k) {
    if (Reception* counter = k.counter) {
      if (counter->PileCount() > 0 && !counter->InCold())
        if (TriggerAreaMoney* volume = counter->_triggerMoney.Get()) consider(volume->gameObject(), m.Id, false);
    } else if (VIPReception* vip = k.vip) {
      if (vip->PileCount() > 0) consider(m.gameObject(), m.Id, false);
    } else if (OnlineMachine* online = k.online) {
      // The last argument sets onEnter: this pile is collected on walking in, so Autoplay::Play
      // steps the player out and back if standing there has not been enough.
      if (online->PileCount() > 0 && !online->InPop()) consider(m.gameObject(), m.Id, true);
    }
  });
  return best;
}

UpgradeMachine* AutoplayShop::DeskFor(int group) const {
  UpgradeMachine* found = nullptr;
  ForEachUsableIn(AutoplayStations::kDesks, [&](MachineCell& m, const StationKind& k) {
    UpgradeMachine* desk = k.desk;
    // Group 0 accepts any desk; any other group needs a desk of that same group.
    if (!found && desk && (group == 0 || m.GroupId == group)) found = desk;
  });
  return found;
}

// Buy pads are searched first, then upgrade rows, with one running best. The price test is strict,
// so an upgrade that costs the same as the best pad loses to it.
std::optional<Purchase> AutoplayShop::CheapestPurchase(int money) const {
  std::optional<Purchase> best;
  // Price first: the spot is worked out only for what would become the cheapest so far.
  const auto beats = [&](int price) { return price <= money && (!best || price < best->price); };
  const MachineMgr& machines = MachineMgr::Instance();
  const GameSaveData& save = SaveData();
  for (int32_t id : machines.LockedCellIds()) {
    MachineCell* m = machines.GetMachine(id);
    BuyArea* pad = m ? m->GetBuyArea() : nullptr;
    if (!pad || !pad->gameObject()->activeInHierarchy() || (_skip && _skip(*m))) continue;
    // Part payments count: a machine priced 200 with 150 already paid costs 50 here, so 60 in hand
    // is enough.
    const int price = m->Price - save.PayAmountForMachine.GetOr(id, 0);
    if (beats(price)) best = Purchase{VolumeSpot(pad->gameObject(), id), price, 0};
  }
  const std::vector<int>& offered = WorkerMgr::Instance().GetLockCellIds();
  for (const AutoplayStations::UpgradeRow& row : _readers.Upgrades()) {
    if (!beats(row.price)) break;  // cheapest first: no later row can beat it either
    const BuyItem* item = row.item.Get();
    if (!item || item->bought() || !InList(offered, row.id)) continue;
    if (UpgradeMachine* desk = DeskFor(item->data().GroupId)) {
      Spot spot = VolumeSpot(desk->gameObject(), desk->Id);
      spot.onEnter = true;
      // Returning at once is correct: this row already beats the best pad, and the rows after it
      // are no cheaper. A row without a usable desk is passed over and the loop goes on.
      return Purchase{spot, row.price, row.id};
    }
  }
  return best;
}

// `dragging` decides which end of the pipe is the goal: with a pipe in tow the player heads for a
// free inlet, without one for the outlet to start from.
std::optional<Spot> AutoplayShop::PipeStep(bool dragging) const {
  // Every colour an active outlet gives should feed some print machine: a free inlet gets the
  // colour fewest inlets have; with none free and a colour missing, one of a doubled colour's
  // pipes is broken off to make room.
  // Kept from frame to frame (the shop view is made anew each one), so planning allocates nothing.
  static thread_local std::vector<ColourantEnter*> inlets;
  static thread_local std::vector<ColourantOuter*> outlets;
  // The static buffers still hold last call's pointers, which may be stale, so they are emptied
  // before anything reads them.
  inlets.clear();
  outlets.clear();
  ForEachUsableIn(AutoplayStations::kPrinters, [&](MachineCell&, const StationKind& k) {
    if (!k.printer) return;
    if (ColourantEnter* e = FirstLive(k.inlets)) inlets.push_back(e);
  });
  ForEachUsableIn(AutoplayStations::kColourants, [&](MachineCell&, const StationKind& k) {
    if (!k.colourant) return;
    if (ColourantOuter* o = FirstLive(k.outlets)) outlets.push_back(o);
  });
  const auto uses = [&](CarryColor color) {
    return std::count_if(inlets.begin(), inlets.end(), [&](ColourantEnter* e) { return e->GetColor() == color; });
  };
  const auto freeInlet = std::find_if(inlets.begin(), inlets.end(), [](ColourantEnter* e) { return !e->IsConnected(); });
  // Example with outlets A, B, C and inlets fed A, A, B: C has no use and A has two, so the spot
  // is the first A inlet. Once that inlet reads as unconnected, the branch below picks C, the
  // least used colour. With inlets A and B only, no colour is doubled and nothing is broken off.
  if (freeInlet == inlets.end()) {
    if (dragging) return std::nullopt;
    const bool missing = std::any_of(outlets.begin(), outlets.end(), [&](ColourantOuter* o) { return uses(o->Color) == 0; });
    if (!missing) return std::nullopt;
    for (ColourantEnter* e : inlets)
      if (uses(e->GetColor()) >= 2) return VolumeSpot(e->gameObject(), 0);
    return std::nullopt;
  }
  // Machine id 0 means the spot belongs to no station; Autoplay::Avoid ignores it, so pipe spots
  // are never put on the avoid list.
  if (dragging) return VolumeSpot((*freeInlet)->gameObject(), 0);
  ColourantOuter* pick = nullptr;
  for (ColourantOuter* o : outlets)
    if (!pick || uses(o->Color) < uses(pick->Color)) pick = o;
  if (!pick) return std::nullopt;
  return VolumeSpot(pick->gameObject(), 0);
}

std::optional<Spot> AutoplayShop::Bin() const {
  GameMgr* mgr = GameMgr::Current();
  // This searches the world, unlike the cached station lists. Planning asks for it only after the
  // hands have gone unchanged for a long time.
  DeliveryArea* bin = mgr ? mgr->world().FindObjectOfType<DeliveryArea>() : nullptr;
  if (!bin) return std::nullopt;
  return VolumeSpot(bin->gameObject(), 0);
}

// [SECTION] What takes what

int AutoplayShop::CustomerWant(CarryType type) const {
  // Open demand less what already lies on the counters. Three customers wanting 2 each and holding
  // 1 between them need 5; with 4 on the counters the result is 1.
  int want = 0;
  for (const auto& [kind, group] : ShopperMgr::Instance().Groups()) {
    if (kind != type) continue;
    for (const Ref<Customer>& ref : group.Customers)
      if (Customer* c = ref.Get()) want += std::max(0, c->Amount() - c->HeldCount());
  }
  // Uses ForEachIn, not ForEachUsableIn: goods on a counter the player is avoiding still serve
  // customers, so they must be subtracted.
  ForEachIn(AutoplayStations::kCounters, [&](MachineCell& m, const StationKind& k) {
    if (Reception* counter = k.counter; counter && IsActive(m)) want -= counter->GetItemCount(type);
  });
  return std::max(0, want);
}

MachineCell* AutoplayShop::VipWanting(CarryType type) const {
  MachineCell* found = nullptr;
  ForEachUsableIn(AutoplayStations::kVips, [&](MachineCell& m, const StationKind& k) {
    CustomerVIP* vip = k.vip ? k.vip->Vip() : nullptr;
    if (!found && vip && vip->GetRealDemand() == type && vip->CarryWanted() > 0) found = &m;
  });
  return found;
}

CarryType AutoplayShop::VipDemand() const {
  CarryType kind = CarryType::Empty;
  ForEachUsableIn(AutoplayStations::kVips, [&](MachineCell&, const StationKind& k) {
    CustomerVIP* vip = k.vip ? k.vip->Vip() : nullptr;
    // With several guests waiting, the last in shop order decides. The result is Empty when none
    // has items outstanding.
    if (vip && vip->CarryWanted() > 0) kind = vip->GetRealDemand();
  });
  return kind;
}

MachineCell* AutoplayShop::MachineTaking(CarryType type) const {
  MachineCell* found = nullptr;
  ForEachUsableIn(AutoplayStations::kTakers, [&](MachineCell& m, const StationKind& k) {
    if (found || m.GetIncomeType() != type) return;
    if (IroningMachine* bench = k.bench) {
      if (!bench->CheckPutFull()) found = &m;
    } else if (k.washer) {
      // A washer takes a load only when idle with its output cleared, while a bench needs nothing
      // but free input. RoomFor and FreeLoad apply the same idle and empty-output test to washers.
      if (m.State == MachineState::Idle && !m.CheckPutFull() && !m.CheckOutFull() && m.GetOutCount() == 0) found = &m;
    }
  });
  return found;
}

MachineCell* AutoplayShop::CounterTaking(CarryType type) const {
  MachineCell* found = nullptr;
  ForEachUsableIn(AutoplayStations::kCounters, [&](MachineCell& m, const StationKind& k) {
    // Tests only for free space, not whether customers want the kind. Autoplay::Plan checks
    // CustomerWant first where that matters.
    if (!found && k.counter && !m.CheckPutFull(type)) found = &m;
  });
  return found;
}

MachineCell* AutoplayShop::BenchFor(CarryType type) const {
  MachineCell* found = nullptr;
  ForEachUsableIn(AutoplayStations::kBenches, [&](MachineCell& m, const StationKind& k) {
    IroningMachine* bench = k.bench;
    // Free input is deliberately not required: this is the fallback when the bench cannot take
    // more, and working it makes the space. Its output must have room.
    if (!found && bench && bench->PutType == type && !bench->HasActiveWorker() && !m.CheckOutFull()) found = &m;
  });
  return found;
}

// Free places for `type`: the counters' areas, the VIP's order, what the machines can take.
int AutoplayShop::RoomFor(CarryType type) const {
  int room = 0;
  // A counter with Maxput 10 holding 7 adds 3, a guest wanting 2 adds 2, and an idle, emptied
  // washer with Maxput 8 and 5 inside adds 3: room for 8. The else-if chain counts each machine
  // once, under the first type that fits.
  ForEachUsableIn(AutoplayStations::kRooms, [&](MachineCell& m, const StationKind& k) {
    if (Reception* counter = k.counter) {
      if (!counter->CheckPutFull(type)) room += m.Maxput - counter->GetItemCount(type);
    } else if (VIPReception* vip = k.vip) {
      CustomerVIP* guest = vip->Vip();
      if (guest && guest->GetRealDemand() == type) room += std::max(0, guest->CarryWanted());
    } else if (IroningMachine* bench = k.bench) {
      if (bench->PutType == type && !bench->CheckPutFull())
        room += m.Maxput - bench->PutCells.Count();
    } else if (DryMachine* washer = k.washer) {
      if (washer->putType == type && m.State == MachineState::Idle && m.GetOutCount() == 0)
        room += m.Maxput - washer->clothesInWash;
    }
  });
  return room;
}

// An unstaffed bench with input waiting and somewhere for its output to go.
MachineCell* AutoplayShop::BenchToWork() const {
  MachineCell* found = nullptr;
  ForEachUsableIn(AutoplayStations::kBenches, [&](MachineCell& m, const StationKind& k) {
    IroningMachine* bench = k.bench;
    if (found || !bench || bench->HasActiveWorker() || bench->PutCells.Empty()) return;
    if (!m.CheckOutFull()) found = &m;
  });
  return found;
}

// The player stands at an unstaffed bench that is working: it stops if the player walks.
bool AutoplayShop::WorkingABench() const {
  bool working = false;
  ForEachUsableIn(AutoplayStations::kBenches, [&](MachineCell& m, const StationKind& k) {
    IroningMachine* bench = k.bench;
    // The player's position is not read: a bench that works without an active worker is taken to
    // be worked by the player.
    if (bench && !bench->HasActiveWorker() && m.State == MachineState::Working) working = true;
  });
  return working;
}

// What the machines of `type` can take between them; the hands' capacity caps it anyway.
int AutoplayShop::FreeLoad(CarryType type) const {
  int load = 0;
  ForEachUsableIn(AutoplayStations::kLoads, [&](MachineCell& m, const StationKind& k) {
    if (m.GetIncomeType() != type || k.source) return;
    if (DryMachine* washer = k.washer) {
      // A running washer, or one with output still in it, adds nothing, however much space it has.
      if (m.State == MachineState::Idle && m.GetOutCount() == 0) load += m.Maxput - washer->clothesInWash;
    } else if (IroningMachine* bench = k.bench) {
      load += std::max(0, m.Maxput - bench->PutCells.Count());
    }
  });
  // The floor of 1 gives Autoplay::KeepFilling a target of at least one item even if the machines
  // fill up meanwhile.
  return std::max(load, 1);
}

// A finished stack whose items all have somewhere to go (the hands cannot put anything down):
// the kind customers wait for first, then the fullest.
MachineCell* AutoplayShop::StackToTake(int hands) const {
  // Each kind's room and want are read once: many stacks hold the same kind, and each reading
  // walks the shop.
  struct KindRead {
    CarryType kind;
    int room;
    bool wanted;
  };
  std::array<KindRead, 24> reads;
  size_t readCount = 0;
  const auto readOf = [&](CarryType kind) {
    for (size_t i = 0; i < readCount; ++i)
      if (reads[i].kind == kind) return reads[i];
    const KindRead read{kind, RoomFor(kind), CustomerWant(kind) > 0 || VipWanting(kind) != nullptr};
    // When the table is full a further kind is still answered correctly; it is just worked out
    // again on each request.
    if (readCount < reads.size()) reads[readCount++] = read;
    return read;
  };
  MachineCell* best = nullptr;
  int bestScore = 0;
  ForEachUsableIn(AutoplayStations::kStacks, [&](MachineCell& m, const StationKind& k) {
    if (k.source || k.counter || m.GetOutCount() <= 0) return;
    const KindRead read = readOf(m.GetOutcomeType());
    const int take = std::min(m.GetOutCount(), hands);
    // The whole grab must fit. With 6 on the stack and hands for 4, room for 3 rules it out, while
    // room for 4 allows it and leaves 2 behind.
    if (read.room < take) return;
    // The weights rank wanted above full, and full above sheer size. A wanted stack of 2 scores
    // 102 and a full, unwanted one of 12 scores 62. The ranking relies on stacks staying well
    // under 50 items.
    const int score = m.GetOutCount() + 100 * read.wanted + 50 * m.CheckOutFull();
    if (score > bestScore) {
      best = &m;
      bestScore = score;
    }
  });
  return best;
}

// A source whose kind some machine takes now.
MachineCell* AutoplayShop::SourceToFill() const {
  MachineCell* found = nullptr;
  ForEachUsableIn(AutoplayStations::kSources, [&](MachineCell& m, const StationKind& k) {
    // MachineTaking scans the shop again, so it comes last and runs only until a source is found.
    if (!found && k.source && MachineTaking(m.GetOutcomeType())) found = &m;
  });
  return found;
}

}  // namespace suds
