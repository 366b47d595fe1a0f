/*
 * Keeps a source's playing state in game time and forwards each change to the world's audio
 * device, if there is one. Whether the own clip still plays is computed from _endTime, so no
 * per-frame update or device feedback is needed. The source id links the calls to the device and
 * is taken on the first permitted play.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

namespace {
enum WarnFlag : unsigned { kWarnInactive = 1, kWarnNoClip = 2, kWarnNoOneShot = 4 };
// NaN is handled first because std::clamp would pass it through.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void AudioSource::DeclareFields(FieldList& f) {
  f("clip", clip)("loop", _loop)("volume", _volume)("mute", _mute)("playOnAwake", _playOnAwake);
}

void AudioSource::Awake() {
  // A volume read from placed data has not gone through SetVolume, so it is clamped before Play
  // can send it.
  _volume = Clamp01(_volume);
  if (_playOnAwake && clip) Play();
}

AudioOutput& AudioSource::Output() const { return world().Singleton<AudioOutput>(); }

double AudioSource::Now() const { return world().time().time; }

void AudioSource::Warn(unsigned flag, const char* text) {
  // Game code may call these every frame; one line per source says enough.
  if (_warned & flag) return;
  _warned |= flag;
  Log::Warn("AudioSource on \"%s\": %s", name().c_str(), text);
}

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled()) {
    // An id of 0 means the source was never allowed to play, so volume changes and destruction
    // have nothing to tell the device.
    if (_id == 0) _id = Output().NextSourceId();
    return true;
  }
  Warn(kWarnInactive, what);
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("cannot play while inactive")) return;
  if (!clip) {
    Warn(kWarnNoClip, "Play without a clip");
    return;
  }
  const double now = Now();
  _playing = true;
  _startTime = now;
  _endTime = _loop ? kForever : now + std::max(0.0f, clip->duration);
  if (AudioDevice* d = Output().device())
    d->Play({_id, name(), clip, EffectiveVolume(), _loop, false, now});
}

void AudioSource::Stop() {
  // Read before _playing is cleared, since isPlaying depends on it. A clip that already ran out
  // sends no Stop.
  const bool was = isPlaying();
  _playing = false;
  if (!was) return;
  if (AudioDevice* d = Output().device()) d->Stop(_id, Now());
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!CanPlay("cannot play a one-shot while inactive")) return;
  if (!oneShot) {
    Warn(kWarnNoOneShot, "PlayOneShot without a clip");
    return;
  }
  if (AudioDevice* d = Output().device())
    d->Play({_id, name(), oneShot, Clamp01(EffectiveVolume() * volumeScale), false, true, Now()});
}

bool AudioSource::isPlaying() const { return _playing && gameObject() && Now() < _endTime; }

void AudioSource::SetLoop(bool loop) {
  if (loop == _loop) return;
  _loop = loop;
  if (!isPlaying()) return;
  if (loop) {
    _endTime = kForever;
  } else {
    // The pass under way finishes; a clip of no length ends now.
    const double length = clip ? clip->duration : 0.0;
    const double now = Now();
    // Rounds up to the end of the current pass: started at 10 with length 3, at time 17 two passes
    // are complete, so the end is 10 + 3 * 3 = 19.
    _endTime = length > 0 ? _startTime + (std::floor((now - _startTime) / length) + 1) * length : now;
  }
  if (AudioDevice* d = Output().device()) d->SetLoop(_id, loop);
}

void AudioSource::SetVolume(float volume) {
  _volume = Clamp01(volume);
  if (_id != 0)
    if (AudioDevice* d = Output().device()) d->SetVolume(_id, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  if (_id != 0)
    if (AudioDevice* d = Output().device()) d->SetVolume(_id, EffectiveVolume());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  _playing = false;
  // Sent even when the own clip is silent, because one-shots may still be sounding.
  if (_id != 0)
    if (AudioDevice* d = Output().device()) d->Release(_id, Now());
}

}  // namespace suds
