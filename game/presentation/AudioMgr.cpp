/*
 * Plays the short effects as one-shots and the money-cost sound as the source's own clip, all on a
 * single audio source. The static calls find the manager through Instance, and each goes through
 * Source, which makes sure there is something to play on.
 */
#include "presentation/AudioMgr.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

AudioMgr& AudioMgr::Instance() { return World::Current().ComponentSingleton<AudioMgr>(); }

void AudioMgr::DeclareFields(FieldList& f) {
  f("_buttonClick", _buttonClick);
  f("_clothesIntoDryMachine", _clothesIntoDryMachine);
  f("_clothesGot", _clothesGot);
  f("_costMoney", _costMoney);
  f("_moneyGot", _moneyGot);
  f("_machineUnLock", _machineUnLock);
  f("_audioSource", _audioSource);
}

void AudioMgr::Awake() { Source(); }

AudioSource* AudioMgr::Source() {
  // Tries the stored reference first, then a source on this object, then adds one; the result is
  // kept so that later calls stop at the first test.
  if (AudioSource* s = _audioSource.Get()) return s;
  AudioSource* own = gameObject()->GetComponent<AudioSource>();
  if (!own) {
    Log::Warn("AudioMgr on \"%s\" has no audio source; adding one", name().c_str());
    own = gameObject()->AddComponent<AudioSource>();
  }
  _audioSource = own;
  return own;
}

void AudioMgr::OneShot(const AudioClipPtr& clip) {
  // AudioSource logs a missing clip once; an effect that cannot play is no reason to stop.
  Source()->PlayOneShot(clip);
}

void AudioMgr::PlayBtnClick() {
  AudioMgr& m = Instance();
  m.OneShot(m._buttonClick);
}
void AudioMgr::PlayMoneyGet() {
  AudioMgr& m = Instance();
  m.OneShot(m._moneyGot);
}
void AudioMgr::PlayClothesGot() {
  AudioMgr& m = Instance();
  m.OneShot(m._clothesGot);
}
void AudioMgr::PlayClothesIntoDryMachine() {
  AudioMgr& m = Instance();
  m.OneShot(m._clothesIntoDryMachine);
}
void AudioMgr::PlayMachineUnlock() {
  AudioMgr& m = Instance();
  m.OneShot(m._machineUnLock);
}

void AudioMgr::PlayMoneyCost() {
  AudioMgr& m = Instance();
  AudioSource* source = m.Source();
  // Assigned only when the source has no clip, so a clip already placed on the source would play
  // instead.
  if (!source->clip) source->clip = m._costMoney;
  // Restarting whenever the clip has ended keeps the sound running as long as paying lasts.
  if (!source->isPlaying()) source->Play();
}

void AudioMgr::StopMoneyCost() { Instance().Source()->Stop(); }

}  // namespace suds
