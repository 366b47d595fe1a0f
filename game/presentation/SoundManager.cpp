/*
 * Plays named clips on sources of its own and changes or ends sources across the whole world. Play
 * starts the coroutine _Play, which makes one child object per sound; the name prefix given there
 * is how CollectOwnSources and Destroy later recognise these children. A one-shot child is removed
 * by its coroutine when the sound ends, while a looping one stays. This reads a per-world slot
 * that Start fills.
 */
#include "presentation/SoundManager.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

namespace {
struct SoundManagerSlot {
  Ref<SoundManager> first;
};
// Names the child objects that hold the sources Play makes.
constexpr std::string_view kPlayChildPrefix = "SoundManager.Play.";
}  // namespace

std::string_view SoundIndexName(SoundIndex index) {
  switch (index) {
    case SoundIndex::ButtonClick: return "ButtonClick";
    case SoundIndex::ClothesGot: return "ClothesGot";
    case SoundIndex::ClothesIntoDryMachine: return "ClothesIntoDryMachine";
    case SoundIndex::CostMoney: return "CostMoney";
    case SoundIndex::MachineUnLock: return "MachineUnLock";
    case SoundIndex::MoneyGot: return "MoneyGot";
  }
  return {};
}

SoundManager* SoundManager::This() {
  World* world = World::CurrentOrNull();
  return world ? world->Singleton<SoundManagerSlot>().first.Get() : nullptr;
}

void SoundManager::DeclareFields(FieldList& f) { f("audioClips", audioClips)("Bg", Bg); }

void SoundManager::Start() {
  SoundManagerSlot& slot = world().Singleton<SoundManagerSlot>();
  // A later manager takes the slot only if it finds the reference empty when it starts.
  if (!slot.first) slot.first = this;
}

AudioClipPtr SoundManager::FindAudioClip(SoundIndex index) const {
  const std::string_view wanted = SoundIndexName(index);
  for (const AudioClipPtr& clip : audioClips)
    if (clip && clip->name == wanted) return clip;
  return nullptr;
}

bool SoundManager::IsPlayChild(const GameObject* o) const {
  // Both tests count: another child with its own audio source is not treated as one made by Play.
  return o->parent() == gameObject() && o->name().starts_with(kPlayChildPrefix);
}

void SoundManager::CollectOwnSources(std::vector<AudioSource*>& out) const {
  gameObject()->GetComponents(out);
  for (GameObject* child : gameObject()->children())
    if (IsPlayChild(child) && !child->destroyed()) child->GetComponents(out);
}

AudioSource* SoundManager::FindAudioSource(SoundIndex index) const {
  const AudioClipPtr clip = FindAudioClip(index);
  // Without this return, a null clip would match any source that has no clip set.
  if (!clip) return nullptr;
  std::vector<AudioSource*> sources;
  CollectOwnSources(sources);
  for (AudioSource* s : sources)
    if (s->clip == clip) return s;
  return nullptr;
}

void SoundManager::Play(SoundIndex soundIndex, bool IsDestroy, std::function<void()> action) {
  StartCoroutine(_Play(soundIndex, IsDestroy, std::move(action)));
}

// The parameters are taken by value because the coroutine outlives the call to Play; references
// could dangle across the wait.
Routine SoundManager::_Play(SoundIndex soundIndex, bool IsDestroy, std::function<void()> action) {
  GameObject* holder =
      world().CreateObject(std::string(kPlayChildPrefix) + std::string(SoundIndexName(soundIndex)),
                           gameObject());
  AudioSource* source = holder->AddComponent<AudioSource>();
  source->clip = FindAudioClip(soundIndex);
  if (!source->clip)
    Log::Warn("SoundManager: no clip named \"%s\"", std::string(SoundIndexName(soundIndex)).c_str());
  source->SetVolume(1);
  // A sound that is not destroyed at its end loops instead, so its child object stays and the
  // coroutine returns without calling action.
  source->SetLoop(!IsDestroy);
  source->Play();
  if (!IsDestroy) co_return;

  // The source may be destroyed during the wait, for example by Destroy(). The Ref then reads as
  // null, which ends the wait, skips the second destruction and still runs action.
  Ref<AudioSource> playing = source;
  // Named, not a temporary of the co_await: GCC 12 destroys such a temporary twice, which would
  // drop the captured reference's count below what it holds.
  const auto ended = [playing] { return !playing || !playing->isPlaying(); };
  co_await WaitUntil(ended);
  if (GameObject* h = playing ? playing->gameObject() : nullptr) world().Destroy(h);
  if (action) action();
}

void SoundManager::Changevolume(float volume) {
  if (AudioSource* bg = Bg.Get()) bg->SetVolume(volume);
}

void SoundManager::Changevolume() {
  world().ForEachOfClass<AudioSource>([](AudioSource& s) { s.SetVolume(0); }, true);
}

void SoundManager::Destroy() {
  std::vector<AudioSource*> all;  // all first: destroying one must not hide the others from the pass
  world().ForEachOfClass<AudioSource>([&all](AudioSource& s) { all.push_back(&s); }, true);
  for (AudioSource* s : all) {
    GameObject* o = s->gameObject();
    const GameObject* parent = o->parent();
    // The prefix alone could be a chance match, so the parent must also hold a SoundManager. It
    // may be any manager, not just this one.
    if (o->name().starts_with(kPlayChildPrefix) && parent && parent->GetComponent<SoundManager>()) {
      world().Destroy(o);
      continue;
    }
    // A source placed beside other components cannot be removed alone: silence it for good.
    s->Stop();
    s->SetEnabled(false);
  }
}

}  // namespace suds
