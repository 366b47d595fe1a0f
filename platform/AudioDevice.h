#pragma once
// Audio output: where audio sources send their sounds. Read AudioClip.h first; AudioSource.h is
// what game code calls.
//
// [SECTION] What it gives
//   AudioDevice           the interface a sound back end implements (the window's SDL_mixer one)
//   RecordingAudioDevice  a device for headless runs and tests: keeps every play and stop, with the
//                         game time and the source, and plays nothing
//   AudioOutput           the world's audio service (World::Singleton<AudioOutput>()): the current
//                         device, the mute setting, and the clip finder that resolves clip paths
//
// [SECTION] Rules
//   - With no device, sources still keep their state (isPlaying, times) but nothing is heard.
//   - Muting is one switch for the whole game (the settings toggle). Sources keep playing in
//     game terms while muted; the device is told to be silent.
//   - Devices are called from the one logic thread, inside the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioClip.h"

namespace suds {

using AudioSourceId = long;

struct AudioPlayRequest {
  AudioSourceId source = 0;
  std::string sourceName;  // the source's object name, for recordings and logs
  AudioClipPtr clip;       // never null
  float volume = 1;        // 0..1, the source's volume times a one-shot's scale; 0 when the source is muted
  bool loop = false;
  bool oneShot = false;    // a one-shot overlaps whatever the source plays and never loops
  double time = 0;         // game time it starts
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a sound. A source's own clip replaces what that source played before (not its one-shots).
  virtual void Play(const AudioPlayRequest& request) = 0;
  // Ends the source's own clip at `time`; its one-shots play out.
  virtual void Stop(AudioSourceId source, double time) = 0;
  // The source is gone: everything it plays ends, one-shots too.
  virtual void Release(AudioSourceId source, double time) = 0;
  // A live change of the source's own clip.
  virtual void SetLoop(AudioSourceId source, bool loop) = 0;
  // A live change of everything the source plays. [Limits: 0..1]
  virtual void SetVolume(AudioSourceId source, float volume) = 0;
  // Silences (or restores) all output.
  virtual void SetMuted(bool muted) = 0;
};

class RecordingAudioDevice : public AudioDevice {
 public:
  enum class Kind { Play, OneShot, Stop, Release };
  struct Event {
    Kind kind = Kind::Play;
    double time = 0;
    AudioSourceId source = 0;
    std::string sourceName;  // empty for Stop and Release
    std::string clip;        // the clip's name; empty for Stop and Release
    float volume = 0;
    bool loop = false;
    bool audible = false;    // not muted and volume above 0
  };

  void Play(const AudioPlayRequest& request) override;
  void Stop(AudioSourceId source, double time) override;
  void Release(AudioSourceId source, double time) override;
  void SetLoop(AudioSourceId, bool) override {}
  void SetVolume(AudioSourceId, float) override {}
  void SetMuted(bool muted) override { _muted = muted; }

  const std::vector<Event>& events() const { return _events; }
  // Plays and one-shots of the clip named `clip`.
  int CountPlays(const std::string& clip) const;
  bool muted() const { return _muted; }
  void Clear() { _events.clear(); }

 private:
  void RecordEnd(Kind kind, AudioSourceId source, double time);
  std::vector<Event> _events;
  bool _muted = false;
};

class AudioOutput {
 public:
  using ClipFinder = std::function<AudioClipPtr(const std::string& path)>;

  // The device sounds go to; null for silence. The current mute setting is applied to it.
  void SetDevice(std::shared_ptr<AudioDevice> device);
  AudioDevice* device() const { return _device.get(); }

  void SetMuted(bool muted);
  bool muted() const { return _muted; }

  // How clip paths in placed data become clips (the resources set this up before loading).
  void SetClipFinder(ClipFinder finder) { _finder = std::move(finder); }
  // The clip at `path`, or null when it names none (or no finder is set).
  AudioClipPtr FindClip(const std::string& path) const;

  AudioSourceId NextSourceId() { return ++_lastId; }

 private:
  std::shared_ptr<AudioDevice> _device;
  ClipFinder _finder;
  bool _muted = false;
  AudioSourceId _lastId = 0;
};

}  // namespace suds
