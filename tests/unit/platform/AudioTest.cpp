// Audio: one-shots recorded with their game time and source, own clips that loop or end after
// their duration, muting, silence without a device, and clip lengths read from WAV files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "tests/unit/platform/WidgetTestData.h"

namespace suds {
namespace {

// The clip is built in memory with a chosen length and a path that no file has to back, so the
// timing tests know when it ends.
AudioClipPtr MakeClip(const std::string& name, float seconds) {
  return std::make_shared<const AudioClip>(AudioClip{name, "Audio/" + name, seconds});
}

using Kind = RecordingAudioDevice::Kind;

class AudioTest : public ::testing::Test {
 protected:
  // The recording device is set before the source is made, so whatever the source sends from then
  // on can be read from events().
  void SetUp() override {
    world.Singleton<AudioOutput>().SetDevice(device);
    source = world.CreateObject("AudioMgr")->AddComponent<AudioSource>();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Tick(1.0f / 60);
  }
  World world;
  std::shared_ptr<RecordingAudioDevice> device = std::make_shared<RecordingAudioDevice>();
  AudioSource* source = nullptr;
  AudioClipPtr costMoney = MakeClip("CostMoney", 0.5f);
  AudioClipPtr clothesGot = MakeClip("ClothesGot", 0.3f);
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirTimeAndSourceAndOverlapWithoutReplacingTheClip) {
  source->clip = costMoney;
  source->Play();
  Run(0.1f);
  const double firstAt = world.time().time;
  source->PlayOneShot(clothesGot);
  world.Tick(1.0f / 60);
  source->PlayOneShot(clothesGot, 0.5f);  // a second hand-over while the first still sounds

  // The first event is the source's own clip and the two one-shots follow it. The clip lasts 0.5 s
  // and only about 0.12 s have passed, so it must still be playing at the end.
  const auto& events = device->events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::Play);
  EXPECT_EQ(events[0].clip, "CostMoney");
  for (int i : {1, 2}) {
    EXPECT_EQ(events[i].kind, Kind::OneShot);
    EXPECT_EQ(events[i].clip, "ClothesGot");
    EXPECT_EQ(events[i].sourceName, "AudioMgr");
    EXPECT_EQ(events[i].source, source->id());
    EXPECT_TRUE(events[i].audible);
  }
  EXPECT_DOUBLE_EQ(events[1].time, firstAt);
  EXPECT_NEAR(events[2].time, firstAt + 1.0 / 60, 1e-6);
  EXPECT_FLOAT_EQ(events[2].volume, 0.5f);
  EXPECT_EQ(source->clip, costMoney);
  EXPECT_TRUE(source->isPlaying()) << "one-shots leave the own clip alone";
}

TEST_F(AudioTest, ANonLoopingClipStopsAfterItsDurationInGameTimeAndALoopingOneKeepsPlaying) {
  source->clip = costMoney;
  source->Play();
  Run(0.45f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.1f);
  EXPECT_FALSE(source->isPlaying());

  world.time().timeScale = 2;  // game time runs twice as fast
  source->Play();
  // At double speed 12 frames are 0.4 s of game time and four more make 0.53 s, just past the
  // clip's 0.5 s.
  Run(0.2f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.06f);
  EXPECT_FALSE(source->isPlaying());

  auto* bg = world.CreateObject("Bg")->AddComponent<AudioSource>();
  bg->clip = clothesGot;
  bg->SetLoop(true);
  bg->Play();
  // These 300 frames are 10 s of game time at double speed, over 33 passes of the 0.3 s clip.
  Run(5.0f);
  EXPECT_TRUE(bg->isPlaying());
  EXPECT_EQ(device->CountPlays("ClothesGot"), 1) << "a loop is one play";
  bg->Stop();
  EXPECT_FALSE(bg->isPlaying());
  EXPECT_EQ(device->events().back().kind, Kind::Stop);
}

TEST_F(AudioTest, LoopSetAfterPlayKeepsPlayingAndTurningItOffFinishesTheCurrentPass) {
  source->clip = costMoney;
  source->Play();
  source->SetLoop(true);  // the order SoundManager uses
  Run(1.2f);
  EXPECT_TRUE(source->isPlaying());
  source->SetLoop(false);  // in the third pass, which ends at 1.5 s
  // The passes end at 0.5, 1.0 and 1.5 s. Turning the loop off at 1.2 s lets the third one finish:
  // the clip still plays at 1.45 s and has ended at 1.55 s.
  Run(0.25f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, RestartingWheneverTheClipEndsLeavesNoGap) {
  // What paying at a buy pad does every frame: give the clip once, play when not playing.
  double covered = 0;  // game time the sound has run up to
  // 170 frames are about 2.83 s, so the 0.5 s clip is started at about 0, 0.5 and so on up to 2.5
  // s, six times. The last pass would end near 3 s, which leaves Stop something to stop.
  for (int frame = 0; frame < 170; ++frame) {
    if (!source->clip) source->clip = costMoney;
    if (!source->isPlaying()) {
      // isPlaying is asked once a frame, so a restart may come up to one frame after the end of
      // the last pass, but no later.
      EXPECT_LE(world.time().time - covered, 1.0 / 60 + 1e-9) << "silence between two passes";
      covered = world.time().time + costMoney->duration;
      source->Play();
    }
    world.Tick(1.0f / 60);
  }
  EXPECT_EQ(device->CountPlays("CostMoney"), 6);
  source->Stop();  // leaving the pad stops it at once
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device->events().back().kind, Kind::Stop);
  const size_t count = device->events().size();
  source->Stop();  // stopping what is not playing tells the device nothing
  EXPECT_EQ(device->events().size(), count);
}

TEST_F(AudioTest, MutingSilencesEveryDeviceButNotTheGameState) {
  AudioOutput& out = world.Singleton<AudioOutput>();
  out.SetMuted(true);
  source->PlayOneShot(clothesGot);
  EXPECT_FALSE(device->events().back().audible);
  auto later = std::make_shared<RecordingAudioDevice>();
  out.SetDevice(later);
  EXPECT_TRUE(later->muted()) << "a device set later is muted too";
  // The output is unmuted first, so the silence checked below can come only from the source's own
  // mute.
  out.SetMuted(false);
  source->SetMute(true);  // one source muted: plays at volume 0
  source->clip = costMoney;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(later->events().back().audible);
  EXPECT_FLOAT_EQ(later->events().back().volume, 0.0f);
}

TEST_F(AudioTest, WithoutADeviceOrWhileInactiveNothingBreaks) {
  world.Singleton<AudioOutput>().SetDevice(nullptr);
  source->clip = costMoney;
  source->Play();
  source->PlayOneShot(clothesGot);
  EXPECT_TRUE(source->isPlaying());
  // The end of a clip follows game time and needs no device: 0.6 s is past its 0.5 s.
  Run(0.6f);
  EXPECT_FALSE(source->isPlaying());

  // The device returns before the refused calls, so the empty event list at the end shows that
  // none of them reached it.
  world.Singleton<AudioOutput>().SetDevice(device);
  LogCapture log;
  source->PlayOneShot(nullptr);
  source->PlayOneShot(nullptr);
  EXPECT_EQ(log.Count("PlayOneShot without a clip"), 1) << "one line per source, not one per frame";
  source->gameObject()->SetActive(false);
  source->Play();
  source->PlayOneShot(clothesGot);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.Count("while inactive"), 1);
  EXPECT_TRUE(device->events().empty());
}

