// The shipped game started on saves that decode but hold what no play produces: a donation
// credit of any size, negative or far-future values, machine ids repeated or unknown by the
// thousand. The game mends them with one log line each and runs on in bounded time.
#include <ctime>

#include "ShopFixture.h"
#include "customers/MoneyPile.h"
#include "machines/DonateMachine.h"
#include "machines/MachineMgr.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveSystem.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {
namespace {

class HostileSaveShop : public ShopFixture {
 protected:
  void WriteSave(const std::function<void(GameSaveData&)>& fill) {
    GameSaveDataStore store(_dataDir, 0);
    fill(store.saveData);
    ASSERT_TRUE(store.WriteGameSaveData());
  }
  DonateMachine* Box() {
    std::vector<DonateMachine*> boxes;
    world().FindObjectsOfType(boxes, true);
    return boxes.empty() ? nullptr : boxes.front();
  }
  int ActiveMachines() {
    int active = 0;
    for (int32_t id : SaveData().ActiveMachineIds)
      if (MachineMgr::Instance().GetMachine(id)) ++active;
    return active;
  }
};

// The box and every machine before it are active, the stamp a minute back.
void ShopWithTheBox(GameSaveData& d) {
  for (int id : {101, 102, 103, 106, 104, 105, 120}) d.ActiveMachineIds.Add(id);
  d.Money = 5;
  d.OnlineMahcineTimeStamp = 1;  // replaced below by the test's clock
}

TEST_F(HostileSaveShop, AHugeDonationCreditLaysABoundedPileAndPaysTheRest) {
  const int64_t now = std::time(nullptr);
  for (int32_t credit : {131282, INT32_MAX}) {
    if (credit == INT32_MAX) {
      game().Shutdown();
      std::filesystem::remove_all(_dataDir);
      std::filesystem::create_directories(_dataDir);
    }
    WriteSave([&](GameSaveData& d) {
      ShopWithTheBox(d);
      d.OnlineMahcineTimeStamp = now;
      d.DonationCredit = credit;
    });
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Idle(5.0f);
    DonateMachine* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_LE(box->PileCount(), MoneyPile::kMaxPerPayment) << credit;
    // Every credit is either on the pile or in the purse.
    const int64_t onPile = SaveData().DonationCredit;
    EXPECT_EQ(onPile, box->PileCount()) << credit;
    EXPECT_EQ(SaveData().Money, std::min<int64_t>(INT32_MAX, 5 + int64_t{credit} - onPile)) << credit;
  }
}

TEST_F(HostileSaveShop, ImpossibleValuesAreMendedWithOneLineAndTheGameRuns) {
  WriteSave([](GameSaveData& d) {
    ShopWithTheBox(d);
    d.Money = -5;
    d.DonationCredit = INT32_MIN;
    d.OnlineMahcineTimeStamp = INT64_MAX;
  });
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(log.Count("impossible values in the save were mended"), 1) << log.Text();
  Idle(5.0f);
  EXPECT_GE(SaveData().Money, 0);
  EXPECT_GE(SaveData().DonationCredit, 0);
  EXPECT_LE(SaveData().OnlineMahcineTimeStamp, world().clock().NowUtcSeconds());
}

TEST_F(HostileSaveShop, RepeatedIdsCountOnceAndUnknownIdsAreLoggedOnce) {
  WriteSave([](GameSaveData& d) {
    for (int round = 0; round < 2; ++round)
      for (int id : {101, 102, 103, 106, 104, 105, 120}) d.ActiveMachineIds.Add(id);
    for (int i = 0; i < 15000; ++i) d.ActiveMachineIds.Add(101);
    for (int i = 0; i < 15000; ++i) d.ActiveMachineIds.Add(500000 + i);  // no level places these
  });
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Idle(2.0f);
  EXPECT_EQ(ActiveMachines(), 7);
  EXPECT_EQ(SaveData().ActiveMachineIds.Count(), 7 + 15000) << "unknown ids are kept";
  EXPECT_EQ(log.Count("this level does not place"), 1) << log.Text().substr(0, 2000);
  EXPECT_EQ(log.Count("repeated ids dropped"), 1) << log.Text().substr(0, 2000);
}

}  // namespace
}  // namespace suds
