// AudioMgr and SoundManager: the money-cost sound runs without a gap while paying and stops at
// once, hand-over sounds overlap, SoundManager's looping and one-off plays, and the shipped clips
// have real lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "presentation/AudioMgr.h"
#include "presentation/SoundManager.h"

namespace suds {
namespace {

using Kind = RecordingAudioDevice::Kind;

// The length is given by hand, so the timing checks below don't depend on the real recordings. The
// name matters too: device events and SoundManager's lookups are matched against it.
AudioClipPtr MakeClip(const std::string& name, float seconds) {
  return std::make_shared<const AudioClip>(AudioClip{name, "Audio/" + name, seconds});
}

class AudioMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The output is a singleton of this world, and each test builds its own world and device, so
    // every event log starts empty.
    world.Singleton<AudioOutput>().SetDevice(device);
    GameObject* o = world.CreateObject("AudioMgr");
    AudioSource* source = o->AddComponent<AudioSource>();
    mgr = o->AddComponent<AudioMgr>();
    mgr->_audioSource = source;
    mgr->_costMoney = MakeClip("CostMoney", 0.2f);
    mgr->_clothesIntoDryMachine = MakeClip("ClothesIntoDryMachine", 0.16f);
  }
  // At 60 frames a second the 0.2 s money clip spans 12 frames, or 13 if rounding leaves it
  // unfinished at the twelfth.
  void Frame() { world.Tick(1.0f / 60); }
  World world;
  std::shared_ptr<RecordingAudioDevice> device = std::make_shared<RecordingAudioDevice>();
  AudioMgr* mgr = nullptr;
};

TEST_F(AudioMgrTest, PayingEveryFrameKeepsTheMoneyCostSoundGoingAndStoppingEndsItAtOnce) {
  for (int i = 0; i < 3 * 60; ++i) {  // three seconds on a buy pad
    Frame();
    AudioMgr::PlayMoneyCost();  // as the pad does, inside each frame
  }
  std::vector<double> starts;
  for (const auto& e : device->events()) {
    // A Stop or OneShot here would mean that a repeated call cut the running pass or layered a
    // second one over it.
    ASSERT_EQ(e.kind, Kind::Play);
    EXPECT_EQ(e.clip, "CostMoney");
    starts.push_back(e.time);
  }
  // The 180 calls have indices 0 to 179. With passes of 13 frames the starts fall at 0, 13, ...
  // 169, which is 14; with passes of 12 frames there are 15.
  ASSERT_GE(starts.size(), 14u);
  for (size_t i = 1; i < starts.size(); ++i) {
    // Each pass starts in the first frame after the previous one has ended: no gap longer than a frame.
    EXPECT_GE(starts[i] - starts[i - 1], 0.2 - 1e-6);
    EXPECT_LE(starts[i] - starts[i - 1], 0.2 + 1.0 / 60 + 1e-6);
  }
  // The last pass began at most 11 frames ago, so the stop below interrupts a sound that is still
  // running.
  EXPECT_TRUE(mgr->audioSource()->isPlaying());

  // No frame runs between this reading and the stop, so the Stop event must carry exactly this
  // time.
  const double leftAt = world.time().time;
  AudioMgr::StopMoneyCost();
  ASSERT_EQ(device->events().back().kind, Kind::Stop);
  EXPECT_DOUBLE_EQ(device->events().back().time, leftAt);
  EXPECT_FALSE(mgr->audioSource()->isPlaying());
}

TEST_F(AudioMgrTest, TwoQuickHandOversPlayTwoOverlappingSoundsOnTheOneSource) {
  AudioMgr::PlayClothesIntoDryMachine();
  Frame();
  AudioMgr::PlayClothesIntoDryMachine();
  // Must hold before the two events are indexed below.
  ASSERT_EQ(device->CountPlays("ClothesIntoDryMachine"), 2);
  const auto& ev = device->events();
  EXPECT_EQ(ev[0].kind, Kind::OneShot);
  EXPECT_EQ(ev[1].kind, Kind::OneShot);
  EXPECT_EQ(ev[0].source, ev[1].source);
  EXPECT_LT(ev[1].time - ev[0].time, 0.16) << "the second starts while the first still sounds";
  EXPECT_FALSE(mgr->audioSource()->clip) << "one-shots never take the source's own clip";
}

