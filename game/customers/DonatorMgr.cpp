/*
 * Decides by chance whether a donor comes, picks its load and template at random, and places it at
 * the start point. TryCreateNewDonator makes the draw and the load, then CreateDonator does the
 * rest and may also be called directly with a count.
 */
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
  // The draw must be below the rate: with a rate of 0.25, a draw of 0.1 goes on and 0.25 does not.
  if (!(world.random().Value() < config.DonatorRate)) return false;
  if (config.DonateClothesNums.empty()) {
    Log::Error("DonatorMgr: DonateClothesNums is empty; no donor comes");
    return false;
  }
  const int count = config.DonateClothesNums[static_cast<size_t>(
      world.random().Range(0, static_cast<int>(config.DonateClothesNums.size())))];
  return CreateDonator(count) != nullptr;
}

Donator* DonatorMgr::CreateDonator(int carryCount) {
  World& world = World::Current();
  // Built on the first call and kept. The entries are written out by hand, so another template
  // path needs another entry here, or its string stays empty.
  static const std::array<std::string, kTemplatePaths.size()> paths = {kTemplatePaths[0], kTemplatePaths[1],
                                                                       kTemplatePaths[2], kTemplatePaths[3]};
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
  // Must come before Init, whose path request starts from the donor's current position.
  obj->transform().localPosition = glm::vec3(0.0f);
  donor->Init(carryCount);
  return donor;
}

}  // namespace suds
