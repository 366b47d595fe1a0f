#pragma once
// MusicLoop: the shop's background music, a short loop synthesised at start-up (four bars of a
// soft plucked arpeggio over a bass line: no music file to ship), played through SDL_mixer's
// music stream so it never takes a sound-effect channel. Read SdlAudioDevice.h first: the loop
// plays only on the mixer that device opened, and must be gone before it closes.
#include <cstdint>
#include <vector>

struct _Mix_Music;

namespace suds {

// [SECTION] Synthesis (pure; tests read it)
struct MusicSamples {
  int sampleRate = 22050;
  std::vector<int16_t> mono;  // a whole number of bars: it loops seamlessly
};
// [in] sampleRate: samples per second [Limits: 8000..48000; clamped].
MusicSamples SynthesiseShopLoop(int sampleRate = 22050);
// The samples as a 16-bit mono PCM WAV file in memory.
std::vector<uint8_t> WavFile(const MusicSamples& samples);

// [SECTION] Playing
class MusicLoop {
 public:
  MusicLoop() = default;
  ~MusicLoop();
  MusicLoop(const MusicLoop&) = delete;
  MusicLoop& operator=(const MusicLoop&) = delete;

  // Starts or stops the loop (made on first start). Without an open mixer, does nothing.
  void SetPlaying(bool on);
  // [in] volume: 0..1 (clamped).
  void SetVolume(float volume);

 private:
  std::vector<uint8_t> _wav;
  _Mix_Music* _music = nullptr;
  bool _playing = false;
};

}  // namespace suds
