/*
 * Projects points of the shop onto the screen and draws icons, prices, rings and texts there in
 * ImGui's background draw list, so an ImGui frame must already be running. Status markers and pad
 * icons go in first, then the canvases, then feedback and guidance; a draw list paints in order,
 * so later groups cover earlier ones. For a canvas, Gather flattens the object tree into three
 * lists, and DrawCanvas chooses the layout by which lists are filled. The collected widget and
 * shape pointers live only for one call, so nothing is kept that a destroyed object could leave
 * dangling.
 */
#include "frontend/WorldLabels.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <imgui.h>

#include "frontend/Icons.h"
#include "frontend/SceneCamera.h"
#include "frontend/WidgetLook.h"
#include "platform/Shape.h"
#include "platform/World.h"
#include "presentation/SceneOrder.h"

namespace suds {

namespace {

// [SECTION] Canvases

struct CanvasWidgets {
  std::vector<const Text*> texts;
  std::vector<const Image*> pictures;
  std::vector<const Image*> progress;
};

// Depth first, parent before children, so front() of a list is the first match in hierarchy order.
// An inactive object cuts off its whole subtree.
void Gather(const GameObject& o, CanvasWidgets& out) {
  if (!o.activeInHierarchy()) return;
  // A text that is empty or just one space is left out, so it neither widens a bubble nor takes up
  // a line.
  if (const Text* t = o.GetComponent<Text>(); t && t->enabled() && !t->text().empty() && t->text() != " ")
    out.texts.push_back(t);
  // An image lands in exactly one list, and the choice matters: a single entry in pictures turns
  // the whole canvas into a bubble.
  if (const Image* i = o.GetComponent<Image>(); i && i->enabled())
    (IsProgressImage(*i) ? out.progress : out.pictures).push_back(i);
  for (const GameObject* child : o.children()) Gather(*child, out);
}

// Zero alpha falls back to the default Color, so the text is not drawn fully transparent; a
// partial alpha is kept.
ImU32 TextColour(const Text& t) { return ToImColor(t.color().a > 0 ? t.color() : Color{}); }

// A customer's wish: the item's icon and how many are still wanted.
void DrawWishBubble(ImDrawList* dl, ImVec2 at, float s, const CanvasWidgets& w) {
  // The caller must pass at least one picture, since front() is read unchecked. Only the first
  // picture and first text are used. `at` is the bottom middle: with s = 1 and a count 30 pixels
  // wide, the bubble is 8 + 44 + 4 + 30 + 8 = 94 wide and 52 high, and 60 wide without a count.
  const float icon = 44 * s, pad = 8 * s, textSize = 24 * s;
  const std::string count = w.texts.empty() ? std::string() : w.texts.front()->text();
  const ImVec2 extent = TextExtent(textSize, count);
  const float width = pad + icon + (count.empty() ? 0 : 4 * s + extent.x) + pad;
  const float height = icon + pad;
  const ImVec2 min{at.x - width * 0.5f, at.y - height};
  DrawBubble(dl, min, {min.x + width, at.y}, true);
  DrawIcon(dl, {min.x + pad + icon * 0.5f, min.y + height * 0.5f}, icon, w.pictures.front()->sprite());
  if (!count.empty())
    dl->AddText(ImGui::GetFont(), textSize, {min.x + pad + icon + 4 * s, min.y + (height - extent.y) * 0.5f},
                IM_COL32(43, 45, 66, 255), count.c_str());
}

// Centred on `at` both ways. With s = 1 and a price 40 pixels wide, the pill is 6 + 26 + 4 + 40 +
// 9 = 85 by 32 pixels.
void DrawPrice(ImDrawList* dl, ImVec2 at, float s, const std::string& price) {
  const float textSize = 24 * s, coin = 26 * s, pad = 6 * s;
  const ImVec2 extent = TextExtent(textSize, price);
  const float width = pad + coin + 4 * s + extent.x + pad * 1.5f, height = coin + pad;
  const ImVec2 min{at.x - width * 0.5f, at.y - height * 0.5f};
  // The shadow lies two scaled pixels lower and has to be drawn before the pill that covers it.
  DrawPill(dl, {min.x, min.y + 2 * s}, {min.x + width, min.y + height + 2 * s}, IM_COL32(20, 24, 28, 90));
  DrawPill(dl, min, {min.x + width, min.y + height}, IM_COL32(43, 45, 66, 215));
  DrawIcon(dl, {min.x + pad + coin * 0.5f, at.y}, coin, hud_icon::kCoin);
  DrawNumber(dl, {min.x + pad + coin + 4 * s, at.y - extent.y * 0.5f}, textSize, IM_COL32_WHITE, price);
}

void DrawCanvas(ImDrawList* dl, ImVec2 at, float s, const CanvasWidgets& w) {
  // A picture wins over everything else: rings on the same canvas, and texts after the first, are
  // then not drawn.
  if (!w.pictures.empty()) return DrawWishBubble(dl, at, s, w);
  for (const Image* ring : w.progress) {
    // A white disc keeps the ring readable over any floor; an empty buy ring stays faint.
    const float radius = 26 * s;
    if (ring->fillAmount() > 0) DrawDisc(dl, at, radius, IM_COL32(255, 255, 255, 150));
    DrawFillRing(dl, at, radius, ring->fillAmount(), ToImColor(ring->color()));
  }
  // Texts run downwards from the canvas point in gathered order; y is where the next one goes.
  float y = at.y;
  for (const Text* text : w.texts) {
    const std::string& s_ = text->text();
    // "$250" is drawn as a coin and "250". A bare "$" has no amount and falls through to the
    // outlined text.
    if (s_.size() > 1 && s_[0] == '$') {
      DrawPrice(dl, {at.x, y}, s, s_.substr(1));
      y += 34 * s;
      continue;
    }
    // A text's own size counts, so "max" can shout and a count can whisper.
    const float size = 22.0f * s * static_cast<float>(text->fontSize()) / 36.0f;
    // With s = 1, a font size of 36 gives 22 pixels and 72 gives 44.
    DrawOutlinedText(dl, {at.x, y}, size, TextColour(*text), s_);
    y += size * 1.1f;
  }
}

// [SECTION] Status icons and floor pads

struct Marker {
  // World position, already lifted above the shape it came from.
  glm::vec3 at;
  int urgency;  // higher wins among the markers of one machine
  const char* icon;
};

bool UnderRepairSpot(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->name() == "RepairSpot") return true;
  return false;
}

// The status a marker shape stands for, or null for a shape that marks nothing.
const char* StatusIcon(const Shape& shape, int& urgency) {
  // Labels match exactly, case included. `urgency` is written only on a match, so the caller sets
  // it beforehand.
  const std::string& l = shape.label;
  if (l == "!") {
    const bool broken = UnderRepairSpot(*shape.gameObject());
    urgency = broken ? 3 : 1;
    return broken ? hud_icon::kBroken : hud_icon::kNeeds;
  }
  if (l == "ready") return urgency = 2, hud_icon::kReady;
  if (l == "UP") return urgency = 0, hud_icon::kUpgrade;
  return nullptr;
}

// An exact match by linear search; null means the pad gets no icon.
const char* PadIcon(std::string_view label) {
  struct Row {
    std::string_view label;
    const char* icon;
  };
  static constexpr Row kPads[] = {
      {"load", hud_icon::kLoad},  {"take", hud_icon::kTake},   {"pick up", hud_icon::kTake},
      {"$", hud_icon::kCoin},     {"fix", hud_icon::kBroken},  {"staff", hud_icon::kStaff},
      {"donate", hud_icon::kHeart}, {"colourant in", "UI/ItemIcon/Abluent"},
      {"clean", "UI/DemandIcon/CleanClothes"}, {"ironed", "UI/DemandIcon/IroningClothes"},
      {"packed", "UI/DemandIcon/PackageClothes"}, {"VIP", hud_icon::kGift},
  };
  for (const Row& r : kPads)
    if (r.label == label) return r.icon;
  return nullptr;
}

void DrawPad(ImDrawList* dl, const SceneCamera& camera, const Shape& shape, const char* icon) {
  const Transform& t = shape.gameObject()->transform();
  const glm::vec3 c = t.TransformPoint(shape.center) + glm::vec3(0, 0.015f, 0);
  const glm::vec3 scale = t.lossyScale();
  // The icon's square spans 72% of the shorter side: a pad of 2 by 1 at scale 1 gives half = 0.36.
  // The corners are offset along the world axes, so a pad's own rotation does not turn its icon.
  const float half = 0.36f * std::min(shape.size.x * scale.x, shape.size.z * scale.z);
  // Screen-upright on the floor: the far edge is the icon's top.
  const glm::vec3 corners[4] = {c + glm::vec3(-half, 0, half), c + glm::vec3(half, 0, half),
                                c + glm::vec3(half, 0, -half), c + glm::vec3(-half, 0, -half)};
  ImVec2 screen[4];
  for (int i = 0; i < 4; ++i) {
    const auto p = camera.ToScreen(corners[i]);
    // One corner that cannot be projected drops the whole icon, as a quad needs all four.
    if (!p) return;
    screen[i] = {p->x, p->y};
  }
  DrawIconQuad(dl, screen, icon, 0.85f);
}

// Pad icons are drawn during the first loop, while status markers are only collected and drawn in
// the second, so a status icon always lies over the pad icons.
void DrawMarkers(ImDrawList* dl, const World& world, const SceneCamera& camera, float s, double seconds) {
  std::vector<const Shape*> shapes;
  world.ForEachOfClass<Shape>([&shapes](const Shape& shape) {
    if (shape.enabled() && !shape.label.empty()) shapes.push_back(&shape);
  });
  SortInSceneOrder(shapes);  // which of two near markers stays, and what draws over what
  std::vector<Marker> markers;
  for (const Shape* shape : shapes) {
    // A quad is treated as a pad even when its label is unknown, so it never becomes a status
    // marker.
    if (shape->kind == ShapeKind::Quad) {
      if (const char* icon = PadIcon(shape->label)) DrawPad(dl, camera, *shape, icon);
      continue;
    }
    int urgency = 0;
    const char* icon = StatusIcon(*shape, urgency);
    if (!icon) continue;
    const glm::vec3 at = shape->gameObject()->transform().TransformPoint(shape->center) + glm::vec3(0, 0.5f, 0);
    // One status per machine: a nearer, more urgent marker replaces this one.
    auto same = std::find_if(markers.begin(), markers.end(), [&](const Marker& m) {
      // Height is ignored. Offsets of 1 and 1.4 give 2.96, below 3.24, so both markers count as
      // one machine.
      const glm::vec2 d{m.at.x - at.x, m.at.z - at.z};
      return glm::dot(d, d) < 1.8f * 1.8f;
    });
    // Distance only decides whether two markers match; urgency alone decides which stays, and a
    // tie keeps the earlier one in scene order. A broken marker (3) thus replaces a ready one (2),
    // taking over its position too.
    if (same == markers.end()) markers.push_back({at, urgency, icon});
    else if (urgency > same->urgency) *same = {at, urgency, icon};
  }
  for (const Marker& m : markers) {
    const auto p = camera.ToScreen(m.at);
    if (!p) continue;
    // Urgent icons swing 4 scaled pixels up and down, about once every 1.26 seconds, all in step.
    // Urgency 0 stands still and is drawn smaller.
    const float bob = m.urgency > 0 ? static_cast<float>(std::sin(seconds * 5.0)) * 4 * s : 0.0f;
    DrawIcon(dl, {p->x, p->y + bob}, (m.urgency > 0 ? 46 : 40) * s, m.icon);
  }
}

}  // namespace

