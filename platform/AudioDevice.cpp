/*
 * Records sound events in call order for later inspection, and connects the world's audio service
 * to its device and clip finder. AudioOutput holds the mute setting itself, so it outlives a
 * change of device.
 */
#include "platform/AudioDevice.h"

namespace suds {

// [SECTION] RecordingAudioDevice

void RecordingAudioDevice::Play(const AudioPlayRequest& r) {
  Event e;
  e.kind = r.oneShot ? Kind::OneShot : Kind::Play;
  e.time = r.time;
  e.source = r.source;
  e.sourceName = r.sourceName;
  e.clip = r.clip ? r.clip->name : std::string();
  e.volume = r.volume;
  e.loop = r.loop;
  // Fixed at the moment of the play: a later mute change does not alter events already recorded,
  // and CountPlays counts inaudible ones too.
  e.audible = !_muted && r.volume > 0;
  _events.push_back(std::move(e));
}

void RecordingAudioDevice::Stop(AudioSourceId source, double time) { RecordEnd(Kind::Stop, source, time); }

void RecordingAudioDevice::Release(AudioSourceId source, double time) { RecordEnd(Kind::Release, source, time); }

void RecordingAudioDevice::RecordEnd(Kind kind, AudioSourceId source, double time) {
  Event e;
  e.kind = kind;
  e.time = time;
  e.source = source;
  _events.push_back(std::move(e));
}

int RecordingAudioDevice::CountPlays(const std::string& clip) const {
  int n = 0;
  for (const Event& e : _events)
    if ((e.kind == Kind::Play || e.kind == Kind::OneShot) && e.clip == clip) ++n;
  return n;
}

// [SECTION] AudioOutput

void AudioOutput::SetDevice(std::shared_ptr<AudioDevice> device) {
  _device = std::move(device);
  // A device attached after muting would otherwise start out audible.
  if (_device) _device->SetMuted(_muted);
}

void AudioOutput::SetMuted(bool muted) {
  _muted = muted;
  if (_device) _device->SetMuted(muted);
}

AudioClipPtr AudioOutput::FindClip(const std::string& path) const { return _finder ? _finder(path) : nullptr; }

}  // namespace suds
