// The autoplay player on the shipped level: steering by the pointer alone it runs the whole loop
// (basket, washer, counter, money pile, buy pad, upgrade desk), never spends below zero, repairs
// what breaks, writes what it bought into its summary, and a seeded run plays the same game twice.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Autoplay.h"
#include "ShopFixture.h"
#include "machines/DryMachine.h"
#include "machines/MachineMgr.h"
#include "save/SaveSystem.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

class AutoplayRun : public ShopFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartGame()); }
};

TEST_F(AutoplayRun, ThreeMinutesBuyAMachineServeCustomersAndMoneyNeverGoesNegative) {
  Autoplay bot(game());
  int lowest = SaveData().Money;
  for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
    bot.Step();
    lowest = std::min(lowest, SaveData().Money);
  }
  const AutoplaySummary s = bot.Summary();
  EXPECT_GE(lowest, 0);
  EXPECT_GE(s.machinesBought, 1);
  EXPECT_GT(s.customersServed, 0);
  ASSERT_TRUE(s.firstPurchaseSeconds.has_value());
  EXPECT_GT(*s.firstPurchaseSeconds, 0.0);
  EXPECT_DOUBLE_EQ(s.seconds, 180.0);

  // The summary says the same, with every purchase in order and what it cost.
  const nlohmann::json j = nlohmann::json::parse(bot.SummaryJson());
  EXPECT_EQ(j["machines_bought"], s.machinesBought);
  EXPECT_EQ(j["money"], SaveData().Money);
  EXPECT_EQ(j["machines_total"], static_cast<int>(MachineMgr::Instance().MachineCount()));
  EXPECT_EQ(j["area_open_seconds"]["1"], 0.0);
  const nlohmann::json& events = j["events"];
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["seconds"], j["first_purchase_seconds"]);
  int machines = 0, upgrades = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(events[i]["seconds"], events[i - 1]["seconds"]);
    }
    EXPECT_GT(events[i]["price"], 0) << events[i];
    machines += events[i]["kind"] == "machine";
    upgrades += events[i]["kind"] == "upgrade" || events[i]["kind"] == "hire";
  }
  EXPECT_EQ(machines, s.machinesBought);
  EXPECT_EQ(upgrades, SaveData().ActiveUpgradeIds.Count()) << "upgrades are bought at the desk, through the panel";
  EXPECT_GE(upgrades, 1);
}

// A player that takes over a saved game counts the shop whole: what was bought before is bought,
// not missing from the totals, and it is no purchase of this run.
TEST_F(AutoplayRun, ASavedGameKeepsItsTotals) {
  AutoplaySummary first;
  {
    Autoplay bot(game());
    bot.RunSeconds(180);
    first = bot.Summary();
  }
  ASSERT_GE(first.upgradesBought, 1);
  ASSERT_NO_FATAL_FAILURE(Restart());
  Autoplay again(game());
  again.Step();
  const AutoplaySummary s = again.Summary();
  EXPECT_EQ(s.totalUpgrades, first.totalUpgrades);
  EXPECT_EQ(s.totalMachines, first.totalMachines);
  EXPECT_EQ(s.upgradesBought, first.upgradesBought);
  EXPECT_EQ(s.activeMachines, first.activeMachines);
  EXPECT_TRUE(s.events.empty());
  EXPECT_FALSE(s.firstPurchaseSeconds.has_value());
  EXPECT_EQ(s.areaOpenSeconds.at(1), 0.0);
}

// Every washer that breaks is standing again soon: the player walks to its repair spot and waits
// there, though nothing else in the shop asks for it.
TEST_F(AutoplayRun, BrokenWashersAreRepairedSoon) {
  GameMgr::Config().MachineBrokeRate = 1;  // every roll sets the flag: a breakdown after each cool-down
  MachineMgr::Instance().StartBreakdownRoll();
  Autoplay bot(game());
  std::map<int32_t, int> brokenFrames;  // washer -> frames it has been broken in a row
  int breakdowns = 0, longest = 0;
  for (int frame = 0; frame < 8 * 60 * 60; ++frame) {
    bot.Step();
    for (const Ref<MachineCell>& ref : GameMgr::Current()->MachineList()) {
      auto* washer = dynamic_cast<DryMachine*>(ref.Get());
      if (!washer) continue;
      int& broken = brokenFrames[washer->Id];
      if (washer->State != MachineState::Malfunction) {
        broken = 0;
        continue;
      }
      breakdowns += broken == 0;
      longest = std::max(longest, ++broken);
    }
  }
  EXPECT_GE(breakdowns, 2);
  EXPECT_LT(longest, 30 * 60) << "a washer stood broken for " << longest / 60 << " s";
  for (const auto& [id, frames] : brokenFrames) EXPECT_LT(frames, 30 * 60) << "washer " << id << " is still broken";
}

TEST_F(AutoplayRun, TheSameSeedPlaysTheSameGame) {
  Autoplay first(game());
  first.RunSeconds(60);
  const std::string once = first.SummaryJson();
  const glm::vec3 there = PlayerPos();

  game().Shutdown();  // closing writes the save; clear it after, for a new game again
  std::filesystem::remove_all(_dataDir);
  std::filesystem::create_directories(_dataDir);
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Autoplay second(game());
  second.RunSeconds(60);
  EXPECT_EQ(second.SummaryJson(), once);
  EXPECT_EQ(PlayerPos(), there);
}

}  // namespace
}  // namespace suds
