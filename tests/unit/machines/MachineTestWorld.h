#pragma once
// A fresh world per test with its save file in a temporary folder, and small builders for the
// machines the registry and machine tests need. No level is loaded.
#include <gtest/gtest.h>

#include "common/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "save/SaveSystem.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds::test {

// A machine whose answers a test sets directly.
class FakeMachine : public MachineCell {
  SUDS_COMPONENT(FakeMachine)
 public:
  using MachineCell::CheckPutFull;
  CarryType income = CarryType::Empty;
  CarryType outcome = CarryType::Empty;
  bool hasOutput = false;
  bool putFull = false;
  bool outFull = false;
  int unlockCalls = 0;

  bool CheckOutCount() override { return hasOutput; }
  CarryType GetOutcomeType() override { return outcome; }
  CarryType GetIncomeType() override { return income; }
  bool CheckPutFull() override { return putFull; }
  bool CheckOutFull() override { return outFull; }
  void Unlock() override {
    ++unlockCalls;
    MachineCell::Unlock();
  }
};

class MachineWorld : public ::testing::Test {
 protected:
  MachineWorld() {
    world.MakeCurrent();
    folder = test::FreshTempDir("suds-machines");
    GameSettings::Instance().DataFolder = folder;
  }
  ~MachineWorld() override {
    world.Shutdown();
    std::filesystem::remove_all(folder);
  }

  // A placed machine with an animator, registered in the order of the calls.
  template <class T = FakeMachine>
  T* AddMachine(int32_t id, std::vector<int32_t> unlock = {}, int32_t price = 100,
                MachineType type = MachineType::Drymachine, int32_t group = 1) {
    GameObject* o = world.CreateObject("Machine" + std::to_string(id));
    o->AddComponent<Animator>();
    T* m = o->AddComponent<T>();
    m->Id = id;
    m->UnlockId = std::move(unlock);
    m->Price = price;
    m->Type = type;
    m->GroupId = group;
    cells.emplace_back(id, m);
    return m;
  }

  void Init() { MachineMgr::Instance().InitData(cells); }
  MachineMgr& mgr() { return MachineMgr::Instance(); }

  std::vector<int32_t> ActiveIds() const {
    const auto& list = SaveData().ActiveMachineIds;
    return {list.begin(), list.end()};
  }
  static int Fired(MachineCell* m, const char* trigger) {
    return m->gameObject()->GetComponent<Animator>()->FiredCount(trigger);
  }
  static bool BoolOf(MachineCell* m, const char* name) {
    return m->gameObject()->GetComponent<Animator>()->GetBool(name);
  }

  LogCapture quiet;  // start-up without a level logs a lot; tests that read logs capture their own
  World world;
  std::filesystem::path folder;
  MachineCellMap cells;
};

}  // namespace suds::test
