#pragma once
// AudioSource: a component that plays its own clip and one-shots. Read AudioClip.h and
// AudioDevice.h first.
//
// [SECTION] Rules
//   - Play() starts the source's own clip from the beginning (restarting it if it plays).
//     isPlaying() is true from then until Stop(), or, for a clip that does not loop, until its
//     duration has passed in game time. One-shots do not count toward isPlaying().
//   - PlayOneShot(clip) plays a clip once over whatever the source plays, without replacing the
//     source's own clip; one-shots overlap each other.
//   - Loop and volume may change while playing; turning loop off lets the current pass finish.
//   - A source that is not active and enabled cannot play (logged once); disabling one stops its
//     own clip; destroying one ends everything it plays.
//   - With no device in the world's AudioOutput, all of this still holds and nothing is heard.
#include <limits>
#include <string>

#include "platform/AudioClip.h"
#include "platform/AudioDevice.h"
#include "platform/Component.h"

namespace suds {

class AudioSource : public Component {
  SUDS_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;  // the source's own clip; may be null (Play then does nothing)

  void DeclareFields(FieldList& fields) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void Stop();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  bool isPlaying() const;

  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  float volume() const { return _volume; }
  void SetVolume(float volume);  // [Limits: 0..1]; clamped
  bool mute() const { return _mute; }
  void SetMute(bool mute);
  bool playOnAwake() const { return _playOnAwake; }

  AudioSourceId id() const { return _id; }

 private:
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  AudioOutput& Output() const;
  double Now() const;
  bool CanPlay(const char* what);
  float EffectiveVolume() const { return _mute ? 0.0f : _volume; }
  void Warn(unsigned flag, const char* text);

  bool _loop = false;
  float _volume = 1;
  bool _mute = false;
  bool _playOnAwake = false;
  AudioSourceId _id = 0;
  bool _playing = false;
  double _startTime = 0;
  double _endTime = 0;  // game time the own clip ends; kForever while looping
  unsigned _warned = 0;
};

}  // namespace suds