TEST_F(AudioTest, DisablingStopsTheClipAndDestroyingEndsEverything) {
  source->clip = costMoney;
  // Looping keeps the clip from ending by itself, so the stop must come from disabling the source.
  source->SetLoop(true);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device->events().back().kind, Kind::Stop);
  source->SetEnabled(true);
  source->PlayOneShot(clothesGot);
  world.Destroy(source->gameObject());
  world.Tick(1.0f / 60);
  EXPECT_EQ(device->events().back().kind, Kind::Release);
}

TEST_F(AudioTest, PlacedClipFieldsAreFoundByPathAndAMissingOneIsReported) {
  // The finder knows one path and is set before the data is read, since the clip is resolved while
  // the component is being filled.
  world.Singleton<AudioOutput>().SetClipFinder(
      [this](const std::string& path) { return path == "Audio/CostMoney" ? costMoney : nullptr; });
  std::vector<std::string> problems;
  auto* placed = test::AddWithData<AudioSource>(world.CreateObject("Placed"),
                                                R"({"clip": "Audio/CostMoney", "playOnAwake": true, "volume": 0.25})",
                                                &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(placed->clip, costMoney);
  EXPECT_TRUE(placed->isPlaying());
  EXPECT_FLOAT_EQ(device->events().back().volume, 0.25f);

  test::AddWithData<AudioSource>(world.CreateObject("Broken"), R"({"clip": "Audio/Nothing"})", &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no audio clip \"Audio/Nothing\""), std::string::npos);
}

