// Porters in the shipped shop: a saved hire brings the area's first porter to life at start-up,
// and on its own it feeds the washer from the basket and brings clean clothes to the counter.
#include "ShopFixture.h"
#include "save/GameSaveDataStore.h"
#include "customers/Reception.h"
#include "machines/MachineCell.h"
#include "platform/GameObject.h"
#include "staff/Porter.h"
#include "staff/WorkerMgr.h"

namespace suds {
namespace {

class PorterShop : public ShopFixture {
 protected:
  void WriteSave(std::initializer_list<int> machines, std::initializer_list<int> upgrades) {
    GameSaveDataStore store(_dataDir, 0);
    for (int id : machines) store.saveData.ActiveMachineIds.Add(id);
    for (int id : upgrades) store.saveData.ActiveUpgradeIds.Add(id);
    ASSERT_TRUE(store.WriteGameSaveData());
  }
};

TEST_F(PorterShop, UnhiredStaffStaysOutOfTheShop) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  for (const char* path : {"Shop/Porters/PorterA1", "Shop/Porters/PorterA2", "Shop/Porters/ManagerA"})
    EXPECT_FALSE(Object(path)->activeSelf()) << path;
  EXPECT_TRUE(WorkerMgr::Instance().ActivePorterList.empty());
}

TEST_F(PorterShop, AHiredPorterRunsTheFirstLoopAlone) {
  ASSERT_NO_FATAL_FAILURE(WriteSave({101, 102, 103, 106}, {211, 214}));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Porter* porter = Object("Shop/Porters/PorterA1")->GetComponent<Porter>();
  ASSERT_NE(porter, nullptr);
  EXPECT_TRUE(porter->gameObject()->activeSelf());
  ASSERT_EQ(WorkerMgr::Instance().ActivePorterList.size(), 1u);
  EXPECT_EQ(porter->GetCarryMax(), 6);  // the hire's 4, then the saved upgrade's 2
  EXPECT_FALSE(Object("Shop/Porters/PorterA2")->activeSelf());

  auto* washer = Object("Shop/Machines/Washer1")->GetComponent<MachineCell>();
  auto* reception = Object("Shop/Machines/ReceptionA")->GetComponent<Reception>();
  ASSERT_NE(washer, nullptr);
  ASSERT_NE(reception, nullptr);
  int mostCarried = 0;
  bool washed = false, delivered = false;
  Idle(60.0f, [&] {
    mostCarried = std::max(mostCarried, porter->CarryCount());
    washed |= washer->State == MachineState::Working;
    delivered |= reception->GetItemCount(CarryType::CleanClothes) > 0;
  });
  EXPECT_GT(mostCarried, 0);
  EXPECT_TRUE(washed) << "the porter loaded the washer";
  EXPECT_TRUE(delivered) << "clean clothes reached the counter";
}

}  // namespace
}  // namespace suds
