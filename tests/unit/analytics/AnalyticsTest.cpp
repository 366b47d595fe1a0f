// The analytics hook-up: start-up on each platform and the consent answers, progression events
// from bought machines and upgrades, and the default file sink.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/SdkInit.h"
#include "common/TempDir.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "staff/WorkerMgr.h"
#include "unit/machines/MachineTestWorld.h"

namespace suds::test {
namespace {

// One progression event as the client received it. The three name arguments stay in call order in
// `parts`, so a test can compare them as one vector.
struct Sent {
  ProgressionStatus status;
  std::vector<std::string> parts;
};

// Stands in for the real client and only counts or stores what reaches it. AskTracking() leaves
// the request unanswered, so a test decides when, and whether, AnswerTracking() follows.
class RecordingAnalytics : public AnalyticsClient {
 public:
  int initCalls = 0;
  int prompts = 0;
  std::vector<Sent> sent;
  void Initialize(const AnalyticsSettings&) override {
    ++initCalls;
    MarkInitialized();
  }
  void NewProgressionEvent(ProgressionStatus s, const std::string& a, const std::string& b,
                           const std::string& c) override {
    sent.push_back({s, {a, b, c}});
  }

 protected:
  void AskTracking() override { ++prompts; }
};

// The world's services replaced by recorders; `platform` says which device the game runs on.
struct Services {
  // Must run before the first frame of a placed SdkInit, since that frame already uses the
  // services. The two raw pointers look into objects owned by the world's AnalyticsServices, so
  // use them only while that world still holds these clients.
  explicit Services(World& world, RuntimePlatform platform) {
    AnalyticsServices& s = AnalyticsServices::Of(world);
    s.platform = platform;
    auto a = std::make_unique<RecordingAnalytics>();
    // Taken before the move below, which leaves `a` empty.
    analytics = a.get();
    s.analytics = std::move(a);
    s.social = std::make_unique<OfflineSocialClient>();
    social = s.social.get();
  }
  RecordingAnalytics* analytics;
  SocialClient* social;
};

class SdkInitTest : public ::testing::Test {
 protected:
  SdkInitTest() { world.MakeCurrent(); }
  ~SdkInitTest() override { world.Shutdown(); }
  // Runs one frame as well, so the starter has already done its start-up work, or asked for
  // consent, when this returns.
  SdkInit* Place() {
    SdkInit* sdk = world.CreateObject("SdkInit")->AddComponent<SdkInit>();
    world.Tick(1.0f / 60);
    return sdk;
  }
  World world;
};

TEST_F(SdkInitTest, AwayFromTheConsentPromptBothServicesStartOnTheFirstFrame) {
  for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::Desktop}) {
    // A new world for each platform, so the counters start from zero and no starter from the
    // previous round is around.
    World fresh;
    fresh.MakeCurrent();
    Services services(fresh, platform);
    fresh.CreateObject("SdkInit")->AddComponent<SdkInit>();
    EXPECT_EQ(services.analytics->initCalls, 0) << "nothing before the first frame";
    fresh.Tick(1.0f / 60);
    EXPECT_EQ(services.analytics->initCalls, 1);
    EXPECT_EQ(services.analytics->prompts, 0);
    EXPECT_TRUE(services.social->initialized());
    fresh.Shutdown();
  }
}

TEST_F(SdkInitTest, OnThePromptingPhoneAnyAnswerStartsTheAnalytics) {
  for (TrackingAnswer answer : {TrackingAnswer::NotDetermined, TrackingAnswer::Restricted, TrackingAnswer::Denied,
                                TrackingAnswer::Authorized}) {
    World fresh;
    fresh.MakeCurrent();
    Services services(fresh, RuntimePlatform::IOS);
    fresh.CreateObject("SdkInit")->AddComponent<SdkInit>();
    fresh.Tick(1.0f / 60);
    EXPECT_EQ(services.analytics->prompts, 1);
    EXPECT_EQ(services.analytics->initCalls, 0) << "waits for the answer";
    EXPECT_TRUE(services.social->initialized()) << "the social service does not wait";

    services.analytics->AnswerTracking(answer);
    EXPECT_EQ(services.analytics->initCalls, 1);
    // The first answer used up the request, so this repeat must leave the count at 1 whatever the
    // answer was.
    services.analytics->AnswerTracking(answer);
    EXPECT_EQ(services.analytics->initCalls, 1) << "one answer per request";
    fresh.Shutdown();
  }
}

