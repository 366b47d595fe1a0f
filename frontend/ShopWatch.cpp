#include "frontend/ShopWatch.h"

#include "carry/PlayerController.h"
#include "machines/Expansion.h"
#include "machines/MachineCell.h"
#include "platform/World.h"
#include "presentation/CameraFollow.h"
#include "presentation/SceneOrder.h"
#include "save/SaveSystem.h"

namespace suds {

const std::vector<ShopEvent>& ShopWatch::Look(World& world) {
  _events.clear();
  LookAtPurse(world);
  LookAtUpgrades(world);
  LookAtMachines(world);
  LookAtShows(world);
  return _events;
}

void ShopWatch::LookAtPurse(World& world) {
  GameObject* playerObject = world.FindWithTag("Player");
  PlayerController* player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
  if (!player) return;
  const double money = player->GetMoneyAmount();
  if (_money >= 0 && money > _money) {
    const glm::vec3 head = playerObject->transform().position() + glm::vec3(0, 2.3f, 0);
    _events.push_back({ShopEvent::Kind::MoneyIn, head, static_cast<int>(money - _money), nullptr});
  }
  _money = money;
}

void ShopWatch::LookAtUpgrades(World& world) {
  // The world's own record, read only once it is loaded (a bare world has none to read).
  SaveSystem& save = world.Singleton<SaveSystem>();
  if (!save.loaded()) return;
  const int bought = save.Data().ActiveUpgradeIds.Count();
  if (_upgrades >= 0 && bought > _upgrades) _events.push_back({ShopEvent::Kind::Purchase, {}, 0, nullptr});
  _upgrades = bought;
}

void ShopWatch::LookAtMachines(World& world) {
  std::vector<const MachineCell*> opened;
  size_t machines = 0;
  world.ForEachDerived<MachineCell>(
      [&](const MachineCell& m) {
        ++machines;
        const bool active = m.LockState() == MachineLockState::Active;
        auto [it, fresh] = _active.try_emplace(&m, active);
        if (!fresh && active && !it->second && _machinesSeen) opened.push_back(&m);
        it->second = active;
      },
      true);
  SortInSceneOrder(opened);  // machines opened together are told in scene order
  for (const MachineCell* m : opened) {
    const bool area = dynamic_cast<const Expansion*>(m) != nullptr;
    // An expansion stands at the shop's origin; its area is where its camera target is.
    const GameObject* target = m->Cameratarget.Get();
    const glm::vec3 at = area && target ? target->transform().position() : m->transform().position();
    const ShopEvent e{area ? ShopEvent::Kind::AreaOpened : ShopEvent::Kind::MachineOpened,
                      at + glm::vec3(0, 0.8f, 0), 0, m->gameObject()};
    if (area) _areas.push_back({e, m->gameObject(), world.time().time, false});
    else _events.push_back(e);
  }
  _machinesSeen = true;
  if (_active.size() > machines * 2 + 16) _active.clear();  // destroyed machines' entries
}

void ShopWatch::LookAtShows(World& world) {
  if (_areas.empty()) return;
  const CameraFollow* camera = nullptr;  // the first active one in the scene
  world.ForEachOfClass<CameraFollow>([&camera](const CameraFollow& c) {
    if (!camera || SceneBefore(c, *camera)) camera = &c;
  });
  const bool flying = camera && camera->IsFlying();
  const double now = world.time().time;
  std::erase_if(_areas, [&](PendingArea& a) {
    a.sawFlight |= flying;
    const bool shown = (a.sawFlight && !flying) || now - a.since >= kAreaShowTimeout;
    if (!shown) return false;
    a.event.object = a.expansion.Get();  // null if it went meanwhile: then nothing of it pops
    _events.push_back(a.event);
    return true;
  });
}

}  // namespace suds