// [SECTION] WAV lengths

std::vector<unsigned char> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t statedData,
                               uint32_t actualData) {
  // statedData goes into the header and actualData sets how many zero bytes follow, so a case can
  // make the two disagree.
  std::vector<unsigned char> b;
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto u16 = [&b](uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
  };
  auto tag = [&b](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
  };
  tag("RIFF");
  u32(36 + statedData);
  tag("WAVE");
  tag("LIST");  // an extra chunk of odd size before the format, padded
  // RIFF chunks are padded to an even length: the size says 3, but four bytes follow. A reader
  // that skips only 3 misses the format chunk.
  u32(3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  // Bytes a second, which turn a data size into a length: 44100 * 1 * 16 / 8 = 88200, so 88200
  // bytes last 1 s.
  u32(rate * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(bits);
  tag("data");
  u32(statedData);
  b.insert(b.end(), actualData, 0);
  return b;
}

TEST(AudioClipTest, WavDurationsComeFromTheHeaderAndBadFilesGiveNone) {
  const auto dir = std::filesystem::temp_directory_path() / ("suds_wav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool ok;
    float seconds;
  };
  std::vector<unsigned char> garbage(64, 0x41);
  std::vector<unsigned char> cut = Wav(1, 1, 44100, 16, 88200, 88200);
  // The RIFF header and the LIST chunk take 12 bytes each, so the format chunk begins at 24 and
  // the cut at 30 falls in its size field.
  cut.resize(30);  // ends inside the format chunk
  // stereo8 has 44100 bytes a second, so 22050 bytes last 0.5 s. streamed states the largest
  // 32-bit size but holds 4000 bytes at 16000 a second, so 0.25 s comes from what is really there.
  // compressed uses a format other than PCM, and zeroRate would mean dividing by zero.
  const std::vector<Case> cases = {
      {"mono16", Wav(1, 1, 44100, 16, 88200, 88200), true, 1.0f},
      {"stereo8", Wav(1, 2, 22050, 8, 22050, 22050), true, 0.5f},
      {"streamed", Wav(1, 1, 8000, 16, 0xFFFFFFFFu, 4000), true, 0.25f},
      {"compressed", Wav(2, 1, 44100, 4, 100, 100), false, 0},
      {"zeroRate", Wav(1, 1, 0, 16, 100, 100), false, 0},
      {"garbage", garbage, false, 0},
      {"cut", cut, false, 0},
  };
  for (const Case& c : cases) {
    const auto path = dir / (std::string(c.name) + ".wav");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                static_cast<std::streamsize>(c.bytes.size()));
    const std::optional<float> d = AudioClip::ReadWavDuration(path.string());
    EXPECT_EQ(d.has_value(), c.ok) << c.name;
    if (d && c.ok) {
      EXPECT_NEAR(*d, c.seconds, 1e-6) << c.name;
    }
  }
  EXPECT_FALSE(AudioClip::ReadWavDuration((dir / "missing.wav").string()).has_value());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace suds