TEST_F(SdkInitTest, AnAnswerArrivingAfterTheStarterIsGoneReachesNobody) {
  Services services(world, RuntimePlatform::IOS);
  SdkInit* sdk = Place();
  // Place() ran the frame that asks, so a request is outstanding here. The frame after the
  // destruction must leave none pending, and the late answer then starts nothing.
  world.Destroy(sdk->gameObject());
  world.Tick(1.0f / 60);
  EXPECT_FALSE(services.analytics->trackingPending());
  services.analytics->AnswerTracking(TrackingAnswer::Authorized);
  EXPECT_EQ(services.analytics->initCalls, 0);
}

TEST_F(SdkInitTest, AnEventBeforeStartUpIsHandedToTheServiceAllTheSame) {
  Services services(world, RuntimePlatform::IOS);
  // No SdkInit is placed: the static call finds the client through the current world. The caller
  // gives two names, and the third part checked below is added on the way.
  SdkInit::ProgressEvent(ProgressionStatus::Complete, "Machine", "3");
  ASSERT_EQ(services.analytics->sent.size(), 1u);
  EXPECT_EQ(services.analytics->sent[0].parts, (std::vector<std::string>{"Machine", "3", "Level_Progression"}));
  EXPECT_FALSE(services.analytics->initialized());
}

// [SECTION] Progression events from the machine registry and the worker manager

class ProgressionEvents : public MachineWorld {
 protected:
  // The base class is built first, so its `world` exists by the time the recorders are put into
  // it, before a test adds machines.
  ProgressionEvents() : services(world, RuntimePlatform::Android) {}
  Services services;
};

TEST_F(ProgressionEvents, BuyingMachine12SendsOneCompleteMachineEvent) {
  AddMachine(12, {}, 100);
  AddMachine(13, {12}, 0);  // free: activates with it and reports itself
  Init();
  // Drops whatever Init() sent, so the checks below count the purchase alone.
  services.analytics->sent.clear();

  mgr().ActiveMachine(12);
  // The free dependant activates inside the purchase, so its event may come first.
  std::vector<std::vector<std::string>> parts;
  for (const Sent& e : services.analytics->sent) {
    EXPECT_EQ(e.status, ProgressionStatus::Complete);
    parts.push_back(e.parts);
  }
  // Only the order of the two events is free; the three parts within each must match in order.
  EXPECT_THAT(parts, ::testing::UnorderedElementsAre(std::vector<std::string>{"Machine", "12", "Level_Progression"},
                                                     std::vector<std::string>{"Machine", "13", "Level_Progression"}));
  mgr().ActiveMachine(12);
  // Still the two events from the first purchase, one for 12 and one for 13.
  EXPECT_EQ(services.analytics->sent.size(), 2u) << "an active machine is not bought twice";
}

TEST_F(ProgressionEvents, BuyingAnUpgradeSendsOneCompleteUpgradeEventAfterTheSave) {
  OrderedMap<int, UpgradeDataCell> rows;
  UpgradeDataCell row;
  row.Id = 7;
  row.Type = BuyType::Upgrade;
  rows.Add(7, row);
  WorkerMgr::Instance().InitData(rows, {}, {});

  WorkerMgr::Instance().ActiveUpgradeCell(7);
  ASSERT_EQ(services.analytics->sent.size(), 1u);
  EXPECT_EQ(services.analytics->sent[0].parts, (std::vector<std::string>{"Upgrade", "7", "Level_Progression"}));
  EXPECT_TRUE(std::filesystem::exists(folder / "localData.txt"));
}

// [SECTION] The default file sink