// The static calls take no world; they reach this one because constructing a World makes it
// current. No clip is assigned, so both calls must return without one.
TEST(AudioMgrMadeOnDemand, WithNoneInTheSceneOneIsMadeAndAMissingClipOnlyLogs) {
  World world;
  LogCapture log;
  AudioMgr::PlayClothesGot();
  AudioMgr::PlayClothesGot();
  GameObject* made = world.Find("AudioMgr");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&AudioMgr::Instance(), made->GetComponent<AudioMgr>());
  EXPECT_NE(made->GetComponent<AudioSource>(), nullptr);
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Singleton<AudioOutput>().SetDevice(device);
    GameObject* o = world.CreateObject("Sounds");
    sounds = o->AddComponent<SoundManager>();
    sounds->audioClips = {MakeClip("ButtonClick", 0.03f), MakeClip("CostMoney", 0.2f)};
    // Start hooks run in the first tick, so this frame gets start-up over with the clips already
    // in place.
    world.Tick(1.0f / 60);
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product just under 6 for 0.1 s still
    // gives six frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Tick(1.0f / 60);
  }
  World world;
  std::shared_ptr<RecordingAudioDevice> device = std::make_shared<RecordingAudioDevice>();
  SoundManager* sounds = nullptr;
};

TEST_F(SoundManagerTest, PlayThatIsNotDestroyedLoopsForeverAndNeverCallsBack) {
  EXPECT_EQ(SoundManager::This(), sounds);
  int called = 0;
  sounds->Play(SoundIndex::CostMoney, false, [&] { ++called; });
  // Five seconds is about 25 passes of the 0.2 s clip, ample time for a wrongly ended loop or a
  // stray callback to show.
  Run(5);
  AudioSource* left = sounds->FindAudioSource(SoundIndex::CostMoney);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->loop());
  EXPECT_TRUE(left->isPlaying());
  EXPECT_EQ(called, 0);
}

TEST_F(SoundManagerTest, PlayThatIsDestroyedEndsItsSourceThenCallsBackOnce) {
  int called = 0;
  sounds->Play(SoundIndex::ButtonClick, true, [&] { ++called; });
  EXPECT_NE(sounds->FindAudioSource(SoundIndex::ButtonClick), nullptr);
  // The 0.03 s clip is over in about two frames; the rest of the 30 would reveal a second
  // callback.
  Run(0.5f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(sounds->FindAudioSource(SoundIndex::ButtonClick), nullptr);
  // Release as the last event shows that the device let go of the source, beyond merely stopping
  // it.
  EXPECT_EQ(device->events().back().kind, Kind::Release);
}

TEST_F(SoundManagerTest, AnIndexWithoutAClipOfItsNameFindsNothing) {
  EXPECT_EQ(sounds->FindAudioClip(SoundIndex::MoneyGot), nullptr);
  EXPECT_EQ(sounds->FindAudioClip(SoundIndex::CostMoney)->name, "CostMoney");
  EXPECT_EQ(sounds->FindAudioSource(SoundIndex::MoneyGot), nullptr);
}

TEST_F(SoundManagerTest, MutingAllAndChangingTheBackgroundVolume) {
  AudioSource* bg = world.CreateObject("Music")->AddComponent<AudioSource>();
  sounds->Bg = bg;
  sounds->Changevolume(0.4f);
  EXPECT_FLOAT_EQ(bg->volume(), 0.4f);
  sounds->Play(SoundIndex::CostMoney, false, nullptr);
  // Without an argument the volume goes to zero for the background and for sources started by Play
  // alike.
  sounds->Changevolume();
  EXPECT_FLOAT_EQ(bg->volume(), 0.0f);
  EXPECT_FLOAT_EQ(sounds->FindAudioSource(SoundIndex::CostMoney)->volume(), 0.0f);
  sounds->Destroy();
  // Destroyed objects go at the end of a frame, so frames must pass before the lookup can come
  // back empty.
  Run(0.1f);
  EXPECT_EQ(sounds->FindAudioSource(SoundIndex::CostMoney), nullptr);
  EXPECT_FALSE(bg->isPlaying());
}

TEST(ShippedClips, EachOfTheSixIsAPcmWavWithARealShortLength) {
  for (const char* name : {"ButtonClick", "ClothesGot", "ClothesIntoDryMachine", "CostMoney", "MachineUnLock",
                           "MoneyGot"}) {
    const std::string file = std::string(SUDS_SOURCE_DIR) + "/content/audio/" + name + ".wav";
    const std::optional<float> length = AudioClip::ReadWavDuration(file);
    // Stops at the first unreadable file, since the length is dereferenced next.
    ASSERT_TRUE(length.has_value()) << file;
    EXPECT_GT(*length, 0.02f) << name;
    EXPECT_LT(*length, 1.0f) << name;
  }
}

}  // namespace
}  // namespace suds
