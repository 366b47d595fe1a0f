#include "customers/DonatorMgr.h"

#include <string>

#include "shop/GameMgr.h"
#include "core/ObjectPools.h"
#include "customers/Donator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

bool DonatorMgr::TryCreateNewDonator() {
  World& world = World::Current();
  const ConfigData& config = GameMgr::Config();
  if (!(world.random().Value() < config.DonatorRate)) return false;
  if (config.DonateClothesNums.empty()) {
    Log::Error("DonatorMgr: DonateClothesNums is empty; no donor comes");
    return false;
  }
  const int count = config.DonateClothesNums[static_cast<size_t>(
      world.random().Range(0, static_cast<int>(config.DonateClothesNums.size())))];
  return CreateDonator(count) != nullptr;
}

namespace {
// As strings once, so a lookup by path makes none.
const std::array<std::string, DonatorMgr::kTemplatePaths.size()>& Paths() {
  static const std::array<std::string, DonatorMgr::kTemplatePaths.size()> paths = {
      DonatorMgr::kTemplatePaths[0], DonatorMgr::kTemplatePaths[1], DonatorMgr::kTemplatePaths[2],
      DonatorMgr::kTemplatePaths[3]};
  return paths;
}
}  // namespace

void DonatorMgr::WarmCopies() {
  for (const std::string& path : Paths()) TemplateCopies::Instance().Warm(path, 1);
}

Donator* DonatorMgr::CreateDonator(int carryCount) {
  World& world = World::Current();
  const auto& paths = Paths();
  const std::string& path = paths[static_cast<size_t>(world.random().Range(0, static_cast<int>(paths.size())))];
  GameMgr* mgr = GameMgr::Current();
  GameObject* start = mgr ? mgr->_CustomerStartRoot.Get() : nullptr;
  if (!start) {
    Log::Error("DonatorMgr: no customer start point; no donor comes");
    return nullptr;
  }
  // A donor that has gone home comes back as a new one instead of being built again.
  GameObject* home = nullptr;
  GameObject* obj = TemplateCopies::Instance().Make(path, start, home);
  Donator* donor = obj ? obj->GetComponentInChildren<Donator>(true) : nullptr;
  if (!donor) {
    Log::Error("DonatorMgr: template \"%s\" gives no Donator; no donor comes", path.c_str());
    if (obj) world.Destroy(obj);
    return nullptr;
  }
  if (donor->gameObject() == obj) donor->SetHome(home);  // a donor on a child would leave its copy behind
  obj->transform().localPosition = glm::vec3(0.0f);
  donor->Init(carryCount);
  return donor;
}

}  // namespace suds
