/*
 * Plays the game's audio sources on a fixed set of SDL_mixer channels. Playing a clip decodes it
 * or finds it in the cache, lets the mixer pick a free channel, and records which source has that
 * channel. Stopping, releasing and volume changes then look up the source's channels through that
 * record. Decoded clips stay cached until the device is destroyed.
 */
#include "frontend/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/Log.h"

namespace suds {

namespace {
// Sizes both the mixer's channels and the record list, so a channel number is always a valid
// index.
constexpr int kChannels = 32;
}

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open(Resolver resolver) {
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warn("no audio device (%s): the game runs in silence", Mix_GetError());
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  // The constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(resolver)));
}

SdlAudioDevice::SdlAudioDevice(Resolver resolver) : _resolve(std::move(resolver)), _channels(kChannels) {}

// Channels are halted before their chunks are freed, since a playing channel still reads its
// chunk. The mixer closes last.
SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : _chunks)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
}

// A failed load is cached as null too, so it is tried and logged once per path.
Mix_Chunk* SdlAudioDevice::Chunk(const AudioClip& clip) {
  auto it = _chunks.find(clip.path);
  if (it != _chunks.end()) return it->second;
  const std::filesystem::path file = _resolve ? _resolve(clip) : std::filesystem::path();
  Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.string().c_str());
  if (!chunk) Log::Warn("sound %s cannot be played: %s", clip.path.c_str(), file.empty() ? "no file" : Mix_GetError());
  _chunks[clip.path] = chunk;
  return chunk;
}

// A finished channel keeps its old record, so the source alone is not enough: it must also still
// be playing.
bool SdlAudioDevice::Owns(int channel, AudioSourceId source) const {
  return _channels[static_cast<size_t>(channel)].source == source && Mix_Playing(channel);
}

// Source and master volumes multiply: 0.5 and 0.5 give 32 of the mixer's 128. Muting leaves both
// stored, so unmuting restores them.
void SdlAudioDevice::ApplyVolume(int channel) {
  const float v = _muted ? 0.0f : _channels[static_cast<size_t>(channel)].volume * _master;
  Mix_Volume(channel, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

template <class F>
void SdlAudioDevice::ForSource(AudioSourceId source, bool ownOnly, F f) {
  for (int ch = 0; ch < kChannels; ++ch)
    if (Owns(ch, source) && (!ownOnly || _channels[static_cast<size_t>(ch)].own)) f(ch);
}

void SdlAudioDevice::Play(const AudioPlayRequest& request) {
  if (!request.clip) return;
  Mix_Chunk* chunk = Chunk(*request.clip);
  if (!chunk) return;
  // A source has one clip of its own, so a new one cuts off the last. One-shots overlap it and
  // each other.
  if (!request.oneShot) ForSource(request.source, true, [](int ch) { Mix_HaltChannel(ch); });
  const int ch = Mix_PlayChannel(-1, chunk, request.loop && !request.oneShot ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return;  // every channel busy: this one is not heard
  // Recorded before the volume is applied, because ApplyVolume reads this entry. The mixer channel
  // may still have the volume of its previous clip.
  _channels[static_cast<size_t>(ch)] = {request.source, !request.oneShot, request.volume, request.clip->duration};
  ApplyVolume(ch);
}

void SdlAudioDevice::Stop(AudioSourceId source, double) {
  ForSource(source, true, [](int ch) { Mix_HaltChannel(ch); });
}

void SdlAudioDevice::Release(AudioSourceId source, double) {
  ForSource(source, false, [](int ch) { Mix_HaltChannel(ch); });
}

void SdlAudioDevice::SetLoop(AudioSourceId source, bool loop) {
  if (loop) return;  // a clip started without a loop cannot gain one mid-pass; the next Play loops
  ForSource(source, true, [this](int ch) {
    // Seconds to milliseconds, rounded up past the end: a 1.5 second clip expires after 1501.
    Mix_ExpireChannel(ch, static_cast<int>(_channels[static_cast<size_t>(ch)].duration * 1000.0f) + 1);
  });
}

void SdlAudioDevice::SetVolume(AudioSourceId source, float volume) {
  ForSource(source, false, [&](int ch) {
    _channels[static_cast<size_t>(ch)].volume = volume;
    ApplyVolume(ch);
  });
}

void SdlAudioDevice::SetMuted(bool muted) {
  _muted = muted;
  for (int ch = 0; ch < kChannels; ++ch) ApplyVolume(ch);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
  _master = std::clamp(volume, 0.0f, 1.0f);
  for (int ch = 0; ch < kChannels; ++ch) ApplyVolume(ch);
}

}  // namespace suds