void WorldLabels::Draw(World& world, const SceneCamera& camera, float uiScale, const std::vector<ShopEvent>& events) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  DrawMarkers(dl, world, camera, uiScale, world.time().time);
  std::vector<const Canvas*> canvases;
  world.ForEachOfClass<Canvas>([&canvases](const Canvas& c) {
    // Whether the object is active is tested later by Gather, which leaves the lists empty for an
    // inactive one, so DrawCanvas draws nothing.
    if (c.renderMode == CanvasRenderMode::WorldSpace && c.enabled()) canvases.push_back(&c);
  });
  SortInSceneOrder(canvases);  // a later bubble draws over an earlier one
  for (const Canvas* canvas : canvases) {
    const auto p = camera.ToScreen(canvas->gameObject()->transform().position());
    if (!p) continue;
    CanvasWidgets widgets;
    Gather(*canvas->gameObject(), widgets);
    DrawCanvas(dl, {p->x, p->y}, uiScale, widgets);
  }
  // Feedback advances by ImGui's frame time, capped so that a stall of 2 seconds moves it on by
  // only 0.1.
  _feedback.Draw(events, camera, uiScale, std::clamp(ImGui::GetIO().DeltaTime, 0.0f, 0.1f));
  _guidance.Draw(world, camera, uiScale, world.time().time);
}

}  // namespace suds
