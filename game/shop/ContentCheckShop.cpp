#include "shop/ContentCheckShop.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/VIPReception.h"
#include "data/DataCells.h"
#include "data/Enums.h"
#include "carry/PlayerController.h"
#include "machines/BuyArea.h"
#include "machines/ClothesCreator.h"
#include "machines/DryMachine.h"
#include "machines/Expansion.h"
#include "machines/IroningMachine.h"
#include "machines/MachineCell.h"
#include "machines/MalfunctionCell.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"
#include "printing/ColourantOuter.h"
#include "printing/PrintMahcine.h"
#include "shop/GameMgr.h"

namespace suds {

namespace {

// [SECTION] The placed machines with their rows

struct Station {
  MachineCell* cell;
  const MachineDataCell* row;  // null: no row (reported by the table <-> level check)
};

std::vector<Station> Stations(const ShopContent& shop) {
  std::vector<Station> out;
  const GameObject* root = shop.mgr._MachineRoot.Get();
  if (!root) return out;
  for (GameObject* child : root->children()) {
    MachineCell* cell = child->GetComponent<MachineCell>();
    if (!cell) continue;
    const auto& rows = shop.tables.Machines.dataArray;
    auto row = std::find_if(rows.begin(), rows.end(), [cell](const MachineDataCell& r) { return r.Id == cell->Id; });
    out.push_back({cell, row == rows.end() ? nullptr : &*row});
  }
  return out;
}

MachineType TypeOf(const Station& s) { return s.row ? s.row->Type : MachineType::Null; }

// Ids that can become active some day: every non-zero prerequisite can itself.
std::set<int32_t> CanBecomeActive(const std::vector<Station>& stations) {
  std::set<int32_t> active;
  for (bool grew = true; grew;) {
    grew = false;
    for (const Station& s : stations) {
      if (!s.row || active.count(s.cell->Id)) continue;
      const bool ready = std::all_of(s.row->UnlockId.begin(), s.row->UnlockId.end(),
                                     [&](int32_t need) { return need == 0 || active.count(need); });
      if (ready) grew = active.insert(s.cell->Id).second || grew;
    }
  }
  return active;
}

std::string Where(const ShopContent& shop, const GameObject* o) { return shop.files.level + ": " + ObjectPath(o); }
std::string RowWhere(const std::string& file, int32_t id) { return file + ": Id " + std::to_string(id); }

bool IsPrint(CarryType t) { return t == CarryType::BluePrintCloth || t == CarryType::RedPrintCloth; }

// The tag a customer template's root gets, following prefab variants back to their base.
std::string TemplateTag(Resources& resources, const std::string& path, int depth = 0) {
  const Prefab* prefab = depth < 8 ? resources.LoadPrefab(path) : nullptr;
  if (!prefab) return {};
  const nlohmann::json& root = prefab->root;
  if (auto tag = root.find("tag"); tag != root.end() && tag->is_string()) return tag->get<std::string>();
  auto base = root.find("prefab");
  return base != root.end() && base->is_string() ? TemplateTag(resources, base->get<std::string>(), depth + 1) : "";
}

bool IsVipRow(const ShopContent& shop, const ShopperDataCell& row) {
  return std::any_of(row.ModelPaths.begin(), row.ModelPaths.end(),
                     [&](const std::string& p) { return TemplateTag(shop.resources, p) == "VIPCustomer"; });
}

// [SECTION] What the machines can make

// Every kind some chain of machines that can become active makes: sources start chains, batch
// machines and benches turn a made kind into the next, print machines print the colour of any
// outlet that can become active (the player lays pipes from any outlet to any inlet).
std::set<CarryType> MadeKinds(const std::vector<Station>& stations, const std::set<int32_t>& active) {
  std::set<CarryType> made;
  bool dryer = false;
  std::set<CarryType> colours;
  for (const Station& s : stations) {
    if (!active.count(s.cell->Id)) continue;
    dryer = dryer || TypeOf(s) == MachineType::DryShonesMachine;
    std::vector<ColourantOuter*> outlets;
    s.cell->gameObject()->GetComponentsInChildren(outlets, true);
    for (const ColourantOuter* o : outlets) {
      if (o->Color == CarryColor::Blue) colours.insert(CarryType::BluePrintCloth);
      if (o->Color == CarryColor::Red) colours.insert(CarryType::RedPrintCloth);
    }
  }
  for (bool grew = true; grew;) {
    grew = false;
    auto add = [&](CarryType t) { grew = made.insert(t).second || grew; };
    for (const Station& s : stations) {
      if (!active.count(s.cell->Id)) continue;
      MachineCell* m = s.cell;
      if (dynamic_cast<ClothesCreator*>(m)) {
        add(m->GetOutcomeType());
        if (m->GetOutcomeType() == CarryType::DirtyShoes && dryer) add(CarryType::WetShoes);
      } else if (dynamic_cast<PrintMahcine*>(m)) {
        for (CarryType c : colours) add(c);
      } else if (dynamic_cast<DryMachine*>(m) || dynamic_cast<IroningMachine*>(m)) {
        const CarryType in = m->GetIncomeType();
        const bool fed = made.count(in) || (IsPrint(in) && (made.count(CarryType::BluePrintCloth) ||
                                                             made.count(CarryType::RedPrintCloth)));
        if (fed) add(m->GetOutcomeType());
      }
    }
  }
  return made;
}

// The active-some-day counter of `area` that has a carry area for `kind`, if any.
bool CounterServes(const std::vector<Station>& stations, const std::set<int32_t>& active, int32_t area,
                   CarryType kind) {
  for (const Station& s : stations) {
    auto* reception = dynamic_cast<Reception*>(s.cell);
    if (!reception || !s.row || s.row->GroupId != area || !active.count(s.cell->Id)) continue;
    for (const Ref<ReceptionCarryArea>& a : reception->carryAreaList)
      if (a && a->Type == kind) return true;
  }
  return false;
}

bool SomeActiveOfType(const std::vector<Station>& stations, const std::set<int32_t>& active, MachineType type) {
  return std::any_of(stations.begin(), stations.end(),
                     [&](const Station& s) { return TypeOf(s) == type && active.count(s.cell->Id); });
}

// [SECTION] Areas: what opening an expansion shows and hides

struct Expanded {
  const Expansion* expansion;
  std::vector<std::pair<const GameObject*, bool>> sets;  // object, active after opening
};

std::vector<Expanded> Expansions(const std::vector<Station>& stations) {
  std::vector<Expanded> out;
  for (const Station& s : stations) {
    auto* expansion = dynamic_cast<const Expansion*>(s.cell);
    const Animator* anim = expansion ? expansion->gameObject()->GetComponent<Animator>() : nullptr;
    if (!anim) continue;
    Expanded e{expansion, {}};
    for (const AnimatorClip& clip : anim->clips) {
      if (clip.parameter != "appear") continue;
      for (const AnimatorAction& a : clip.actions) {
        if (a.kind != AnimatorActionKind::Activate && a.kind != AnimatorActionKind::Deactivate) continue;
        if (const GameObject* target = a.target.empty() ? expansion->gameObject()
                                                        : expansion->gameObject()->Find(a.target))
          e.sets.emplace_back(target, a.kind == AnimatorActionKind::Activate);
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

// The expansions that must be open before machine `id` can be: those among its prerequisites,
// followed back, and itself when it is one.
std::set<int32_t> AreasNeeded(int32_t id, const std::map<int32_t, const Station*>& byId,
                              const std::set<int32_t>& expansionIds, std::set<int32_t>& seen) {
  std::set<int32_t> out;
  if (!seen.insert(id).second) return out;
  if (expansionIds.count(id)) out.insert(id);
  auto it = byId.find(id);
  if (it == byId.end() || !it->second->row) return out;
  for (int32_t need : it->second->row->UnlockId) {
    if (need == 0) continue;
    for (int32_t e : AreasNeeded(need, byId, expansionIds, seen)) out.insert(e);
  }
  return out;
}

// Whether `o` is active in the shop with `open` expansions opened (the level's top counts as
// active: it wakes when the level is handed over).
bool ActiveWhenOpen(const GameObject* o, const std::vector<Expanded>& all, const std::set<int32_t>& open) {
  for (; o && o->parent(); o = o->parent()) {
    bool active = o->activeSelf();
    for (const Expanded& e : all)
      if (open.count(e.expansion->Id))
        for (const auto& [target, on] : e.sets)
          if (target == o) active = on;
    if (!active) return false;
  }
  return true;
}

// The floors and obstacles of the shop with `open` expansions opened, as the world's mesh
// builder would read them then.
NavBuildInput NavInputWhenOpen(const GameObject* top, const std::vector<Expanded>& all, const std::set<int32_t>& open) {
  NavBuildInput input;
  std::vector<NavFloor*> floors;
  top->GetComponentsInChildren(floors, true);
  for (const NavFloor* f : floors) {
    if (!ActiveWhenOpen(f->gameObject(), all, open)) continue;
    const glm::vec3 c = f->transform().position();
    const glm::vec3 h = f->size * glm::abs(f->transform().lossyScale()) * 0.5f;
    input.floors.push_back({c.x - h.x, c.z - h.z, c.x + h.x, c.z + h.z});
  }
  std::vector<Collider*> colliders;
  top->GetComponentsInChildren(colliders, true);
  for (const Collider* c : colliders) {
    if (!c->IsObstacle() || !c->enabled() || !ActiveWhenOpen(c->gameObject(), all, open)) continue;
    const WorldShape s = ComputeWorldShape(*c);
    if (!s.isBox) continue;
    const glm::vec3 fwd = s.rotation * glm::vec3(0, 0, 1);
    input.obstacles.push_back({s.center, s.halfExtents, std::atan2(fwd.x, fwd.z) * 180.0f / 3.14159265358979f});
  }
  return input;
}

bool InsideObstacle(const NavBuildInput& input, const glm::vec3& p) {
  for (const NavObstacle& box : input.obstacles) {
    if (p.y + 1.0f < box.center.y - box.halfExtents.y || box.center.y + box.halfExtents.y < 0.05f) continue;
    const float yaw = box.yawDegrees * 3.14159265358979f / 180.0f;
    const float dx = p.x - box.center.x, dz = p.z - box.center.z;
    // Into the box's own axes: the inverse of the footprint's turn.
    const float lx = dx * std::cos(yaw) - dz * std::sin(yaw);
    const float lz = dx * std::sin(yaw) + dz * std::cos(yaw);
    if (std::fabs(lx) < box.halfExtents.x && std::fabs(lz) < box.halfExtents.z) return true;
  }
  return false;
}

// One place a walker must reach: the points any one of which will do (a volume's centre and the
// middles of its sides), what it is, and the areas that must be open first.
struct Spot {
  std::vector<glm::vec3> points;
  std::string where;
  std::set<int32_t> open;
};

// A volume is reached where a walker's body overlaps it: at its centre, or, when a machine body
// takes the centre, by the middle of a side.
std::vector<glm::vec3> VolumePoints(const Collider& c) {
  const WorldShape s = ComputeWorldShape(c);
  std::vector<glm::vec3> points{s.center};
  const glm::vec3 h = s.isBox ? s.halfExtents : glm::vec3(s.radius);
  for (const glm::vec3 side : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
    points.push_back(s.center + s.rotation * (side * glm::max(h - glm::vec3(0.2f), glm::vec3(0.0f))));
  for (glm::vec3& p : points) p.y = 0;
  return points;
}

// The trigger volumes of each station (pads, working areas, counters' areas and volumes, repair
// spots), in the state its area opens.
void StationSpots(const ShopContent& shop, const std::vector<Station>& stations, const std::set<int32_t>& expansionIds,
                  std::vector<Spot>& out) {
  std::map<int32_t, const Station*> byId;
  for (const Station& s : stations) byId.emplace(s.cell->Id, &s);
  for (const Station& s : stations) {
    std::set<int32_t> seen;
    std::set<int32_t> open = AreasNeeded(s.cell->Id, byId, expansionIds, seen);
    std::vector<Collider*> volumes;
    s.cell->gameObject()->GetComponentsInChildren(volumes, true);
    for (const Collider* c : volumes) {
      if (!c->isTrigger || c->gameObject()->GetComponent<ColourantOuter>()) continue;  // outlets sit at the machine
      const bool pad = c->gameObject() == (s.cell->GetBuyArea() ? s.cell->GetBuyArea()->gameObject() : nullptr);
      // A pad is walked to before its machine is bought: an expansion's pad lies in the open shop.
      std::set<int32_t> when = open;
      if (pad) when.erase(s.cell->Id);
      out.push_back({VolumePoints(*c), Where(shop, c->gameObject()), when});
    }
  }
}

// A walker's body (radius about 0.4) overlaps what it stops this close to.
constexpr float kReachTolerance = 0.6f;

bool WalksTo(NavMesh& mesh, const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 points[256];
  int count = 0;
  const NavStatus status = mesh.FindPath(from, to, points, 256, &count);
  if (status == NavStatus::Ok) return true;
  return status == NavStatus::NearestReachable && count > 0 &&
         glm::length(glm::vec2(points[count - 1].x - to.x, points[count - 1].z - to.z)) <= kReachTolerance;
}

}  // namespace

// [SECTION] The rules

void CheckDemandsAreMade(const ShopContent& shop, ContentReport& report) {
  const std::vector<Station> stations = Stations(shop);
  const std::set<int32_t> active = CanBecomeActive(stations);
  const std::set<CarryType> made = MadeKinds(stations, active);
  for (const ShopperDataCell& row : shop.tables.Customers.dataArray) {
    const std::string where = RowWhere(shop.files.customersTable, row.Id);
    const std::string kind = EnumToString(row.DemandType);
    if (!made.count(row.DemandType)) {
      report.Error(where, kind + " is made by no chain of machines that can become active: these customers wait forever");
      continue;
    }
    if (IsVipRow(shop, row)) {
      if (!SomeActiveOfType(stations, active, MachineType::VIPReception))
        report.Error(where, "a VIP row, but no VIP counter can become active");
      continue;
    }
    if (!CounterServes(stations, active, row.AreaId, row.DemandType))
      report.Error(where, "no counter of area " + std::to_string(row.AreaId) + " has a carry area for " + kind);
    else if (!SomeActiveOfType(stations, active, ActivatingMachineType(row.DemandType)))
      report.Error(where, "the counter's " + kind + " area opens with a " +
                              EnumToString(ActivatingMachineType(row.DemandType)) + ", and none can become active");
  }
}

void CheckQueuePointsArePlaced(const ShopContent& shop, ContentReport& report) {
  const std::vector<GameMgr::QueuePoint> points = shop.mgr.QueuePoints();
  for (const ShopperDataCell& row : shop.tables.Customers.dataArray) {
    const CarryType queue = IsVipRow(shop, row) ? CarryType::Empty : row.DemandType;
    auto point = std::find_if(points.begin(), points.end(), [&](const GameMgr::QueuePoint& q) { return q.type == queue; });
    const std::string where = RowWhere(shop.files.customersTable, row.Id);
    if (point == points.end()) {
      report.Error(where, EnumToString(row.DemandType) + " has no queue: these customers have nowhere to wait");
    } else if (!point->point) {
      report.Error(where, std::string("needs the queue point ") + point->field + ", which " +
                              Where(shop, shop.mgr.gameObject()) + " does not place");
    }
  }
}

void CheckBatchMachinesCanBeRepaired(const ShopContent& shop, ContentReport& report) {
  for (const Station& s : Stations(shop)) {
    auto* machine = dynamic_cast<DryMachine*>(s.cell);
    if (!machine) continue;
    const MalfunctionCell* spot = machine->malfunctionCell.Get();
    if (!spot)
      report.Warning(Where(shop, machine->gameObject()), "a batch machine without a repair spot (malfunctionCell)");
    else if (spot->Machine.Get() != machine)
      report.Warning(Where(shop, spot->gameObject()), "this repair spot's Machine is not the machine that names it");
  }
}

void CheckStationsCanBeReached(const ShopContent& shop, ContentReport& report) {
  const GameObject* player = shop.mgr.Player ? shop.mgr.Player->gameObject() : nullptr;
  if (!player) return;  // the table <-> level check reports a missing player
  const GameObject* top = shop.mgr.gameObject();
  while (top->parent()) top = top->parent();

  const std::vector<Station> stations = Stations(shop);
  const std::vector<Expanded> expansions = Expansions(stations);
  std::set<int32_t> expansionIds;
  for (const Expanded& e : expansions) expansionIds.insert(e.expansion->Id);

  std::vector<Spot> spots;
  StationSpots(shop, stations, expansionIds, spots);
  // Queue slots: the head and the slots behind it that the area's customers fill.
  std::map<int32_t, const Station*> byId;
  for (const Station& s : stations) byId.emplace(s.cell->Id, &s);
  for (const GameMgr::QueuePoint& q : shop.mgr.QueuePoints()) {
    if (!q.point) continue;
    // The queue belongs to the area of the customers that use it; its slots open with that area's counter.
    std::optional<int32_t> area;
    for (const ShopperDataCell& row : shop.tables.Customers.dataArray)
      if (!area && (q.type == CarryType::Empty ? IsVipRow(shop, row) : row.DemandType == q.type)) area = row.AreaId;
    if (!area) continue;
    std::set<int32_t> open;
    int slots = 1;
    for (const Station& s : stations) {
      if (!s.row || s.row->GroupId != *area) continue;
      if (dynamic_cast<Reception*>(s.cell) || (q.type == CarryType::Empty && dynamic_cast<VIPReception*>(s.cell))) {
        std::set<int32_t> seen;
        open = AreasNeeded(s.cell->Id, byId, expansionIds, seen);
      }
    }
    float cap = 0;
    for (const Station& s : stations)
      if (s.row && s.row->GroupId == *area) cap += s.row->MaxShopper;
    // One VIP and one minivan at a time; other queues fill up to the area's customer cap.
    if (q.type != CarryType::Empty && *area != 4) slots = std::clamp(static_cast<int>(std::ceil(cap)), 1, 8);
    const glm::vec3 head = q.point->transform().position();
    for (int i = 0; i < slots; ++i)
      spots.push_back({{glm::vec3(head.x, 0, head.z + 2.0f * static_cast<float>(i))},
                       Where(shop, q.point) + ": slot " + std::to_string(i), open});
  }

  // One mesh per set of open areas, built as the world would build it then.
  std::map<std::set<int32_t>, std::pair<NavBuildInput, std::unique_ptr<NavMesh>>> meshes;
  const glm::vec3 start = player->transform().position();
  for (const Spot& spot : spots) {
    auto [it, fresh] = meshes.try_emplace(spot.open);
    if (fresh) {
      it->second.first = NavInputWhenOpen(top, expansions, spot.open);
      it->second.second = std::make_unique<NavMesh>();
      if (NavFailed(it->second.second->Build(it->second.first)))
        report.Warning(Where(shop, top), "the navigation mesh does not build for this state of the shop");
    }
    const auto& [input, mesh] = it->second;
    bool free = false, reached = false;
    for (const glm::vec3& p : spot.points) {
      if (InsideObstacle(input, p)) continue;
      free = true;
      reached = reached || !mesh->IsBuilt() || WalksTo(*mesh, start, p);
    }
    if (!free) report.Warning(spot.where, "lies inside a wall or machine body");
    else if (!reached) report.Warning(spot.where, "cannot be walked to from the player's start once its area is open");
  }
}

void CheckWholeShop(const ShopContent& shop, ContentReport& report, ShopChecks checks) {
  CheckDemandsAreMade(shop, report);
  CheckQueuePointsArePlaced(shop, report);
  CheckBatchMachinesCanBeRepaired(shop, report);
  if (checks == ShopChecks::All) CheckStationsCanBeReached(shop, report);
}

}  // namespace suds
