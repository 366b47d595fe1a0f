// The player's settings between runs: what was written reads back, a damaged or hostile file
// leaves each setting it cannot vouch for at its default (never a volume outside 0..1), what the
// platform offers is the run's own; and the window's answers to play: a buzz per purchase,
// opening and collection (money buzzes spaced out, none with vibration off) and the fanfare of a
// new area, whose clip the shipped content has.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ShippedGame.h"
#include "common/TempDir.h"
#include "frontend/SettingsFile.h"
#include "frontend/ShopAnswers.h"
#include "platform/AudioDevice.h"
#include "platform/World.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { _dir = test::FreshTempDir("suds-settings"); }
  void TearDown() override { fs::remove_all(_dir); }
  void Put(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
  fs::path File() const { return _dir / kSettingsFileName; }
  fs::path _dir;
};

TEST_F(SettingsFileTest, WrittenSettingsReadBackAndThePlatformsOffersStayTheRuns) {
  PlayerSettings chosen;
  chosen.sound = false;
  chosen.music = true;
  chosen.vibration = false;
  chosen.volume = 0.35f;
  chosen.canVibrate = true;
  ASSERT_TRUE(WritePlayerSettings(File(), chosen));

  PlayerSettings defaults;
  defaults.canVibrate = false;  // another platform reads the same file
  const PlayerSettings read = ReadPlayerSettings(File(), defaults);
  EXPECT_FALSE(KeptSettingsDiffer(read, chosen));
  EXPECT_FALSE(read.canVibrate);
  EXPECT_FALSE(fs::exists(_dir / (std::string(kSettingsFileName) + ".tmp")));
}

TEST_F(SettingsFileTest, ADamagedFileKeepsTheDefaultsOfWhatItCannotTell) {
  struct Case {
    const char* name;
    std::string text;
    bool sound, music;
    float volume;
  };
  const PlayerSettings d;  // sound and music on, volume 0.8
  const Case cases[] = {
      {"not JSON", "{\"sound\": fal", d.sound, d.music, d.volume},
      {"not an object", "[false, false, 0.1]", d.sound, d.music, d.volume},
      {"wrong kinds", R"({"sound": 0, "music": "no", "volume": "loud"})", d.sound, d.music, d.volume},
      {"only some", R"({"music": false})", d.sound, false, d.volume},
      {"volume too high", R"({"volume": 7})", d.sound, d.music, 1.0f},
      {"volume below zero", R"({"volume": -3, "sound": false})", false, d.music, 0.0f},
      {"oversized", std::string(10000, ' ') + R"({"sound": false})", d.sound, d.music, d.volume},
      {"empty", "", d.sound, d.music, d.volume},
  };
  for (const Case& c : cases) {
    Put(c.text);
    const PlayerSettings read = ReadPlayerSettings(File(), d);
    EXPECT_EQ(read.sound, c.sound) << c.name;
    EXPECT_EQ(read.music, c.music) << c.name;
    EXPECT_FLOAT_EQ(read.volume, c.volume) << c.name;
  }
  fs::remove(File());
  EXPECT_FALSE(KeptSettingsDiffer(ReadPlayerSettings(File(), d), d)) << "no file: the defaults";
}

TEST(ShopAnswersTest, BuzzesForPurchasesOpeningsAndSpacedOutMoneyAndAFanfareForAnArea) {
  using Kind = ShopEvent::Kind;
  struct Step {
    double at;  // real seconds
    std::vector<Kind> events;
    bool vibrate;
    std::vector<int> buzzes;
    std::vector<std::string> clips;
  };
  const Step steps[] = {
      {0.0, {Kind::MoneyIn}, true, {15}, {}},
      {0.1, {Kind::MoneyIn}, true, {}, {}},  // the same pile, note by note
      {0.5, {Kind::MoneyIn, Kind::Purchase}, true, {15, 30}, {}},
      {0.6, {Kind::MachineOpened}, true, {40}, {}},
      {0.7, {Kind::AreaOpened}, true, {80}, {"AreaOpen"}},
      {2.0, {Kind::AreaOpened, Kind::MoneyIn}, false, {}, {"AreaOpen"}},  // vibration off: heard, not felt
  };
  ShopAnswers answers;
  for (const Step& s : steps) {
    std::vector<ShopEvent> events;
    for (Kind k : s.events) events.push_back({k});
    std::vector<int> buzzes;
    std::vector<std::string> clips;
    answers.Give(
        events, s.at, s.vibrate, [&](int ms) { buzzes.push_back(ms); }, [&](const char* c) { clips.emplace_back(c); });
    EXPECT_EQ(buzzes, s.buzzes) << "at " << s.at;
    EXPECT_EQ(clips, s.clips) << "at " << s.at;
  }
}

class ShippedAnswersTest : public test::ShippedGameTest<> {};

TEST_F(ShippedAnswersTest, EveryClipTheWindowPlaysIsInTheShippedContent) {
  for (ShopEvent::Kind kind : {ShopEvent::Kind::MoneyIn, ShopEvent::Kind::Purchase, ShopEvent::Kind::MachineOpened,
                    ShopEvent::Kind::AreaOpened}) {
    const char* clip = ShopAnswers::For(kind).clip;
    if (!clip) continue;
    const AudioClipPtr found = _game->world().Singleton<AudioOutput>().FindClip(clip);
    ASSERT_NE(found, nullptr) << clip;
    EXPECT_GT(found->duration, 0.2f) << clip;
  }
}

}  // namespace
}  // namespace suds
