/*
 * Reads colours and event calls from data, runs those calls, and keeps widget values within their
 * limits. The field readers report success as an empty string and failure as a message. Event
 * targets are resolved when the call is made, not when the data is read, so an object destroyed in
 * between is noticed and the remaining calls still run. ScrollRect keeps no list of its own: it
 * asks the content object for its children each time.
 */
#include "platform/UIWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/Animator.h"  // ReadFieldObject
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace suds {

// [SECTION] Colours and event calls in data

bool ParseHexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Two digits make one channel: "#FF8000" gives 255, 128 and 0, so 1, about 0.5 and 0, while
  // alpha keeps its preset 1.
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const std::string pair = text.substr(i, 2);
    // Both characters are checked first because strtol would also take a sign or leading space, as
    // in "+F".
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
      return false;
    channels[c] = static_cast<float>(std::strtol(pair.c_str(), nullptr, 16)) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::string FieldTraits<Color>::Read(const nlohmann::json& j, FieldContext&, Color& v) {
  constexpr const char* kExpected = "expected [r, g, b], [r, g, b, a] with values 0..1, or \"#RRGGBB\"";
  if (j.is_string()) return ParseHexColor(j.get<std::string>(), v) ? std::string() : kExpected;
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return kExpected;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return kExpected;
    const float c = j[i].get<float>();
    // Written as a negation so that NaN, which fails both comparisons, is rejected too.
    if (!(c >= 0 && c <= 1)) return kExpected;
    channels[i] = c;
  }
  v = {channels[0], channels[1], channels[2], channels[3]};
  return {};
}

std::string FieldTraits<UIEventCall>::Read(const nlohmann::json& j, FieldContext& ctx, UIEventCall& v) {
  FieldList f;
  f("target", v.target)("method", v.method);
  std::string problem = ReadFieldObject(j, ctx, f);
  if (problem.empty() && v.method.empty()) problem = "an event call needs a method";
  return problem;
}

namespace {
// A reference never set (the widget's own object) differs from one whose target has gone.
bool NeverSet(const Ref<GameObject>& ref) {
  // Get() gives null in both cases. An expired weak_ptr still refers to its control block, so it
  // orders differently from an empty one; only a reference that never had a target is equivalent
  // to `empty`.
  const std::weak_ptr<const void> empty;
  return !ref.Alive().owner_before(empty) && !empty.owner_before(ref.Alive());
}
}  // namespace

// The list is walked by reference while handlers run, so a caller whose handlers may change it
// passes a copy, as Button::Click and Toggle::Set do.
void InvokeEventCalls(const std::vector<UIEventCall>& calls, const Component& widget) {
  for (const UIEventCall& call : calls) {
    GameObject* target = NeverSet(call.target) ? widget.gameObject() : call.target.Get();
    if (!target) {
      Log::Warn("%s on \"%s\": the object for \"%s\" is gone", widget.TypeName(), widget.name().c_str(),
                call.method.c_str());
      continue;
    }
    if (target->SendMessage(call.method) == 0)
      Log::Warn("%s on \"%s\": nothing on \"%s\" handles \"%s\"", widget.TypeName(), widget.name().c_str(),
                target->name().c_str(), call.method.c_str());
  }
}

// [SECTION] Canvas, Text, Image

std::optional<CanvasRenderMode> EnumTraits<CanvasRenderMode>::FromName(std::string_view name) {
  if (name == "ScreenSpace") return CanvasRenderMode::ScreenSpace;
  if (name == "WorldSpace") return CanvasRenderMode::WorldSpace;
  return std::nullopt;
}

void Canvas::DeclareFields(FieldList& f) { f("renderMode", renderMode)("sortingOrder", sortingOrder); }

void Text::DeclareFields(FieldList& f) { f("text", _text)("color", _color)("fontSize", _fontSize); }

void Text::SetFontSize(int size) { _fontSize = std::clamp(size, 1, 512); }

void Image::DeclareFields(FieldList& f) { f("sprite", _sprite)("fillAmount", _fillAmount)("color", _color); }

// Placed values go through the same limits as values set by code.
void Image::Awake() { SetFillAmount(_fillAmount); }

void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

// [SECTION] ScrollRect

void ScrollRect::DeclareFields(FieldList& f) {
  f("content", content)("vertical", vertical)("horizontal", horizontal);
}

GameObject* ScrollRect::Content() const {
  GameObject* c = content.Get();
  if (!c && !_warned) {
    // Set from a const method, hence mutable; it keeps repeated queries from filling the log.
    _warned = true;
    Log::Warn("ScrollRect on \"%s\" has no content object", name().c_str());
  }
  return c;
}

const std::vector<GameObject*>& ScrollRect::Entries() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<GameObject*> kNone;
  GameObject* c = Content();
  return c ? c->children() : kNone;
}

void ScrollRect::SetNormalizedPosition(float position) {
  // NaN is handled first, since std::clamp would pass it through unchanged.
  _position = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
}

}  // namespace suds
