#pragma once
// Animator: the small data-driven animation controller of a placed object. Read Component.h first;
// the data format is at the end of this comment.
//
// [SECTION] What it gives
//   Bool and trigger parameters (SetBool, GetBool, SetTrigger, ResetTrigger; parameters() for
//   tests and the frontend). Each parameter change can run a clip: a list of actions that
//   activate or deactivate child objects, play a short visual clip (scale-in, wobble, spin), or
//   call a named method on an object's components (GameObject::SendMessage, "OnActive"), each
//   optionally after a delay in seconds of game time.
//
// [SECTION] Rules
//   - A bool set to the value it already has changes nothing and runs no clip.
//   - A trigger runs its clip at once and is consumed by it. A trigger no clip names stays set
//     until ResetTrigger, so the frontend can show it as motion; firedCount counts every firing.
//   - Parameters no clip names are stored all the same ("Walk", "Holding", "Working").
//   - Actions without a delay run inside the Set call, in their listed order. Delayed actions run
//     in the Animator's Update once due; deactivating the animator's object drops them, as it
//     stops routines.
//   - A clip's `cancels` names parameters whose running clips it cuts short: their pending
//     delayed actions are dropped and their visual clips stopped. That is how "abruptApear"
//     jumps to the final look of "appear" without the transition or its animation events.
//   - An animator that is not active and enabled stores parameters but runs no clips.
//   - A target that names no child is logged once per run and skipped; the game goes on.
//
// [SECTION] Data (fields "parameters" and "clips")
//   "parameters": [{"name": "abruptShowMoney", "kind": "Bool", "value": false}, ...]   optional
//   "clips": [{"parameter": "showMoney", "when": "Fired", "cancels": [],
//              "actions": [{"kind": "Activate", "target": "BuyArea"},
//                          {"kind": "Play", "target": "BuyArea", "clip": "ScaleIn", "duration": 0.3},
//                          {"kind": "Call", "method": "OnActive", "delay": 0.5}]}]
//   `when` is "True", "False" (a bool became true/false) or "Fired" (a trigger). Targets are child
//   paths relative to the animator's object ("Model/Door"); empty means the object itself. A
//   parameter named only by clips gets the kind its clips imply. A "Play" with a duration of 0 or
//   less loops until another Play on the target (clip "None" stops and restores the rest look).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ref.h"

namespace suds {

enum class AnimatorParameterKind { Bool, Trigger };
enum class AnimatorChange { True, False, Fired };
enum class AnimatorActionKind { Activate, Deactivate, Play, Call };
enum class AnimatorVisualClip { None, ScaleIn, Wobble, Spin };

template <>
struct EnumTraits<AnimatorParameterKind> {
  static std::optional<AnimatorParameterKind> FromName(std::string_view name);
};
template <>
struct EnumTraits<AnimatorChange> {
  static std::optional<AnimatorChange> FromName(std::string_view name);
};
template <>
struct EnumTraits<AnimatorActionKind> {
  static std::optional<AnimatorActionKind> FromName(std::string_view name);
};
template <>
struct EnumTraits<AnimatorVisualClip> {
  static std::optional<AnimatorVisualClip> FromName(std::string_view name);
};
const char* ToString(AnimatorVisualClip clip);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  bool value = false;    // a bool's value; a trigger: set and not yet consumed
  int firedCount = 0;    // a trigger: times fired since creation
  double changedAt = 0;  // game time of the last change or firing
};

struct AnimatorAction {
  AnimatorActionKind kind = AnimatorActionKind::Activate;
  std::string target;  // child path from the animator's object; empty: the object itself
  AnimatorVisualClip clip = AnimatorVisualClip::None;  // Play
  float duration = 0.3f;                               // Play, seconds; <= 0 loops
  std::string method;                                  // Call
  float delay = 0;                                     // seconds of game time after the change
};

struct AnimatorClip {
  std::string parameter;
  AnimatorChange when = AnimatorChange::Fired;
  std::vector<AnimatorAction> actions;
  std::vector<std::string> cancels;  // parameters whose running clips this one cuts short
};

// A visual clip playing on one object, as the frontend reads it.
struct AnimatorVisual {
  Ref<GameObject> target;
  AnimatorVisualClip clip = AnimatorVisualClip::None;
  double startTime = 0;  // game time
  float duration = 0;    // seconds; <= 0 loops until replaced
  std::string parameter;  // the parameter whose clip started it
  glm::vec3 restScale{1.0f};  // the target's scale before the clip; restored when it ends
};

// Reads a JSON object into declared fields, reporting the first unknown key or bad value. The
// struct kinds below (and the widgets' event calls) are read through it.
std::string ReadFieldObject(const nlohmann::json& j, FieldContext& ctx, const FieldList& fields);

// Struct kinds for the prefab data; unknown keys are reported like unknown fields.
template <>
struct FieldTraits<AnimatorParameter> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, AnimatorParameter& v);
};
template <>
struct FieldTraits<AnimatorAction> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, AnimatorAction& v);
};
template <>
struct FieldTraits<AnimatorClip> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, AnimatorClip& v);
};

class Animator : public Component {
  SUDS_COMPONENT(Animator)
 public:
  // Prefab data. Clips added later run too; the parameters they imply appear on first use, or at
  // once after Rebuild().
  std::vector<AnimatorParameter> declaredParameters;
  std::vector<AnimatorClip> clips;

  void DeclareFields(FieldList& fields) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  // Back to the template's parameter values, with nothing playing or waiting.
  void OnRecycled() override;

  // Parameters from declaredParameters and the clips; current values are reset.
  void Rebuild();

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false for an unknown name
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;  // set and not yet consumed
  int FiredCount(std::string_view name) const;

  // Every parameter, in declaration order then first use; null for an unknown name.
  const std::vector<AnimatorParameter>& parameters() const {
    EnsureBuilt();
    return _parameters;
  }
  const AnimatorParameter* FindParameter(std::string_view name) const;
  // Visual clips playing now.
  const std::vector<AnimatorVisual>& visuals() const { return _visuals; }
  // Delayed actions still waiting.
  size_t pendingActions() const { return _pending.size(); }

 private:
  struct Pending {
    double due;
    long order;
    // Indices, not pointers: a called method may add clips while actions wait.
    size_t clip;
    size_t action;
    std::string parameter;
  };

  void EnsureBuilt() const;
  AnimatorParameter* Lookup(std::string_view name) const;
  AnimatorParameter& Obtain(std::string_view name, AnimatorParameterKind kind);
  void OnChange(const AnimatorParameter& p, AnimatorChange change);
  void RunClip(size_t clip);
  void Cancel(const std::string& parameter);
  void Perform(size_t clip, size_t action);
  void PlayVisual(GameObject* target, const std::string& parameter, const AnimatorAction& action);
  void StopVisualAt(size_t index);
  void AdvanceVisuals();
  void RunDueActions();
  GameObject* ResolveTarget(const AnimatorAction& action) const;
  double Now() const;

  // Built on first use from the data, so a Set before Awake (inside a build) sees the defaults.
  mutable std::vector<AnimatorParameter> _parameters;
  mutable bool _built = false;
  std::vector<AnimatorVisual> _visuals;
  std::vector<Pending> _pending;
  long _order = 0;
};

}  // namespace suds
