#pragma once
// UI widget state: the display widgets the frontend draws. Read Component.h first; the pressable
// controls (Button, Toggle, ToggleGroup) are in UIControls.h.
//
// [SECTION] What it gives
//   Color         an RGBA colour; in data [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"
//   UIEventCall   a method called by name on a placed object (data-wired click and change handlers)
//   Canvas        screen-space or world-space root of a widget tree
//   Text          a label: text, colour, font size
//   Image         a sprite by resource path, a fill amount 0..1 (progress bars and rings), a colour
//   ScrollRect    a scrolling list: its entries are the children of its content object
//
// Widgets hold state only; game code sets it, the frontend draws it, tests read it. Whether a
// widget shows is its object's active flag.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ref.h"

namespace suds {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// "#RRGGBB" or "#RRGGBBAA" into `out`; false (out untouched) for anything else.
bool ParseHexColor(const std::string& text, Color& out);

template <>
struct FieldTraits<Color> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, Color& v);
};

// `target`'s components handle `method` (GameObject::SendMessage). An empty target means the
// object the widget is on.
struct UIEventCall {
  Ref<GameObject> target;
  std::string method;
};
template <>
struct FieldTraits<UIEventCall> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, UIEventCall& v);
};
// Runs the data-wired calls of `widget`; a target gone or without a handler is logged and skipped.
void InvokeEventCalls(const std::vector<UIEventCall>& calls, const Component& widget);

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
template <>
struct EnumTraits<CanvasRenderMode> {
  static std::optional<CanvasRenderMode> FromName(std::string_view name);
};

class Canvas : public Component {
  SUDS_COMPONENT(Canvas)
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  int sortingOrder = 0;  // higher draws on top among screen-space canvases

  void DeclareFields(FieldList& fields) override;
};

class Text : public Component {
  SUDS_COMPONENT(Text)
 public:
  void DeclareFields(FieldList& fields) override;

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  int fontSize() const { return _fontSize; }
  void SetFontSize(int size);  // [Limits: 1..512 pixels]; clamped

 private:
  std::string _text;
  Color _color{0, 0, 0, 1};
  int _fontSize = 24;
};

class Image : public Component {
  SUDS_COMPONENT(Image)
 public:
  void DeclareFields(FieldList& fields) override;
  void Awake() override;

  // Resource path of the picture ("UI/DemandIcon/CleanShoes"); empty shows no picture.
  const std::string& sprite() const { return _sprite; }
  // Assigned in place: a picture set again and again (a customer's demand icon) keeps its room.
  void SetSprite(std::string_view path) { _sprite.assign(path); }
  float fillAmount() const { return _fillAmount; }
  // [Limits: 0..1]; clamped. A value that is not a number (a 0/0 progress) reads as 0.
  void SetFillAmount(float amount);
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }

 private:
  std::string _sprite;
  float _fillAmount = 1;
  Color _color;
};

class ScrollRect : public Component {
  SUDS_COMPONENT(ScrollRect)
 public:
  Ref<GameObject> content;  // its children are the list entries, in order
  bool vertical = true;
  bool horizontal = false;

  void DeclareFields(FieldList& fields) override;

  // Null (and logged once) when no content object is set.
  GameObject* Content() const;
  // The entries in list order; empty without content. Inactive entries are included.
  const std::vector<GameObject*>& Entries() const;
  // Scroll position, 0 = start of the list, 1 = end. [Limits: 0..1]; clamped.
  float normalizedPosition() const { return _position; }
  void SetNormalizedPosition(float position);

 private:
  float _position = 0;
  mutable bool _warned = false;
};

}  // namespace suds
