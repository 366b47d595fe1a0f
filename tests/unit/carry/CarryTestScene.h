#pragma once
// A small world for carrier tests: a temporary data folder, a carrier with a hand anchor, and items
// made in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "carry/Role.h"
#include "core/CarryItem.h"
#include "core/GameSettings.h"
#include "platform/World.h"

namespace suds::testing {

class CarryTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    dataDir = std::filesystem::temp_directory_path() /
              ("suds-carry-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dataDir);
    GameSettings::Instance().DataFolder = dataDir;
  }
  void TearDown() override {
    world.Shutdown();
    std::filesystem::remove_all(dataDir);
  }

  template <class R>
  R* MakeCarrier(const std::string& name) {
    GameObject* body = world.CreateObject(name);
    GameObject* hands = world.CreateObject("Hands", body);
    R* role = body->AddComponent<R>();
    role->_CothesRoot = hands;
    world.Tick(1.0f / 60);  // the first frame makes the empty pile
    return role;
  }
  CarryItem* MakeItem(CarryType type, float thickness = 0.1f) {
    GameObject* o = world.CreateObject(std::string(EnumName(type)) + "#" + std::to_string(++_made));
    CarryItem* item = o->AddComponent<CarryItem>();
    item->Type = type;
    item->Thickness = thickness;
    return item;
  }
  // Hands `role` new items of these kinds, bottom first.
  std::vector<CarryItem*> Give(Role* role, std::vector<CarryType> kinds) {
    std::vector<CarryItem*> items;
    for (CarryType k : kinds) {
      items.push_back(MakeItem(k));
      role->GetCarry(items.back());
    }
    return items;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60);
  }

  World world;
  std::filesystem::path dataDir;

 private:
  int _made = 0;
};

}  // namespace suds::testing
