/*
 * Picks the one place the player should go next. NextGoal reads the player's position, load and
 * money, asks the goal functions in a fixed order and returns the first position it gets; an empty
 * optional means that step does not apply. All the goal functions but PadGoal go through Nearest,
 * handing it a filter that either rejects a candidate or names the point to walk to. Nothing is
 * kept between calls, so the answer follows the world's state at that moment.
 */
#include "presentation/Guidance.h"

#include <limits>
#include <optional>
#include <vector>

#include "carry/PlayerController.h"
#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/TriggerAreaMoney.h"
#include "machines/BuyArea.h"
#include "machines/ClothesArea.h"
#include "machines/DryMachine.h"
#include "machines/PickupArea.h"
#include "machines/WashingArea.h"
#include "platform/World.h"
#include "presentation/SceneOrder.h"

namespace suds {

namespace {

// Both checks are needed: an unlocked machine may still sit under a switched-off object.
bool Active(const MachineCell& m) {
  return m.LockState() == MachineLockState::Active && m.gameObject()->activeInHierarchy();
}

// The nearest to `from` of the candidates that `pick` turns into a position; of equals, the first
// in scene order.
template <class T, class Pick>
std::optional<glm::vec3> Nearest(World& world, const glm::vec3& from, Pick pick) {
  std::optional<glm::vec3> best;
  const T* bestOne = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  world.ForEachOfClass<T>([&](T& candidate) {
    const std::optional<glm::vec3> at = pick(candidate);
    if (!at) return;
    const glm::vec3 d = *at - from;
    // Squared floor distance: height is ignored, and no root is needed because the values are only
    // compared.
    const float distance = d.x * d.x + d.z * d.z;
    // The world lists components in creation order, so equal distances are settled by SceneBefore;
    // otherwise the winner would depend on which was created first.
    if (distance < bestDistance || (distance == bestDistance && bestOne && SceneBefore(candidate, *bestOne))) {
      bestDistance = distance;
      best = at;
      bestOne = &candidate;
    }
  });
  return best;
}

// The active child pad of `machine` that holds a component of type T.
template <class T>
std::optional<glm::vec3> PadOf(const MachineCell& machine) {
  // Looks at direct children only and takes the first match; a pad nested deeper is not found, and
  // the machine then drops out as a candidate.
  for (const GameObject* child : machine.gameObject()->children())
    if (child->activeInHierarchy() && child->GetComponent<T>()) return child->transform().position();
  return std::nullopt;
}

std::optional<glm::vec3> MoneyGoal(World& world, const glm::vec3& from) {
  return Nearest<Reception>(world, from, [](Reception& r) -> std::optional<glm::vec3> {
    if (!Active(r) || r.PileCount() == 0) return std::nullopt;
    return PadOf<TriggerAreaMoney>(r);
  });
}

std::optional<glm::vec3> WasherGoal(World& world, const glm::vec3& from, CarryType carried) {
  return Nearest<DryMachine>(world, from, [carried](DryMachine& m) -> std::optional<glm::vec3> {
    // The load must match this washer's type exactly, and a full washer is passed over so that the
    // next nearest one with room can win.
    if (!Active(m) || m.GetIncomeType() != carried || m.CheckPutFull()) return std::nullopt;
    return PadOf<WashingArea>(m);
  });
}

std::optional<glm::vec3> CounterGoal(World& world, const glm::vec3& from, CarryType carried) {
  return Nearest<ReceptionCarryArea>(world, from, [carried](ReceptionCarryArea& a) -> std::optional<glm::vec3> {
    // Tests the drop pad itself; the lock state of the counter it belongs to is not consulted
    // here.
    if (a.Type != carried || !a.gameObject()->activeInHierarchy()) return std::nullopt;
    return a.transform().position();
  });
}

std::optional<glm::vec3> CollectGoal(World& world, const glm::vec3& from) {
  return Nearest<DryMachine>(world, from, [](DryMachine& m) -> std::optional<glm::vec3> {
    if (!Active(m) || !m.HaveOutcome()) return std::nullopt;
    return PadOf<ClothesArea>(m);
  });
}

std::optional<glm::vec3> PadGoal(World& world, float money) {
  std::optional<glm::vec3> best;
  const BuyArea* bestPad = nullptr;
  int cheapest = std::numeric_limits<int>::max();
  // Of pads that cost the same, the first in scene order.
  world.ForEachOfClass<BuyArea>([&](const BuyArea& pad) {
    const MachineCell* machine = pad.Machine();
    if (!machine || machine->LockState() == MachineLockState::Active) return;
    // The price less the whole part of currTickNum: a price of 100 with 30 counted leaves 70,
    // which a purse holding exactly 70 still meets.
    const int left = machine->Price - static_cast<int>(pad.currTickNum);
    // An equal price replaces the best pad only when this one comes earlier in the scene, so the
    // result does not hang on the order of the visit.
    if (left > money || left > cheapest || (left == cheapest && bestPad && !SceneBefore(pad, *bestPad))) return;
    cheapest = left;
    best = pad.transform().position();
    bestPad = &pad;
  });
  return best;
}

std::optional<glm::vec3> BasketGoal(World& world, const glm::vec3& from) {
  return Nearest<PickupArea>(world, from, [](PickupArea& a) -> std::optional<glm::vec3> {
    if (!a.gameObject()->activeInHierarchy()) return std::nullopt;
    return a.transform().position();
  });
}

}  // namespace

std::string_view GuidanceStepName(GuidanceStep step) {
  switch (step) {
    case GuidanceStep::Basket: return "Basket";
    case GuidanceStep::Washer: return "Washer";
    case GuidanceStep::Collect: return "Collect";
    case GuidanceStep::Counter: return "Counter";
    case GuidanceStep::Money: return "Money";
    case GuidanceStep::Pad: return "Pad";
    // With no default case, a compiler that checks switches can point out a newly added step; None
    // and values outside the enum end at the return below.
    case GuidanceStep::None: break;
  }
  return "None";
}

GuidanceGoal NextGoal(World& world) {
  GameObject* playerObject = world.FindWithTag("Player");
  PlayerController* player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
  if (!player) return {};
  const glm::vec3 from = playerObject->transform().position();
  const auto goal = [](GuidanceStep step, const std::optional<glm::vec3>& at) -> std::optional<GuidanceGoal> {
    if (!at) return std::nullopt;
    return GuidanceGoal{step, *at};
  };
  // The order of these calls is the priority. Money comes first even with full hands, and a load
  // that neither a washer nor a counter accepts falls through to the later steps instead of ending
  // the search.
  if (auto g = goal(GuidanceStep::Money, MoneyGoal(world, from))) return *g;
  if (player->CarryCount() > 0) {
    const CarryType carried = player->GetCarryType();
    if (auto g = goal(GuidanceStep::Washer, WasherGoal(world, from, carried))) return *g;
    if (auto g = goal(GuidanceStep::Counter, CounterGoal(world, from, carried))) return *g;
  }
  if (auto g = goal(GuidanceStep::Collect, CollectGoal(world, from))) return *g;
  if (auto g = goal(GuidanceStep::Pad, PadGoal(world, player->GetMoneyAmount()))) return *g;
  if (auto g = goal(GuidanceStep::Basket, BasketGoal(world, from))) return *g;
  return {};
}

}  // namespace suds
