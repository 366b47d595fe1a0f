#pragma once
// Tweens: move, local move and local rotate an object over a duration, then call back.
//
//   world.tweens().Move(item, target, 0.3f, Bound(this, [](DryMachine& m) { m.OnItemArrived(); }));
//
// Durations are seconds of game (scaled) time and are exact: easing only shapes the path in
// between. Tweens advance after routines and before LateUpdate.
//
// [SECTION] Callbacks and lifetimes
//   A tween is dropped without calling back when the object it moves is destroyed, and only then.
//   A callback that captures `this` of anyone else (the machine that receives the item, a
//   counter) would run on a freed component if that one went first: bind such callbacks with
//   Bound(owner, fn), which holds the owner weakly and drops the call once the owner is gone.
//   Anything else the callback needs that may go (the moved item itself) it holds as a Ref.
#include <algorithm>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Ref.h"
#include "platform/SmallFunction.h"

namespace suds {

class GameObject;

enum class Ease { Linear, OutQuad, InOutQuad };

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(long id) : _id(id) {}
  long id() const { return _id; }

 private:
  long _id = 0;
};

class Tweener {
 public:
  // Kept inline (no allocation per tween): a capture larger than this does not compile.
  using Callback = SmallFunction<void(), 128>;

  TweenHandle Move(GameObject* target, glm::vec3 worldEnd, float duration, Callback done = {},
                   Ease ease = Ease::Linear);
  TweenHandle LocalMove(GameObject* target, glm::vec3 localEnd, float duration, Callback done = {},
                        Ease ease = Ease::Linear);
  TweenHandle LocalRotate(GameObject* target, glm::vec3 localEulerEnd, float duration, Callback done = {},
                          Ease ease = Ease::Linear);
  // Stops a tween where it is, without calling back.
  void Kill(TweenHandle h);
  // Stops every tween on the object, without calling back.
  void KillAll(const GameObject* target);
  bool IsRunning(TweenHandle h) const;
  size_t running() const { return _tweens.size(); }

  // A running move as it stands, for drawing only (the window lifts items along an arc over
  // their glide); the game never reads it.
  struct MoveView {
    const GameObject* target;
    float progress;  // 0..1 of its duration
    float length;    // world (Move) or parent (LocalMove) units from start to end
  };
  // Calls fn(const MoveView&) for every running move and local move.
  template <class Fn>
  void ForEachMove(Fn&& fn) const {
    for (const Tween& t : _tweens) {
      if (t.killed || t.kind == Kind::LocalRotate) continue;
      const GameObject* target = t.target.Get();
      if (!target) continue;
      const float progress = t.duration > 0 ? std::min(t.elapsed / t.duration, 1.0f) : 1.0f;
      fn(MoveView{target, progress, glm::length(t.toPos - t.fromPos)});
    }
  }

  void Update(float dt);

 private:
  enum class Kind { Move, LocalMove, LocalRotate };
  struct Tween {
    long id;
    Kind kind;
    Ref<GameObject> target;
    glm::vec3 fromPos, toPos;
    glm::quat fromRot, toRot;
    float duration, elapsed;
    Ease ease;
    Callback done;
    bool killed;
  };
  TweenHandle Add(Tween t);
  static void Apply(Tween& t, float f);

  std::vector<Tween> _tweens;
  std::vector<Tween> _added;  // started by callbacks while updating
  bool _updating = false;
  long _nextId = 0;
};

// A callback that calls fn(*owner) while `owner` lives and does nothing once it is destroyed.
// [in] owner: a component, game object or other Trackable; may be null (the callback then does
// nothing). [in] fn: callable with Owner&.
template <class Owner, class Fn>
Tweener::Callback Bound(Owner* owner, Fn fn) {
  return [ref = Ref<Owner>(owner), fn = std::move(fn)]() mutable {
    if (Owner* o = ref.Get()) fn(*o);
  };
}

}  // namespace suds
