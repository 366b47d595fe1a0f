#pragma once
// SdlAudioDevice: the game's sounds through SDL_mixer. Read platform/AudioDevice.h first: this
// is that interface's real back end.
//
// Open() returns null (one log line) when no audio device opens; the caller then leaves the
// world's AudioOutput without a device and the game runs on in silence. Clip files are found
// through a resolver (the content's audio folder) and decoded once, on first play.
//
// Loop changes while playing: SDL_mixer cannot stop a loop after the current pass, so turning a
// loop off lets the channel run at most one more clip length, then ends it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

struct Mix_Chunk;

namespace suds {

class SdlAudioDevice : public AudioDevice {
 public:
  using Resolver = std::function<std::filesystem::path(const AudioClip& clip)>;

  // Opens the default output (SDL's audio subsystem must be initialised). Null when it fails.
  static std::shared_ptr<SdlAudioDevice> Open(Resolver resolver);
  ~SdlAudioDevice() override;

  void Play(const AudioPlayRequest& request) override;
  void Stop(AudioSourceId source, double time) override;
  void Release(AudioSourceId source, double time) override;
  void SetLoop(AudioSourceId source, bool loop) override;
  void SetVolume(AudioSourceId source, float volume) override;
  void SetMuted(bool muted) override;
  // The player's volume over everything. [Limits: 0..1]; clamped.
  void SetMasterVolume(float volume);

 private:
  struct Channel {
    AudioSourceId source = 0;
    bool own = false;  // the source's own clip, not a one-shot
    float volume = 1;
    float duration = 0;
  };
  explicit SdlAudioDevice(Resolver resolver);
  Mix_Chunk* Chunk(const AudioClip& clip);
  bool Owns(int channel, AudioSourceId source) const;
  void ApplyVolume(int channel);
  template <class F>
  void ForSource(AudioSourceId source, bool ownOnly, F f);

  Resolver _resolve;
  std::map<std::string, Mix_Chunk*> _chunks;  // by clip path; null: tried and failed
  std::vector<Channel> _channels;
  float _master = 1;
  bool _muted = false;
};

}  // namespace suds
