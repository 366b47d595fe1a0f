#pragma once
// AudioMgr: the game's six sound effects, played on one audio source through static calls from
// wherever the event happens (AudioMgr::PlayClothesGot() when the player receives an item).
// Read platform/AudioSource.h first for what a one-shot and a source's own clip are.
//
// [SECTION] Placed fields: the six clips (resource paths such as "Audio/ClothesGot") and
// `_audioSource`. A manager placed without a source, or made on demand, plays on a source of
// its own object so that a missing source never stops the caller.
#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

struct AudioClip;
class AudioSource;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioMgr : public Component {
  SUDS_COMPONENT(AudioMgr)
 public:
  // The world's manager: the placed one, else one made on a new object named "AudioMgr".
  static AudioMgr& Instance();

  static void PlayBtnClick();
  static void PlayMoneyGet();
  // Called every frame while paying: keeps the money-cost clip going without a gap.
  static void PlayMoneyCost();
  static void StopMoneyCost();
  static void PlayClothesGot();
  static void PlayClothesIntoDryMachine();
  static void PlayMachineUnlock();

  void DeclareFields(FieldList& fields) override;
  void Awake() override;

  AudioSource* audioSource() const { return _audioSource.Get(); }

  AudioClipPtr _buttonClick;
  AudioClipPtr _clothesIntoDryMachine;
  AudioClipPtr _clothesGot;
  AudioClipPtr _costMoney;
  AudioClipPtr _moneyGot;
  AudioClipPtr _machineUnLock;
  Ref<AudioSource> _audioSource;

 private:
  AudioSource* Source();
  void OneShot(const AudioClipPtr& clip);
};

}  // namespace suds
