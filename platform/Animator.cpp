/*
 * Turns changes of named parameters into immediate or delayed actions on game objects. A Set call
 * stores the value, then OnChange runs the clips that match it: actions without a delay go
 * straight to Perform, the others wait in _pending until Update finds them due. Play actions add
 * entries to _visuals, which Update advances and which remember the scale to put back. An action
 * can call back into this animator and alter its lists, so the code relies on indices, copies and
 * repeated lookups rather than on held pointers. The readers at the top check the prefab data that
 * drives all this.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

// [SECTION] Names of the enumerations in prefab data

namespace {
template <class E>
struct Named {
  const char* name;
  E value;
};
// The match is exact and case-sensitive: "Bool" is found, "bool" gives nullopt. The array is taken
// by reference so that its length N is deduced from the table.
template <class E, size_t N>
std::optional<E> FromTable(const Named<E> (&table)[N], std::string_view name) {
  for (const Named<E>& n : table)
    if (name == n.name) return n.value;
  return std::nullopt;
}
constexpr Named<AnimatorParameterKind> kParameterKinds[] = {{"Bool", AnimatorParameterKind::Bool},
                                                           {"Trigger", AnimatorParameterKind::Trigger}};
constexpr Named<AnimatorChange> kChanges[] = {
    {"True", AnimatorChange::True}, {"False", AnimatorChange::False}, {"Fired", AnimatorChange::Fired}};
constexpr Named<AnimatorActionKind> kActionKinds[] = {{"Activate", AnimatorActionKind::Activate},
                                                     {"Deactivate", AnimatorActionKind::Deactivate},
                                                     {"Play", AnimatorActionKind::Play},
                                                     {"Call", AnimatorActionKind::Call}};
constexpr Named<AnimatorVisualClip> kVisualClips[] = {{"None", AnimatorVisualClip::None},
                                                     {"ScaleIn", AnimatorVisualClip::ScaleIn},
                                                     {"Wobble", AnimatorVisualClip::Wobble},
                                                     {"Spin", AnimatorVisualClip::Spin}};
}  // namespace

std::optional<AnimatorParameterKind> EnumTraits<AnimatorParameterKind>::FromName(std::string_view name) {
  return FromTable(kParameterKinds, name);
}
std::optional<AnimatorChange> EnumTraits<AnimatorChange>::FromName(std::string_view name) {
  return FromTable(kChanges, name);
}
std::optional<AnimatorActionKind> EnumTraits<AnimatorActionKind>::FromName(std::string_view name) {
  return FromTable(kActionKinds, name);
}
std::optional<AnimatorVisualClip> EnumTraits<AnimatorVisualClip>::FromName(std::string_view name) {
  return FromTable(kVisualClips, name);
}

// Searches the same table the reader uses, so a printed name is one that prefab data accepts.
const char* ToString(AnimatorVisualClip clip) {
  for (const auto& n : kVisualClips)
    if (n.value == clip) return n.name;
  return "None";
}

// [SECTION] Struct kinds

std::string ReadFieldObject(const nlohmann::json& j, FieldContext& ctx, const FieldList& fields) {
  if (!j.is_object()) return "expected an object";
  // Only keys present in the JSON are touched; a missing key leaves the field as it came in, such
  // as 0.3 for a new action's duration. The first problem ends the walk, and fields read before it
  // keep their new values. Each level puts its key in front, so a nested error reads as a path.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldDecl* decl = fields.Find(it.key());
    if (!decl) return "unknown key \"" + it.key() + "\"";
    std::string problem = decl->read(it.value(), ctx);
    if (!problem.empty()) return it.key() + ": " + problem;
  }
  return {};
}

// firedCount and changedAt are not declared here, so data that tries to set them is rejected as an
// unknown key.
std::string FieldTraits<AnimatorParameter>::Read(const nlohmann::json& j, FieldContext& ctx, AnimatorParameter& v) {
  FieldList f;
  f("name", v.name)("kind", v.kind)("value", v.value);
  std::string problem = ReadFieldObject(j, ctx, f);
  if (problem.empty() && v.name.empty()) problem = "a parameter needs a name";
  return problem;
}

std::string FieldTraits<AnimatorAction>::Read(const nlohmann::json& j, FieldContext& ctx, AnimatorAction& v) {
  FieldList f;
  f("kind", v.kind)("target", v.target)("clip", v.clip)("duration", v.duration)("method", v.method)("delay", v.delay);
  std::string problem = ReadFieldObject(j, ctx, f);
  if (!problem.empty()) return problem;
  if (v.kind == AnimatorActionKind::Call && v.method.empty()) return "a Call needs a method";
  // NaN would pass a plain "< 0" test, and an infinite delay would queue an action that never
  // falls due. The duration needs no lower limit, since 0 or less means looping.
  if (!std::isfinite(v.delay) || v.delay < 0) return "delay must be 0 or more seconds";
  if (!v.target.empty()) {
    // Checked once the whole tree exists, so the content check names a target that is missing.
    const std::string path = v.target.rfind("./", 0) == 0 ? v.target : "./" + v.target;
    // The lambda owns a copy of the path, in which "Model/Door" has become "./Model/Door". It
    // holds ctx by reference, so ctx must still exist when the deferred checks run.
    ctx.Defer([&ctx, path] {
      if (!ctx.Resolve(path)) ctx.Report("animator target refers to nothing: \"" + path + "\"");
    });
  }
  return {};
}

std::string FieldTraits<AnimatorClip>::Read(const nlohmann::json& j, FieldContext& ctx, AnimatorClip& v) {
  FieldList f;
  f("parameter", v.parameter)("when", v.when)("actions", v.actions)("cancels", v.cancels);
  std::string problem = ReadFieldObject(j, ctx, f);
  if (problem.empty() && v.parameter.empty()) problem = "a clip needs a parameter";
  return problem;
}

// [SECTION] Parameters

namespace {
// True and False both imply a bool; Fired alone implies a trigger.
AnimatorParameterKind KindOf(AnimatorChange when) {
  return when == AnimatorChange::Fired ? AnimatorParameterKind::Trigger : AnimatorParameterKind::Bool;
}
const char* KindName(AnimatorParameterKind kind) {
  return kind == AnimatorParameterKind::Bool ? "bool" : "trigger";
}
}  // namespace

void Animator::DeclareFields(FieldList& fields) { fields("parameters", declaredParameters)("clips", clips); }

void Animator::Awake() { EnsureBuilt(); }

void Animator::EnsureBuilt() const {
  if (_built) return;
  _built = true;
  // Declared parameters go in first, so their kind wins over what a clip implies. A "Fired" clip
  // on a declared bool is only warned about here and will not run, because SetTrigger refuses that
  // name.
  _parameters = declaredParameters;
  for (const AnimatorClip& clip : clips) {
    if (AnimatorParameter* known = Lookup(clip.parameter)) {
      if (known->kind != KindOf(clip.when))
        Log::Warn("Animator on \"%s\": parameter \"%s\" is a %s but a clip expects a %s", name().c_str(),
                  clip.parameter.c_str(), KindName(known->kind), KindName(KindOf(clip.when)));
      continue;
    }
    AnimatorParameter p;
    p.name = clip.parameter;
    p.kind = KindOf(clip.when);
    _parameters.push_back(p);
  }
}

void Animator::Rebuild() {
  _built = false;
  // Waiting entries hold indices into clips, which could name a different action once the data has
  // changed.
  _pending.clear();
  while (!_visuals.empty()) StopVisualAt(_visuals.size() - 1);
  EnsureBuilt();
}

// Does not build the list, so callers must run EnsureBuilt first. The pointer is good only until a
// parameter is added, since growth can move the vector's elements.
AnimatorParameter* Animator::Lookup(std::string_view name) const {
  for (AnimatorParameter& p : _parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// The kind matters only when the parameter is created. An existing one is returned whatever its
// kind, so the caller must check it before writing.
AnimatorParameter& Animator::Obtain(std::string_view name, AnimatorParameterKind kind) {
  EnsureBuilt();
  if (AnimatorParameter* p = Lookup(name)) return *p;
  AnimatorParameter p;
  p.name = std::string(name);
  p.kind = kind;
  _parameters.push_back(std::move(p));
  return _parameters.back();
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  EnsureBuilt();
  return Lookup(name);
}

void Animator::SetBool(std::string_view name, bool value) {
  AnimatorParameter& p = Obtain(name, AnimatorParameterKind::Bool);
  if (p.kind != AnimatorParameterKind::Bool) {
    Log::Warn("Animator on \"%s\": \"%s\" is a trigger, not a bool", this->name().c_str(), p.name.c_str());
    return;
  }
  // A new name starts as false, so a first SetBool("Walk", false) stores the parameter but runs no
  // clip.
  if (p.value == value) return;
  p.value = value;
  p.changedAt = Now();
  // Comes last: the new value is already visible to methods the clip calls, and p may dangle
  // afterwards if they add parameters.
  OnChange(p, value ? AnimatorChange::True : AnimatorChange::False);
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->kind == AnimatorParameterKind::Bool && p->value;
}

void Animator::SetTrigger(std::string_view name) {
  AnimatorParameter& p = Obtain(name, AnimatorParameterKind::Trigger);
  if (p.kind != AnimatorParameterKind::Trigger) {
    Log::Warn("Animator on \"%s\": \"%s\" is a bool, not a trigger", this->name().c_str(), p.name.c_str());
    return;
  }
  p.value = true;
  // Unlike a bool, a trigger that is still set fires again: two calls with no matching clip leave
  // value true and firedCount 2.
  ++p.firedCount;
  p.changedAt = Now();
  OnChange(p, AnimatorChange::Fired);
}

// Clears only the flag. firedCount stays, delayed actions already queued still run, and an unknown
// name is not created.
void Animator::ResetTrigger(std::string_view name) {
  EnsureBuilt();
  if (AnimatorParameter* p = Lookup(name); p && p->kind == AnimatorParameterKind::Trigger) p->value = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->kind == AnimatorParameterKind::Trigger && p->value;
}

int Animator::FiredCount(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p ? p->firedCount : 0;
}

// [SECTION] Clips

void Animator::OnChange(const AnimatorParameter& p, AnimatorChange change) {
  // Leaving here also skips the consuming step below, so a trigger fired while disabled stays set;
  // enabling the animator later does not run its clip.
  if (!isActiveAndEnabled()) return;
  // Copy the name: a clip's actions may add parameters and move the one we were given.
  const std::string parameter = p.name;
  bool ran = false;
  // The size is read again on each pass because an action may append clips. Every match runs, in
  // list order.
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].parameter != parameter || clips[i].when != change) continue;
    RunClip(i);
    ran = true;
  }
  if (ran && change == AnimatorChange::Fired)
    if (AnimatorParameter* fired = Lookup(parameter)) fired->value = false;
}

void Animator::RunClip(size_t index) {
  // Copies: the clip list may grow while its own actions run.
  const std::vector<std::string> cancels = clips[index].cancels;
  // Cancelling comes before the clip's own actions, so a clip that names its own parameter cuts
  // short its earlier run and not the one starting now.
  for (const std::string& cut : cancels) Cancel(cut);
  const double now = Now();
  for (size_t a = 0; index < clips.size() && a < clips[index].actions.size(); ++a) {
    const AnimatorAction& action = clips[index].actions[a];
    if (action.delay > 0) {
      // Delays count from the start of the clip, not from the previous action: with now at 12.0,
      // delays of 0.5 and 0.2 fall due at 12.5 and 12.2. The rising order number lets equal due
      // times run in the order queued.
      _pending.push_back({now + action.delay, ++_order, index, a, clips[index].parameter});
      continue;
    }
    Perform(index, a);
    // A called method may have deactivated or destroyed us; the rest of the clip is dropped.
    if (!isActiveAndEnabled()) return;
  }
}

// Matches by parameter alone, so for a bool it stops what both its True and its False clips
// started.
void Animator::Cancel(const std::string& parameter) {
  std::erase_if(_pending, [&](const Pending& p) { return p.parameter == parameter; });
  // Walks backwards because StopVisualAt erases the entry; the lower indices still to visit do not
  // shift.
  for (size_t i = _visuals.size(); i-- > 0;)
    if (_visuals[i].parameter == parameter) StopVisualAt(i);
}

GameObject* Animator::ResolveTarget(const AnimatorAction& action) const {
  if (action.target.empty()) return gameObject();
  GameObject* target = gameObject()->Find(action.target);
  if (!target)
    Log::Warn("Animator on \"%s\": no child \"%s\"; action skipped", name().c_str(), action.target.c_str());
  return target;
}

void Animator::Perform(size_t clipIndex, size_t actionIndex) {
  if (clipIndex >= clips.size() || actionIndex >= clips[clipIndex].actions.size()) return;  // data changed meanwhile
  // A copy, because SetActive or SendMessage may lead to changes in clips, and the method name is
  // still needed for the warning after the call.
  const AnimatorAction action = clips[clipIndex].actions[actionIndex];
  GameObject* target = ResolveTarget(action);
  if (!target) return;
  switch (action.kind) {
    case AnimatorActionKind::Activate:
      target->SetActive(true);
      break;
    case AnimatorActionKind::Deactivate:
      target->SetActive(false);
      break;
    case AnimatorActionKind::Play:
      PlayVisual(target, clips[clipIndex].parameter, action);
      break;
    case AnimatorActionKind::Call:
      if (target->SendMessage(action.method) == 0)
        Log::Warn("Animator on \"%s\": nothing on \"%s\" handles \"%s\"", name().c_str(), target->name().c_str(),
                  action.method.c_str());
      break;
  }
}

// [SECTION] Visual clips

void Animator::PlayVisual(GameObject* target, const std::string& parameter, const AnimatorAction& action) {
  glm::vec3 rest = target->transform().localScale;
  // Keeps at most one visual per target. If a scale-in towards 1 is cut off at 0.5, the new visual
  // takes over 1 as its rest scale; reading the transform instead would leave the object at half
  // size for good.
  for (size_t i = _visuals.size(); i-- > 0;) {
    if (_visuals[i].target.Get() != target) continue;
    rest = _visuals[i].restScale;  // a clip cut short: its rest look, not its current one
    StopVisualAt(i);
  }
  // Placed after the loop, so a Play of None still stops the running visual and restores the
  // scale.
  if (action.clip == AnimatorVisualClip::None) return;
  AnimatorVisual v;
  v.target = target;
  v.clip = action.clip;
  v.startTime = Now();
  v.duration = action.duration;
  v.parameter = parameter;
  v.restScale = rest;
  // Shrinks at once, so the object does not appear at full size before the next Update. A looping
  // scale-in has no end to grow towards and leaves the scale alone.
  if (v.clip == AnimatorVisualClip::ScaleIn && v.duration > 0) target->transform().localScale = glm::vec3(0.0f);
  _visuals.push_back(std::move(v));
}

// The index must be valid. Restoring overwrites a scale that other code set meanwhile; if the
// target is gone, only the entry is dropped.
void Animator::StopVisualAt(size_t index) {
  const AnimatorVisual& v = _visuals[index];
  if (GameObject* target = v.target.Get()) target->transform().localScale = v.restScale;
  _visuals.erase(_visuals.begin() + static_cast<long>(index));
}

void Animator::AdvanceVisuals() {
  const double now = Now();
  for (size_t i = _visuals.size(); i-- > 0;) {
    AnimatorVisual& v = _visuals[i];
    GameObject* target = v.target.Get();
    if (!target) {
      _visuals.erase(_visuals.begin() + static_cast<long>(i));
      continue;
    }
    const double elapsed = now - v.startTime;
    // Ending through StopVisualAt sets the exact rest scale, however far the frame overshot.
    // Before that the scale grows linearly: rest 2, duration 0.3 and elapsed 0.15 give 1.
    if (v.duration > 0 && elapsed >= v.duration) {
      StopVisualAt(i);
      continue;
    }
    // Only the scale-in drives the transform; wobble and spin are drawn from this state.
    if (v.clip == AnimatorVisualClip::ScaleIn && v.duration > 0)
      target->transform().localScale = v.restScale * static_cast<float>(elapsed / v.duration);
  }
}

void Animator::RunDueActions() {
  // One at a time, earliest first: an action may cancel or add others, or switch us off.
  while (isActiveAndEnabled()) {
    const double now = Now();
    // Picks the smallest due time, then the smallest order. With now at 6.0, an entry due at 5.1
    // runs before one due at 5.2 even if it was queued later.
    auto next = _pending.end();
    for (auto it = _pending.begin(); it != _pending.end(); ++it)
      if (it->due <= now && (next == _pending.end() || it->due < next->due ||
                             (it->due == next->due && it->order < next->order)))
        next = it;
    if (next == _pending.end()) return;
    // Copied and erased before it runs: Perform may change _pending, which would invalidate the
    // iterator, and an entry left in place could run twice.
    const Pending due = *next;
    _pending.erase(next);
    Perform(due.clip, due.action);
  }
}

void Animator::Update() {
  // Most animators have nothing due and nothing playing on most frames.
  if (!_pending.empty()) RunDueActions();
  // Runs after the due actions, so a Play that fell due in this Update is already among the
  // visuals advanced here.
  if (!_visuals.empty()) AdvanceVisuals();
}

void Animator::OnDisable() {
  // Parameter values survive being disabled; only waiting and playing work is dropped. Stopping
  // the visuals restores their scales, so an object caught in mid scale-in does not stay shrunken.
  _pending.clear();
  while (!_visuals.empty()) StopVisualAt(_visuals.size() - 1);
}

void Animator::OnRecycled() {
  // Restarting the count is harmless because Rebuild empties _pending, leaving no older entry to
  // compare with.
  _order = 0;
  Rebuild();
}

// Without a game object there is no world to ask, so the time reads as 0.
double Animator::Now() const { return gameObject() ? world().time().time : 0.0; }

}  // namespace suds