class FileSinkTest : public ::testing::Test {
 protected:
  FileSinkTest() { folder = FreshTempDir("suds-analytics"); }
  ~FileSinkTest() override { std::filesystem::remove_all(folder); }
  // Parsing with exceptions off turns a malformed line into a discarded value instead of throwing,
  // so it still counts as a line and a test can ask is_discarded().
  std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
  }
  std::filesystem::path folder;
};

TEST_F(FileSinkTest, EachEventIsOneJsonLineAppendedAcrossRuns) {
  // The test does not create `sub`, so the sink has to make the parent folder itself.
  const auto file = folder / "sub" / "analytics.jsonl";
  {
    // A fixed clock makes the first line predictable down to its time, so it can be compared
    // whole.
    FileAnalyticsSink sink(file, [] { return int64_t{1700000000}; });
    sink.NewProgressionEvent(ProgressionStatus::Complete, "Machine", "12", "Level_Progression");
    sink.Initialize({});
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump() throws on such text by
    // default, so the sink needs to handle it for this line to be written.
    sink.NewProgressionEvent(ProgressionStatus::Complete, "Upgrade", "bad\xff", "Level_Progression");
  }
  // A second sink on the same path plays the next run. Two lines from the first and one from this
  // make three; truncating on open would leave one.
  FileAnalyticsSink again(file, {});
  again.NewProgressionEvent(ProgressionStatus::Complete, "Machine", "13", "Level_Progression");

  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  // Both sides are parsed values, so key order and spacing in the file do not matter.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time": 1700000000, "event": "progression", "status": "Complete",
      "parts": ["Machine", "12", "Level_Progression"], "initialized": false})"));
  EXPECT_TRUE(lines[1]["initialized"].get<bool>());
  EXPECT_FALSE(lines[1].is_discarded()) << "a name that is not UTF-8 still makes a readable line";
  EXPECT_EQ(lines[2]["parts"][1], "13");
}

TEST_F(FileSinkTest, KeysNeverReachTheFileOrTheLog) {
  LogCapture log;
  AnalyticsSettings settings{"game-key-123", "secret-456", "https://collector.invalid/"};
  const auto file = folder / "analytics.jsonl";
  FileAnalyticsSink sink(file, {});
  sink.Initialize(settings);
  // Sent after Initialize(), so the file has content written while the sink had already been given
  // the settings.
  sink.NewProgressionEvent(ProgressionStatus::Complete, "Machine", "1", "Level_Progression");
  std::ifstream in(file);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string& secret : {settings.gameKey, settings.secretKey, settings.endpoint}) {
    EXPECT_EQ(written.find(secret), std::string::npos);
    EXPECT_EQ(log.Text().find(secret), std::string::npos);
  }
}

TEST_F(FileSinkTest, AnUnwritableFileIsLoggedOnceAndTheGameGoesOn) {
  LogCapture log;
  // Opening a folder for appending fails whatever rights the user has, which makes the failure
  // repeatable.
  std::filesystem::create_directories(folder / "taken");  // a folder where the file should be
  FileAnalyticsSink sink(folder / "taken", {});
  // Three failed writes must give one message, so the sink has to remember that it has already
  // complained.
  for (int i = 0; i < 3; ++i)
    sink.NewProgressionEvent(ProgressionStatus::Complete, "Machine", "1", "Level_Progression");
  EXPECT_EQ(log.Count("cannot append"), 1);
}

// No recorder is installed here, so the event goes to the client the world provides by default.
TEST_F(FileSinkTest, WithNoClientSetTheGameWritesToTheDataFolder) {
  World world;
  world.MakeCurrent();
  GameSettings::Instance().DataFolder = folder;
  // The frozen value comes back as the line's time, which shows that the default sink reads the
  // world's clock.
  world.clock().Freeze(42);
  SdkInit::ProgressEvent(ProgressionStatus::Complete, "Upgrade", "5");
  const auto lines = Lines(folder / SdkInit::kEventFile);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["time"], 42);
  EXPECT_EQ(lines[0]["parts"][0], "Upgrade");
  world.Shutdown();
}

}  // namespace
}  // namespace suds::test
