// The shipped shop's side attractions as placed: every washer with its hidden repair spot linked
// both ways, and the donation box (machine 120) that lays out its offline earnings at a start and
// draws donors through the hall.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/TempDir.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveSystem.h"
#include "customers/Donator.h"
#include "machines/DonateMachine.h"
#include "machines/DryMachine.h"
#include "machines/MachineMgr.h"
#include "machines/MalfunctionCell.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds::test {
namespace {

constexpr int32_t kBox = 120;

class ShippedSideAttractions : public ::testing::Test {
 protected:
  ShippedSideAttractions() : dir(FreshTempDir("suds-breakdown-shop")) {}
  ~ShippedSideAttractions() override {
    game.reset();
    std::filesystem::remove_all(dir);
  }
  // A save with the first washers bought and, when asked, the donation box, left `away` seconds ago.
  void WriteSave(bool boxActive, int64_t away) {
    GameSaveDataStore store(dir, 0);
    for (int32_t id : {101, 102, 103, 106, 104, 105}) store.saveData.ActiveMachineIds.Add(id);
    if (boxActive) store.saveData.ActiveMachineIds.Add(kBox);
    store.saveData.OnlineMahcineTimeStamp = now - away;
    ASSERT_TRUE(store.WriteGameSaveData());
  }
  void StartGame() {
    GameOptions options;
    options.dataDir = dir;
    game = std::make_unique<Game>(options);
    // A frozen clock: a slow start-up (sanitizers, a loaded machine) must not earn another minute.
    game->world().clock().Freeze(now);
    ASSERT_TRUE(game->Start()) << game->report().Text();
    game->Tick();
  }
  World& world() { return game->world(); }

  LogCapture quiet;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  std::filesystem::path dir;
  std::unique_ptr<Game> game;
};

TEST_F(ShippedSideAttractions, EveryWasherHasAHiddenRepairSpotLinkedToIt) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  for (const char* path : {"Shop/Machines/Washer1", "Shop/Machines/Washer2", "Shop/Machines/Washer3"}) {
    SCOPED_TRACE(path);
    GameObject* obj = world().FindPath(path);
    ASSERT_NE(obj, nullptr);
    DryMachine* washer = obj->GetComponent<DryMachine>();
    ASSERT_NE(washer, nullptr);
    MalfunctionCell* spot = washer->malfunctionCell.Get();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->Machine.Get(), washer);
    EXPECT_FALSE(spot->gameObject()->activeSelf());
    EXPECT_NE(spot->Progress.Get(), nullptr);
    EXPECT_NE(spot->Canvas.Get(), nullptr);
  }
  // The third washer starts the breakdowns.
  EXPECT_EQ(GameMgr::Config().MachineBrokeTrigger, 105);
  EXPECT_FALSE(MachineMgr::Instance().BreakdownRollRunning());
}

TEST_F(ShippedSideAttractions, TheDonationBoxPaysItsOfflineEarningsAndDrawsDonorsThroughTheHall) {
  ASSERT_NO_FATAL_FAILURE(WriteSave(true, 10 * 60));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  auto* box = dynamic_cast<DonateMachine*>(MachineMgr::Instance().GetMachine(kBox));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Type, MachineType::OnlineMachine);
  EXPECT_EQ(box->LockState(), MachineLockState::Active);
  EXPECT_TRUE(MachineMgr::Instance().BreakdownRollRunning());
  const int credit = SaveData().DonationCredit;
  EXPECT_EQ(credit, static_cast<int>(GameMgr::Config().OnlineMachineProfit * 10));
  EXPECT_EQ(box->PileCount(), credit);

  GameMgr::Config().DonatorRate = 1.0f;
  game->RunSeconds(61.0f);
  std::vector<Donator*> donors;
  world().FindObjectsOfType(donors);
  ASSERT_EQ(donors.size(), 1u);
  // The donor crosses the hall, gives its clothes and the pile grows by their value.
  for (int i = 0; i < 20 * 60 && SaveData().DonationCredit == credit; ++i) game->Tick();
  EXPECT_GT(SaveData().DonationCredit, credit);
  EXPECT_EQ((SaveData().DonationCredit - credit) % GameMgr::Config().DonateClothesPrice, 0);
}

}  // namespace
}  // namespace suds::test
