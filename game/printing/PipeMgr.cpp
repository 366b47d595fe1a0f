/*
 * Keeps the dragged pipe and the connected ones, and carries each new or broken connection into
 * the save data. A pipe starts in CurrPipe, moves to _pipes when an inlet takes it, and leaves
 * that list together with its saved group when it is broken. Init rebuilds pipes from the saved
 * groups, so it needs the save data in place; it finds outlets and inlets by Id in lists that
 * their Awake calls also fill.
 */
#include "printing/PipeMgr.h"

#include <algorithm>

#include "save/GameSaveData.h"
#include "save/SaveSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "printing/ColourantEnter.h"
#include "printing/ColourantOuter.h"
#include "printing/ColourantPipe.h"

namespace suds {

namespace {

// Destroyed entries are skipped, and the first match wins, so Ids have to be unique within a list.
template <class T>
T* FirstWithId(const std::vector<Ref<T>>& list, int id) {
  for (const Ref<T>& ref : list)
    if (T* t = ref.Get(); t && t->Id == id) return t;
  return nullptr;
}

// The same volume can be registered by CollectPlaced and again by its own Awake; listing it twice
// is prevented here.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
  if (!item) return;
  for (const Ref<T>& known : list)
    if (known.Get() == item) return;
  list.emplace_back(item);
}

}  // namespace

PipeMgr& PipeMgr::Instance() { return World::Current().ComponentSingleton<PipeMgr>(); }

PipeMgr* PipeMgr::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->FirstOfClass<PipeMgr>() : nullptr;
}

void PipeMgr::DeclareFields(FieldList& f) { f("PipeTimeImg", PipeTimeImg); }

void PipeMgr::Update() {
  // Just the dragged pipe is redrawn; a connected one keeps the points it was given in Connet.
  if (ColourantPipe* pipe = CurrPipe.Get()) pipe->UpdateLineRenderEndPos();
}

// [SECTION] Restoring

void PipeMgr::Init() {
  CollectPlaced();
  for (const ColourantGroup& group : SaveData().Colourants) {
    ColourantOuter* outer = FirstWithId(_outers, group.OuterId);
    ColourantEnter* enter = FirstWithId(_enters, group.EnterId);
    if (!outer || !enter) {
      Log::Warn("PipeMgr: saved pipe %d -> %d names no placed outlet or inlet; kept, not drawn", group.OuterId,
                group.EnterId);
      continue;
    }
    // A second group for one inlet would leave two pipes on it, one of which no break removes.
    if (enter->IsConnected()) {
      Log::Warn("PipeMgr: inlet %d is saved as connected twice; only the first pipe is drawn", group.EnterId);
      continue;
    }
    ColourantPipe* pipe = MakePipe();
    // Without a usable template the other groups would fail too, so restoring ends here; their
    // saved groups are not touched.
    if (!pipe) return;
    // Init links the pipe directly instead of going through ConnetCurrPipe, which would add the
    // saved group a second time.
    pipe->Init(outer, enter);
    _pipes.emplace_back(pipe);
  }
}

void PipeMgr::CollectPlaced() {
  // The volumes of a machine not yet bought are inactive and have not woken; they are placed all
  // the same, and a saved pipe to them must still be found.
  std::vector<ColourantOuter*> outers;
  world().FindObjectsOfType(outers, true);
  for (ColourantOuter* outer : outers) OnColourantOuterAwake(outer);
  std::vector<ColourantEnter*> enters;
  world().FindObjectsOfType(enters, true);
  for (ColourantEnter* enter : enters) OnColourantEnterAwake(enter);
}

ColourantPipe* PipeMgr::MakePipe() {
  // The flag records the attempt, not its success, so a missing template is looked up and logged
  // once.
  if (!_templateLoaded) {
    _pipeTemplate = TemplateSource::Instance().Load(kPipeTemplate);
    _templateLoaded = true;
    if (!_pipeTemplate) Log::Error("PipeMgr: no template \"%s\"; no pipe can be laid", kPipeTemplate);
  }
  if (!_pipeTemplate) return nullptr;
  GameObject* made = _pipeTemplate(world());
  if (!made) return nullptr;
  made->SetParent(gameObject(), false);
  ColourantPipe* pipe = made->GetComponent<ColourantPipe>();
  if (!pipe) {
    Log::Error("PipeMgr: \"%s\" has no ColourantPipe; no pipe can be laid", kPipeTemplate);
    world().Destroy(made);
  }
  return pipe;
}

