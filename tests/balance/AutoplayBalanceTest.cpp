// The shipped shop played whole by the autoplay player: two seeds through 120 game minutes each,
// checked against the shop's balance targets (first purchase, early pace, area openings, all
// bought, money never below zero, no customer left waiting for a kind nothing active makes).
// A suite of its own (label "balance"): minutes of play each, too long for the sanitizer pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Autoplay.h"
#include "common/TempDir.h"
#include "shop/Game.h"

namespace suds {
namespace {

constexpr double kMinute = 60;

struct Target {
  int area;
  double byMinute;
};
constexpr Target kAreaTargets[] = {{2, 20}, {3, 40}, {4, 60}};

// The longest wait between two purchases (from the start) within the first `span` seconds.
double LongestEarlyGap(const AutoplaySummary& s, double span) {
  double last = 0, longest = 0;
  for (const AutoplayEvent& e : s.events) {
    longest = std::max(longest, std::min(e.seconds, span) - last);
    if (e.seconds > span) return longest;
    last = e.seconds;
  }
  return std::max(longest, std::min(s.seconds, span) - last);
}

class AutoplayBalance : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
  std::filesystem::path _dataDir = test::FreshTempDir("suds-balance");
};

TEST_P(AutoplayBalance, TwoHoursMeetEveryTarget) {
  GameOptions options;
  options.dataDir = _dataDir;
  options.seed = static_cast<uint64_t>(GetParam());
  Game game(options);
  ASSERT_TRUE(game.Start()) << game.report().Text();
  Autoplay bot(game);
  bot.RunSeconds(120 * kMinute);
  const AutoplaySummary s = bot.Summary();
  const std::string json = bot.SummaryJson();

  ASSERT_TRUE(s.firstPurchaseSeconds.has_value()) << json;
  EXPECT_LE(*s.firstPurchaseSeconds, 60.0);
  EXPECT_LE(LongestEarlyGap(s, 30 * kMinute), 5 * kMinute) << json;
  for (const Target& t : kAreaTargets) {
    auto it = s.areaOpenSeconds.find(t.area);
    ASSERT_NE(it, s.areaOpenSeconds.end()) << "area " << t.area << " never opened: " << json;
    EXPECT_LE(it->second, t.byMinute * kMinute) << "area " << t.area;
  }
  EXPECT_EQ(s.activeMachines, s.totalMachines) << json;
  EXPECT_EQ(s.upgradesBought, s.totalUpgrades) << json;
  EXPECT_TRUE(s.allBoughtSeconds.has_value()) << json;
  EXPECT_GE(s.lowestMoney, 0);
  EXPECT_TRUE(s.strandedKinds.empty()) << json;
  game.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayBalance, ::testing::Values(1, 2));

}  // namespace
}  // namespace suds
