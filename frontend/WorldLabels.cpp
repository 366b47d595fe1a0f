#include "frontend/WorldLabels.h"

#include <imgui.h>

#include "frontend/SceneCamera.h"
#include "frontend/ShapeRenderer.h"
#include "frontend/WidgetLook.h"
#include "platform/World.h"

namespace suds {

namespace {

// The widgets of one world canvas, in tree order (active objects only).
struct CanvasWidgets {
  std::vector<const Text*> texts;
  std::vector<const Image*> images;
};

void Gather(const GameObject& o, CanvasWidgets& out) {
  if (!o.activeInHierarchy()) return;
  if (const Text* t = o.GetComponent<Text>(); t && t->enabled()) out.texts.push_back(t);
  if (const Image* i = o.GetComponent<Image>(); i && i->enabled()) out.images.push_back(i);
  for (const GameObject* child : o.children()) Gather(*child, out);
}

void DrawCanvas(ImDrawList* dl, ImVec2 at, float scale, const CanvasWidgets& w) {
  const float textSize = 20.0f * scale;
  float badgeRight = at.x;
  bool hasBadge = false;
  for (const Image* image : w.images) {
    if (IsProgressImage(*image)) {
      DrawFillRing(dl, at, 26.0f * scale, image->fillAmount(), ToImColor(image->color()));
    } else {
      const ImVec2 size = DrawSpriteBadge(dl, {badgeRight, at.y - textSize}, textSize * 0.8f, *image);
      badgeRight += size.x + 4 * scale;
      hasBadge = true;
    }
  }
  float y = at.y;
  for (const Text* text : w.texts) {
    // A text's own size counts, so "max" can shout and a count can whisper.
    const float size = textSize * static_cast<float>(text->fontSize()) / 36.0f;
    ImVec2 centre = at;
    if (hasBadge) {
      const float width = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, text->text().c_str()).x;
      centre = {badgeRight + width * 0.5f + 2 * scale, y - textSize * 0.5f};
    } else {
      centre.y = y;
    }
    DrawOutlinedText(dl, centre, size, ToImColor(text->color().a > 0 ? text->color() : Color{}), text->text());
    y += size * 1.1f;
  }
}

}  // namespace

void WorldLabels::Draw(const World& world, const SceneCamera& camera, float uiScale,
                       const std::vector<ShapeLabel>& shapeLabels) const {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (const ShapeLabel& label : shapeLabels)
    if (auto p = camera.ToScreen(label.anchor))
      DrawOutlinedText(dl, {p->x, p->y}, 15.0f * uiScale, IM_COL32(255, 255, 255, 220), label.text);

  std::vector<Canvas*> canvases;
  world.FindObjectsOfType(canvases);
  for (const Canvas* canvas : canvases) {
    if (canvas->renderMode != CanvasRenderMode::WorldSpace || !canvas->enabled()) continue;
    const auto p = camera.ToScreen(canvas->gameObject()->transform().position());
    if (!p) continue;
    CanvasWidgets widgets;
    Gather(*canvas->gameObject(), widgets);
    DrawCanvas(dl, {p->x, p->y}, uiScale, widgets);
  }
}

}  // namespace suds
