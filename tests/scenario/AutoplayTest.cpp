// The autoplay player on the shipped level: steering by the pointer alone it runs the whole loop
// (basket, washer, counter, money pile, buy pad), never spends below zero, and a seeded run plays
// the same game twice.
#include <algorithm>
#include <filesystem>
#include <string>

#include "Autoplay.h"
#include "ShopFixture.h"
#include "save/SaveSystem.h"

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
  const std::string json = bot.SummaryJson();
  EXPECT_NE(json.find("\"machines_bought\":" + std::to_string(s.machinesBought)), std::string::npos) << json;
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
