#pragma once
// SoundManager: plays clips from a list by name and sets volumes, for interface elements wired
// to it in the scene; no game rule calls it (the game's effects go through AudioMgr.h).
// Read platform/AudioSource.h first.
//
// [SECTION] Placed fields: `audioClips` (clip paths; a clip matches a SoundIndex when its name is
// the index's name, "CostMoney"), `Bg` (the background-music source).
//
// [SECTION] Sources made by Play live on child objects of the manager, one per play, so that a
// finished one can be destroyed whole; FindAudioSource looks there after the manager's own object.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

enum class SoundIndex : int {
  ButtonClick = 0,
  ClothesGot = 1,
  ClothesIntoDryMachine = 2,
  CostMoney = 3,
  MachineUnLock = 4,
  MoneyGot = 5,
};
std::string_view SoundIndexName(SoundIndex index);

class SoundManager : public Component {
  SUDS_COMPONENT(SoundManager)
 public:
  // The world's first started manager, or null before any has started.
  static SoundManager* This();

  std::vector<AudioClipPtr> audioClips;
  Ref<AudioSource> Bg;

  void DeclareFields(FieldList& fields) override;
  void Start() override;

  // The first clip of audioClips named after `index`, or null.
  AudioClipPtr FindAudioClip(SoundIndex index) const;
  // The first source of this manager whose clip is FindAudioClip(index), or null.
  AudioSource* FindAudioSource(SoundIndex index) const;
  // Plays the clip on a new source. IsDestroy false: the source loops and stays, `action` is
  // never called. IsDestroy true: it plays once, is destroyed when done, then `action` runs.
  void Play(SoundIndex soundIndex, bool IsDestroy, std::function<void()> action);
  // Sets the background music's volume. [Limits: 0..1]
  void Changevolume(float volume);
  // Mutes every audio source in the scene (volume 0).
  void Changevolume();
  // Ends every audio source in the scene at once.
  void Destroy();

 private:
  Routine _Play(SoundIndex soundIndex, bool IsDestroy, std::function<void()> action);
  void CollectOwnSources(std::vector<AudioSource*>& out) const;
  bool IsPlayChild(const GameObject* o) const;
};

}  // namespace suds
