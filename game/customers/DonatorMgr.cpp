#include "customers/DonatorMgr.h"

#include <string>

#include "shop/GameMgr.h"
#include "core/TemplateSource.h"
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

Donator* DonatorMgr::CreateDonator(int carryCount) {
  World& world = World::Current();
  const char* path = kTemplatePaths[static_cast<size_t>(world.random().Range(0, static_cast<int>(kTemplatePaths.size())))];
  GameMgr* mgr = GameMgr::Current();
  GameObject* start = mgr ? mgr->_CustomerStartRoot.Get() : nullptr;
  if (!start) {
    Log::Error("DonatorMgr: no customer start point; no donor comes");
    return nullptr;
  }
  TemplateFactory make = TemplateSource::Instance().Load(path);
  GameObject* obj = make ? make(world) : nullptr;
  Donator* donor = obj ? obj->GetComponentInChildren<Donator>(true) : nullptr;
  if (!donor) {
    Log::Error("DonatorMgr: template \"%s\" gives no Donator; no donor comes", path);
    if (obj) world.Destroy(obj);
    return nullptr;
  }
  obj->SetParent(start, false);
  obj->transform().localPosition = glm::vec3(0.0f);
  donor->Init(carryCount);
  return donor;
}

}  // namespace suds
