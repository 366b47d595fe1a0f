/*
 * Composes a short looping tune in code, packs it as a WAV file in memory and plays it through
 * SDL_mixer. SynthesiseShopLoop adds plucked notes into a float buffer and scales them to 16 bits,
 * WavFile puts a header in front, and SetPlaying does both the first time music is wanted. The WAV
 * bytes must live as long as the loaded music, which reads from them.
 */
#include "frontend/MusicLoop.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/Log.h"

namespace suds {

namespace {

constexpr float kBeatsPerMinute = 104;
constexpr int kBars = 4, kBeatsPerBar = 4;
// One chord a bar (C, A minor, F, G), as semitones above middle C's octave.
constexpr int kChords[kBars][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
constexpr int kArpeggio[8] = {0, 1, 2, 1, 0, 1, 2, 1};  // chord tone per eighth note

// Twelve semitones double the frequency: 0 is middle C, 12 is about 523 Hz and -3 is about 220 Hz.
float Frequency(int semitonesFromC4) { return 261.63f * std::pow(2.0f, static_cast<float>(semitonesFromC4) / 12.0f); }

// A plucked note: a sine with a little of its octave, fading fast, faded in over 3 ms so it clicks
// nowhere, and wrapped around the loop's end so the loop is seamless.
void Pluck(std::vector<float>& out, int rate, size_t start, float seconds, float frequency, float loudness) {
  const size_t length = static_cast<size_t>(seconds * static_cast<float>(rate));
  constexpr float kTau = 2 * std::numbers::pi_v<float>;
  for (size_t i = 0; i < length; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // The decay leaves about 1% of the level when an arpeggio note of 0.87 s is cut off, so its
    // end makes no audible step.
    const float envelope = std::min(1.0f, t / 0.003f) * std::exp(-t * 5.0f);
    const float wave = std::sin(kTau * frequency * t) + 0.3f * std::sin(kTau * 2 * frequency * t);
    out[(start + i) % out.size()] += loudness * envelope * wave;
  }
}

// Low byte first, as WAV requires on any machine: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// The array of five is four characters and the closing zero, which is not written. A tag of
// another length does not compile.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

MusicSamples SynthesiseShopLoop(int sampleRate) {
  MusicSamples music;
  music.sampleRate = std::clamp(sampleRate, 8000, 48000);
  const float beat = 60.0f / kBeatsPerMinute;
  // Rounded down to whole samples, and the buffer is built from this number so that beats and loop
  // end line up. At 44100 Hz a beat is 25442 samples and the 16 beats last about 9.2 s.
  const size_t beatSamples = static_cast<size_t>(beat * static_cast<float>(music.sampleRate));
  std::vector<float> mix(beatSamples * kBars * kBeatsPerBar, 0.0f);
  for (int bar = 0; bar < kBars; ++bar) {
    const size_t barStart = static_cast<size_t>(bar * kBeatsPerBar) * beatSamples;
    for (int eighth = 0; eighth < 8; ++eighth) {
      // An octave above the chord table. In the second bar the second eighth takes tone 1 of {-3,
      // 0, 4}, so 0 + 12 = 12.
      const int tone = kChords[bar][kArpeggio[eighth]] + 12;
      // A note lasts one and a half beats and so overlaps the next two. The last one starts half a
      // beat before the end and wraps one beat into the beginning.
      Pluck(mix, music.sampleRate, barStart + static_cast<size_t>(eighth) * beatSamples / 2, beat * 1.5f,
            Frequency(tone), 0.22f);
    }
    // The chord's first tone an octave down, on the first and third beat of the bar.
    for (int b = 0; b < kBeatsPerBar; b += 2)
      Pluck(mix, music.sampleRate, barStart + static_cast<size_t>(b) * beatSamples, beat * 2, Frequency(kChords[bar][0] - 12),
            0.35f);
  }
  // Starts just above zero so that a silent mix would not divide by zero.
  float peak = 1e-6f;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  const float gain = 0.7f / peak;  // well below full scale: it sits under the game's sounds
  music.mono.reserve(mix.size());
  // The loudest sample becomes about 22937, so the cast to 16 bits cannot overflow.
  for (float v : mix) music.mono.push_back(static_cast<int16_t>(std::lround(v * gain * 32767.0f)));
  return music;
}

std::vector<uint8_t> WavFile(const MusicSamples& samples) {
  const uint32_t data = static_cast<uint32_t>(samples.mono.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 36 header bytes still to come and the samples.
  Put32(out, 36 + data);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(samples.sampleRate));
  // Bytes per second, at two bytes for each mono sample.
  Put32(out, static_cast<uint32_t>(samples.sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, data);
  // The cast keeps the bits of a negative sample, so -1 is written as FF FF.
  for (int16_t s : samples.mono) Put16(out, static_cast<uint16_t>(s));
  return out;
}

// The music is freed here, before the members go, because it still reads from _wav.
MusicLoop::~MusicLoop() {
  if (_music) {
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
  }
}

void MusicLoop::SetPlaying(bool on) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return;  // no mixer open: silence
  if (on && !_music) {
    _wav = WavFile(SynthesiseShopLoop());
    // SDL does not copy the memory, so _wav must not change while _music exists. The final 1 lets
    // the mixer close the SDL reader itself, but not the bytes behind it.
    _music = Mix_LoadMUS_RW(SDL_RWFromConstMem(_wav.data(), static_cast<int>(_wav.size())), 1);
    if (!_music) {
      Log::Warn("the music cannot be played: %s", Mix_GetError());
      return;
    }
  }
  // Repeating the current state does nothing, so the tune is not restarted by each call. After a
  // failed load _music stays null and the next call with on tries again.
  if (on == _playing || !_music) return;
  if (on) Mix_PlayMusic(_music, -1);
  else Mix_HaltMusic();
  _playing = on;
}

void MusicLoop::SetVolume(float volume) {
  // Full volume comes to 76 of the mixer's 128, which keeps the music below the loudest setting.
  Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME * 0.6f));
}

}  // namespace suds