// [SECTION] The pipe operations

void PipeMgr::CreateNewPipe(ColourantOuter* outer) {
  if (!outer) return;
  // A dragged pipe has no saved group yet, so destroying its object is enough.
  if (ColourantPipe* dragged = CurrPipe.Get()) world().Destroy(dragged->gameObject());
  CurrPipe = nullptr;
  ColourantPipe* pipe = MakePipe();
  if (!pipe) return;
  CurrPipe = pipe;
  // The null inlet leaves the pipe unconnected; its line is drawn from the next
  // UpdateLineRenderEndPos on.
  pipe->Init(outer, nullptr);
  ShowTips(true);
}

void PipeMgr::ConnetCurrPipe(ColourantEnter* enter) {
  ColourantPipe* pipe = CurrPipe.Get();
  if (!pipe || !enter) return;
  ColourantOuter* outer = pipe->Outer();
  if (!outer) {
    // Its outlet went away while it was dragged: nothing left to connect from.
    BreakCurrPipe();
    return;
  }
  // The inlet's connect callback runs inside this call, while CurrPipe is still set and the group
  // is not yet saved.
  pipe->Connet(enter);
  _pipes.emplace_back(pipe);
  SaveData().Colourants.Add(ColourantGroup{outer->Id, enter->Id});
  CurrPipe = nullptr;
  // Hides the tips on all inlets, as there is no longer a pipe in hand to connect.
  ShowTips(false);
}

void PipeMgr::BreakCurrPipe() {
  ColourantPipe* pipe = CurrPipe.Get();
  if (!pipe) return;
  world().Destroy(pipe->gameObject());
  CurrPipe = nullptr;
  ShowTips(false);
}

// Finds the pipe through its inlet's Id, then removes it from _pipes, the save data and the world.
// An inlet with no pipe listed changes nothing.
void PipeMgr::BreakConnectedPipe(int enterId) {
  auto it = std::find_if(_pipes.begin(), _pipes.end(), [enterId](const Ref<ColourantPipe>& p) {
    return p && p->Enter() && p->Enter()->Id == enterId;
  });
  if (it == _pipes.end()) return;
  // Taken out before the erase, which makes the iterator invalid; the object is still needed for
  // Destroy below.
  ColourantPipe* pipe = it->Get();
  _pipes.erase(it);
  auto& groups = SaveData().Colourants;
  for (int32_t i = 0; i < groups.Count(); ++i) {
    if (groups[i].EnterId != enterId) continue;
    groups.RemoveAt(i);
    // Removing shifts the later groups down, so the loop ends here instead of going on with a
    // stale index. One group goes per broken pipe.
    break;
  }
  world().Destroy(pipe->gameObject());
}

// [SECTION] Registration and looks

void PipeMgr::OnColourantOuterAwake(ColourantOuter* outer) { AddUnique(_outers, outer); }

void PipeMgr::OnColourantEnterAwake(ColourantEnter* enter) { AddUnique(_enters, enter); }

// This passes on just the wish to show; each inlet keeps its own tip hidden while it is connected.
void PipeMgr::ShowTips(bool show) {
  for (const Ref<ColourantEnter>& ref : _enters)
    if (ColourantEnter* enter = ref.Get()) enter->ShowTip(show);
}

void PipeMgr::ShowProgress(bool show, float fill) {
  Image* img = PipeTimeImg.Get();
  if (!img) return;
  // Filled before it is switched on, so the image does not appear with the amount of an earlier
  // dwell.
  img->SetFillAmount(fill);
  if (img->gameObject()->activeSelf() != show) img->gameObject()->SetActive(show);
}

// Gives a fresh list without the destroyed pipes, so its size can be smaller than that of _pipes.
std::vector<ColourantPipe*> PipeMgr::Pipes() const {
  std::vector<ColourantPipe*> out;
  for (const Ref<ColourantPipe>& ref : _pipes)
    if (ColourantPipe* p = ref.Get()) out.push_back(p);
  return out;
}

}  // namespace suds
