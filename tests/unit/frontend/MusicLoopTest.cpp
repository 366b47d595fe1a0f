// The synthesised background loop: four whole bars (so it repeats on the beat), loud enough to
// hear yet well under full scale (it never clips and leaves room for the game's sounds), with
// no jump where it wraps around, and written as a well-formed 16-bit mono WAV.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "frontend/MusicLoop.h"

namespace suds {
namespace {

TEST(MusicLoopTest, LoopIsWholeBarsQuietEnoughAndSeamless) {
  for (int rate : {22050, 44100}) {
    const MusicSamples m = SynthesiseShopLoop(rate);
    ASSERT_EQ(m.sampleRate, rate);
    const double seconds = static_cast<double>(m.mono.size()) / rate;
    EXPECT_NEAR(seconds, 16 * 60.0 / 104, 16.0 / rate) << rate;
    int peak = 0, jump = 0;
    for (size_t i = 0; i < m.mono.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(m.mono[i])));
      jump = std::max(jump, std::abs(m.mono[i] - m.mono[(i + 1) % m.mono.size()]));
    }
    EXPECT_GT(peak, 32767 * 3 / 10) << rate;
    EXPECT_LT(peak, 32767 * 8 / 10) << rate;
    const int wrap = std::abs(m.mono.back() - m.mono.front());
    EXPECT_LE(wrap, jump) << rate << ": the seam jumps more than any step inside the loop";
  }
}

TEST(MusicLoopTest, WavFileHasItsHeaderAndEverySample) {
  const MusicSamples m = SynthesiseShopLoop(8000);
  const std::vector<uint8_t> wav = WavFile(m);
  ASSERT_EQ(wav.size(), 44 + m.mono.size() * 2);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  const auto u32 = [&](size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24; };
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(u32(24), 8000u);
  EXPECT_EQ(u32(40), m.mono.size() * 2);
  EXPECT_EQ(static_cast<int16_t>(wav[44] | wav[45] << 8), m.mono[0]);
}

}  // namespace
}  // namespace suds

#include <SDL.h>
#include <SDL_mixer.h>

#include "frontend/SdlAudioDevice.h"

namespace suds {
namespace {

// On a mixer opened the game's way (SDL's dummy driver: no sound card needed), the loop plays,
// stops and plays again; without a mixer it does nothing.
TEST(MusicLoopTest, PlaysOnTheGamesMixerAndStops) {
  {
    MusicLoop silent;
    silent.SetPlaying(true);  // no mixer yet: nothing, no crash
    EXPECT_FALSE(Mix_PlayingMusic());
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  {
    auto device = SdlAudioDevice::Open([](const AudioClip&) { return std::filesystem::path(); });
    if (!device) GTEST_SKIP() << "no mixer on this machine";
    MusicLoop music;
    music.SetVolume(0.5f);
    music.SetPlaying(true);
    EXPECT_TRUE(Mix_PlayingMusic());
    music.SetPlaying(false);
    EXPECT_FALSE(Mix_PlayingMusic());
    music.SetPlaying(true);
    EXPECT_TRUE(Mix_PlayingMusic());
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace suds
