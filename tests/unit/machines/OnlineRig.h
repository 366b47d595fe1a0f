#pragma once
// A small scene for the online-machine and donation tests: a game manager with clean-clothes and
// money templates, a player far from everything, the money display, and one machine of the
// online family (id 120) with its money root and a trigger volume on its own object. The UTC
// clock is frozen; tests set the save record before Place().
#include <filesystem>

#include "common/SceneKit.h"
#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/Money.h"
#include "core/TemplateSource.h"
#include "data/DataCells.h"
#include "machines/OnlineMachine.h"
#include "platform/CharacterMover.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "unit/machines/MachineTestWorld.h"

namespace suds::test {

// Reaches the placed references a level would set.
template <class Base>
class Wired : public Base {
 public:
  void Wire(GameObject* moneyRoot, Text* tag) {
    this->_moneyRoot = moneyRoot;
    this->_ProfitTag = tag;
  }
};

class OnlineRig : public MachineWorld {
 protected:
  static constexpr int64_t kNow = 1'700'000'000;
  static constexpr int32_t kBoxId = 120;
  static constexpr glm::vec3 kAway{0, 0, 40};

  OnlineRig() {
    world.clock().Freeze(kNow);
    TemplateSource& t = TemplateSource::Instance();
    t.Register("Prefab/CarryItem/Clothes", [](World& w) {
      GameObject* o = w.CreateObject("Clothes");
      CarryItem* item = o->AddComponent<Clothes>();
      item->Type = CarryType::CleanClothes;
      item->Thickness = 0.1f;
      return o;
    });
    t.Register("Prefab/Money", [](World& w) {
      GameObject* o = w.CreateObject("Money");
      o->AddComponent<Money>();
      return o;
    });
    GameMgr& mgr = GameMgr::Instance();
    GameMgr::Config().OnlineMachineProfit = 10;
    credit = world.CreateObject("CreditRoot");
    credit->transform().localPosition = {0, 5, -10};
    mgr.CanvasCreditRoot = credit;
    player = AddPlayer();
    mgr.Player = player;
  }

  PlayerController* AddPlayer() { return MakeWalkingPlayer(world, kAway); }

  // The machine at the origin, its volume a 3-unit box around its money root.
  template <class T = OnlineMachine>
  Wired<T>* AddBox(int32_t maxput) {
    GameObject* o = world.CreateObject("Box");
    o->AddComponent<Animator>();
    Collider* volume = o->AddComponent<Collider>();
    volume->isTrigger = true;
    volume->size = glm::vec3(3.0f);
    volume->center = {0, 1, 0};
    GameObject* root = world.CreateObject("MoneyRoot", o);
    root->transform().localPosition = {0, 1, 0};
    GameObject* label = world.CreateObject("Profit", o);
    auto* box = o->AddComponent<Wired<T>>();
    box->Wire(root, label->AddComponent<Text>());
    MachineDataCell row;
    row.Type = MachineType::OnlineMachine;
    row.Maxput = maxput;
    row.Price = 100;
    box->LoadData(row);
    box->Id = kBoxId;
    cells.emplace_back(kBoxId, box);
    return box;
  }
  // Start-up of the registry: the box gets its lock state (active when the save says so).
  void Place(bool active) {
    if (active) SaveData().ActiveMachineIds.Add(kBoxId);
    Init();
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  std::filesystem::path SaveFile() const { return folder / GameSaveDataStore::kFileName; }
  static int Purse() { return SaveData().Money; }

  GameObject* credit = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace suds::test
