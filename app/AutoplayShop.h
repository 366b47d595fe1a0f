#pragma once
// AutoplayShop: the shop as the autoplay player reads it, the way a person looks at the screen:
// what the counters and the VIP want, what each machine takes and holds, what is broken, which
// pipe is missing, where money lies, what can be bought. It only reads; it never changes the shop.
//
//   AutoplayShop shop(skip);      // skip: stations the walk gave up on for a while
//   if (auto spot = shop.RepairSpot()) ...
//   MachineCell* m = shop.MachineTaking(CarryType::DirtyClothes);
//
// A Spot is a trigger volume to stand in (its centre as the walk's target); the player is there
// once its body overlaps the volume, exactly when the game's own trigger hooks see it.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "data/Enums.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class ColourantEnter;
class ColourantOuter;
class DryMachine;
class GameObject;
class IroningMachine;
class MachineCell;
class OnlineMachine;
class Reception;
class UpgradeMachine;
class UpgradePanel;
class BuyItem;
class VIPReception;

struct Spot {
  glm::vec3 pos{0.0f};
  const Collider* volume = nullptr;  // null: within kLooseReach of pos counts
  int32_t machine = 0;               // the station it belongs to, if any
  bool onEnter = false;              // it acts when the player walks in: standing on, it does nothing

  static constexpr float kLooseReach = 0.3f;
};

// Something to buy: a machine's pad, or an upgrade row at a desk.
struct Purchase {
  Spot spot;
  int price = 0;          // what is still to pay
  int32_t upgradeId = 0;  // 0 for a machine
};

// A station and its kind, read once: a station never changes class, and casting every station
// in every query of every frame was most of the planner's time.
struct StationKind {
  Ref<MachineCell> cell;
  Reception* counter = nullptr;
  VIPReception* vip = nullptr;
  DryMachine* washer = nullptr;
  IroningMachine* bench = nullptr;
  OnlineMachine* online = nullptr;
  UpgradeMachine* desk = nullptr;
  bool printer = false;
  bool colourant = false;
  bool source = false;
  // A printer's inlets and a colourant source's outlets, active or not, in the order a search of
  // its objects meets them: they are part of the station as placed.
  std::vector<Ref<ColourantEnter>> inlets;
  std::vector<Ref<ColourantOuter>> outlets;
};

// The game manager's stations with their kinds, in its order; read again only when its list changes.
class AutoplayStations {
 public:
  // The stations one query reads, in the same order: a query walks its list and never meets the
  // stations it would pass by.
  enum Reader {
    kWashers,
    kCounters,
    kVips,
    kBenches,
    kDesks,
    kPrinters,
    kColourants,
    kSources,
    kMoneyHolders,  // counters, VIP counters, online machines
    kRooms,         // counters, VIP counters, benches, washers
    kTakers,        // benches, washers
    kLoads,         // benches, washers, not sources
    kStacks,        // neither sources nor counters
    kReaderCount
  };

  // An upgrade row of the panel.
  struct UpgradeRow {
    int32_t id = 0;
    int price = 0;
    Ref<BuyItem> item;
  };

  const std::vector<StationKind>& Current();
  // As of the last Current().
  const std::vector<const StationKind*>& Of(Reader reader) const { return _readers[reader]; }
  // The panel's rows, cheapest first and in id order among equal prices, as of the last Current().
  // Read again when the panel or its number of rows changes (a row's price is its table's).
  const std::vector<UpgradeRow>& Upgrades() const { return _upgrades; }

 private:
  void ReadUpgrades(const UpgradePanel* panel);

  std::vector<StationKind> _kinds;
  std::vector<const StationKind*> _readers[kReaderCount];
  const UpgradePanel* _panel = nullptr;
  size_t _panelRows = 0;
  std::vector<UpgradeRow> _upgrades;
};

class AutoplayShop {
 public:
  using Skip = std::function<bool(const MachineCell&)>;

  AutoplayShop(AutoplayStations& stations, Skip skip) : _readers(stations), _skip(std::move(skip)) {
    stations.Current();
  }

  // The spot of a station's input or output; a volume when it has one.
  static Spot InSpot(MachineCell& m, CarryType type);
  static Spot OutSpot(MachineCell& m);
  static Spot VolumeSpot(GameObject* holder, int32_t machine);

  std::optional<Spot> RepairSpot() const;
  std::optional<Spot> MoneyPile(glm::vec3 here) const;
  std::optional<Purchase> CheapestPurchase(int money) const;
  // The outlet to take a pipe from (not dragging) or the inlet to lay it on (dragging).
  std::optional<Spot> PipeStep(bool dragging) const;
  std::optional<Spot> Bin() const;

  // Items of `type` the queued customers still want beyond what lies on the counters.
  int CustomerWant(CarryType type) const;
  // The VIP counter when its seated VIP wants `type`.
  MachineCell* VipWanting(CarryType type) const;
  CarryType VipDemand() const;
  MachineCell* MachineTaking(CarryType type) const;
  MachineCell* CounterTaking(CarryType type) const;
  MachineCell* BenchFor(CarryType type) const;  // an unstaffed bench of that input, full or not
  int RoomFor(CarryType type) const;
  MachineCell* BenchToWork() const;
  bool WorkingABench() const;
  int FreeLoad(CarryType type) const;
  MachineCell* StackToTake(int hands) const;
  MachineCell* SourceToFill() const;
  UpgradeMachine* DeskFor(int group) const;

 private:
  bool Usable(MachineCell& m) const;
  // f(station, its kind) for every live station one reader looks at, in order; the second only
  // for the stations in play and not skipped.
  template <class F>
  void ForEachIn(AutoplayStations::Reader reader, F&& f) const;
  template <class F>
  void ForEachUsableIn(AutoplayStations::Reader reader, F&& f) const;

  const AutoplayStations& _readers;
  Skip _skip;
};

}  // namespace suds
