/*
 * Moves and turns objects over time. The start methods capture the present pose and hand a tween
 * to Add, which returns a handle by id; Update then advances each live tween, applies its eased
 * value and runs its callback at the end. Killing only sets a flag, and Update erases flagged
 * tweens after its loop. Tweens added during that loop wait in _added, so _tweens never changes
 * size while it is walked.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace suds {

namespace {
float Shape(Ease e, float f) {
  switch (e) {
    case Ease::Linear: return f;
    // Fast at first, then slowing: f 0.5 gives 0.75.
    case Ease::OutQuad: return 1 - (1 - f) * (1 - f);
    // Two parabolas that meet at 0.5: f 0.25 gives 0.125 and f 0.75 gives 0.875.
    case Ease::InOutQuad: return f < 0.5f ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
  }
  return f;
}
}  // namespace

TweenHandle Tweener::Add(Tween t) {
  t.id = ++_nextId;
  t.elapsed = 0;
  t.killed = false;
  (_updating ? _added : _tweens).push_back(std::move(t));
  return TweenHandle(_nextId);
}

TweenHandle Tweener::Move(GameObject* target, glm::vec3 worldEnd, float duration, Callback done, Ease ease) {
  // With no target the handle is empty and the callback never runs.
  if (!target) return {};
  return Add({0, Kind::Move, target, target->transform().position(), worldEnd, {}, {}, duration, 0, ease,
              std::move(done), false});
}

TweenHandle Tweener::LocalMove(GameObject* target, glm::vec3 localEnd, float duration, Callback done, Ease ease) {
  if (!target) return {};
  return Add({0, Kind::LocalMove, target, target->transform().localPosition, localEnd, {}, {}, duration, 0, ease,
              std::move(done), false});
}

TweenHandle Tweener::LocalRotate(GameObject* target, glm::vec3 localEulerEnd, float duration, Callback done,
                                 Ease ease) {
  if (!target) return {};
  glm::quat to(glm::radians(localEulerEnd));
  return Add({0, Kind::LocalRotate, target, {}, {}, target->transform().localRotation, to, duration, 0, ease,
              std::move(done), false});
}

// The object stays where the last Update left it and the callback is not run. Both lists are
// searched, as a callback may kill a tween that was only just added.
void Tweener::Kill(TweenHandle h) {
  for (auto* list : {&_tweens, &_added})
    for (auto& t : *list)
      if (t.id == h.id()) t.killed = true;
}

void Tweener::KillAll(const GameObject* target) {
  for (auto* list : {&_tweens, &_added})
    for (auto& t : *list)
      if (t.target.Get() == target) t.killed = true;
}

bool Tweener::IsRunning(TweenHandle h) const {
  for (const auto* list : {&_tweens, &_added})
    for (const auto& t : *list)
      if (t.id == h.id() && !t.killed) return true;
  return false;
}

// The target must be alive, which Update checks first, as it is used here without a test.
void Tweener::Apply(Tween& t, float f) {
  GameObject* o = t.target.Get();
  Transform& tr = o->transform();
  const float s = Shape(t.ease, f);
  switch (t.kind) {
    // Converted through the present parent on each step, so the path stays in world space even if
    // the parent moves; LocalMove goes along with the parent.
    case Kind::Move: tr.SetPosition(glm::mix(t.fromPos, t.toPos, s)); break;
    case Kind::LocalMove: tr.localPosition = glm::mix(t.fromPos, t.toPos, s); break;
    case Kind::LocalRotate: tr.localRotation = glm::slerp(t.fromRot, t.toRot, s); break;
  }
}

void Tweener::Update(float dt) {
  _updating = true;
  for (size_t i = 0; i < _tweens.size(); ++i) {
    Tween& t = _tweens[i];
    if (t.killed) continue;
    GameObject* o = t.target.Get();
    if (!o || o->destroyed()) {
      t.killed = true;  // dropped silently: nobody is left to hear the callback
      continue;
    }
    t.elapsed += dt;
    const bool finished = t.elapsed >= t.duration;
    // A finished tween lands exactly on its end: 0.52 elapsed of 0.5 gives 1, not 1.04. This also
    // avoids dividing by a zero duration.
    Apply(t, finished || t.duration <= 0 ? 1.0f : t.elapsed / t.duration);
    if (!finished) continue;
    // Set before the callback, so that IsRunning already answers false inside it.
    t.killed = true;
    if (t.done) {
      Callback done = std::move(t.done);  // the callback may start tweens and grow the list
      done();
    }
  }
  _updating = false;
  std::erase_if(_tweens, [](const Tween& t) { return t.killed; });
  // Merged after the loop, so these tweens take their first step in the next Update.
  for (auto& t : _added) _tweens.push_back(std::move(t));
  _added.clear();
}

}  // namespace suds
