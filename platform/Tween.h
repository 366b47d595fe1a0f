#pragma once
// Tweens: move, local move and local rotate an object over a duration, then call back.
//
//   world.tweens().Move(item, target, 0.3f, [this] { OnItemArrived(); });
//
// Durations are seconds of game (scaled) time and are exact: easing only shapes the path in
// between. A tween whose object is destroyed is dropped without calling back. Tweens advance
// after routines and before LateUpdate.
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Ref.h"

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
  using Callback = std::function<void()>;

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

}  // namespace suds
