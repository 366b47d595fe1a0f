/*
 * Builds the smallest porter that can be driven by hand and lets a test move time forward frame by
 * frame. The constructor makes the world current and writes the area 1 limits into the WorkerMgr
 * singleton before a porter exists; MakePorter then assembles the body, wires its parts, calls
 * Alive and ticks one frame. After that time passes only through Frames and Seconds. A test that
 * wants a real walk calls BuildFloor before StartWork.
 */
#pragma once
// A fresh world for porter tests: a temporary data folder, area 1 staffed with carry 4 and move
// speed 8 (a walk of 4 units a second), and porters and items made in code.
#include <gtest/gtest.h>

#include "common/SceneKit.h"
#include "common/TempDir.h"

#include <filesystem>
#include <string>

#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/GameSettings.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"
#include "staff/Porter.h"
#include "staff/PorterMgr.h"
#include "staff/WorkerMgr.h"

namespace suds::test {

class PorterScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  PorterScene() {
    world.MakeCurrent();
    folder = FreshTempDir("suds-porter");
    GameSettings::Instance().DataFolder = folder;
    WorkerMgr::Instance().PorterCarryAmountByArea[1] = 4;
    WorkerMgr::Instance().PorterMoveSpeedByArea[1] = 8.0f;
  }
  ~PorterScene() override {
    // Shut down before the folder goes, so whatever the world does on its way out still finds
    // DataFolder in place.
    world.Shutdown();
    std::filesystem::remove_all(folder);
  }

  void BuildFloor() {
    world.CreateObject("Floor")->AddComponent<NavFloor>()->size = {40, 0, 40};
    // ASSERT_EQ returns from the function it stands in, which is why this helper must return void.
    ASSERT_EQ(Navigation::Of(world).Build(world), NavStatus::Ok);
  }

  // A hired porter (or manager) of area 1 that has had its first frame.
  Porter* MakePorter(const std::string& name, WorkerType type = WorkerType::Porter, glm::vec3 at = {0, 0, 0},
                     bool withPathFinder = true, bool withRestArea = false) {
    GameObject* o = MakeBody(world, name, "", at, kPorterBody);
    if (withPathFinder) o->AddComponent<PathFinder>();
    GameObject* model = world.CreateObject("Model", o);
    Animator* animator = model->AddComponent<Animator>();
    Porter* p = type == WorkerType::Manager ? o->AddComponent<Manager>() : o->AddComponent<Porter>();
    // The parts are wired by hand and have to be in place before Alive and the first tick.
    p->_CothesRoot = world.CreateObject("Hands", o);
    p->_animator = animator;
    if (withRestArea) {
      GameObject* area = world.CreateObject("RestArea", o);
      Collider* volume = area->AddComponent<Collider>();
      volume->shape = ColliderShape::Sphere;
      volume->radius = 1.5f;
      volume->isTrigger = true;
      p->_restCheckArea = area->AddComponent<PorterRestCheckArea>();
    }
    UpgradeDataCell row;
    row.WorkerType = type;
    row.GroupId = 1;
    p->Alive(row);
    // This ticks the whole world, so porters made earlier also move on by one frame.
    Frames(1);
    return p;
  }
  CarryItem* MakeItem(CarryType type) {
    GameObject* o = world.CreateObject(std::string(EnumName(type)) + "#" + std::to_string(++_made));
    CarryItem* item = o->AddComponent<CarryItem>();
    item->Type = type;
    item->Thickness = 0.1f;
    return item;
  }
  void Give(Porter* p, CarryType type, int n = 1) {
    for (int i = 0; i < n; ++i) p->GetCarry(MakeItem(type));
  }
  // A body tagged as the player, standing at `at`.
  GameObject* MakePlayerBody(glm::vec3 at) { return MakeBody(world, "Player", "Player", at, kPorterBody); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame: 0.15 s is 9 frames even if the float division lands
  // just below 9, and 0.12 s is 7.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  static bool Anim(Porter* p, const char* flag) { return p->_animator->GetBool(flag); }

  // Declared before world, so it is constructed first and destroyed after it.
  LogCapture quiet;
  World world;
  std::filesystem::path folder;

 private:
  int _made = 0;
};

}  // namespace suds::test
