#include "frontend/Hud.h"

#include <algorithm>
#include <vector>

#include <imgui.h>

#include "frontend/WebBridge.h"
#include "frontend/WidgetLook.h"
#include "platform/UIControls.h"
#include "platform/World.h"

namespace suds {

namespace {

constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground;

bool HasButton(const GameObject& o) {
  if (o.GetComponent<Button>() || o.GetComponent<Toggle>()) return true;
  return std::any_of(o.children().begin(), o.children().end(), [](const GameObject* c) { return HasButton(*c); });
}

// The caption of a button: the first active text on it or under it.
const Text* FirstText(const GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  if (const Text* t = o.GetComponent<Text>()) return t;
  for (const GameObject* c : o.children())
    if (const Text* t = FirstText(*c)) return t;
  return nullptr;
}

ImVec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

// Draws the widgets of `o` and its subtree in order; `row` puts them side by side.
void DrawWidgets(GameObject& o, bool row, bool& first, float uiScale) {
  if (!o.activeInHierarchy()) return;
  ImGui::PushID(&o);
  const auto next = [&] {
    if (row && !first) ImGui::SameLine();
    first = false;
  };
  if (Button* b = o.GetComponent<Button>()) {
    next();
    const Text* caption = FirstText(o);
    const std::string label = (caption && !caption->text().empty() ? caption->text() : o.name()) + "###b";
    ImGui::BeginDisabled(!b->IsClickable());
    if (ImGui::Button(label.c_str(), {0, 34.0f * uiScale})) b->Click();
    ImGui::EndDisabled();
    ImGui::PopID();
    return;  // its caption is drawn on it
  }
  if (Toggle* t = o.GetComponent<Toggle>()) {
    next();
    const Text* caption = FirstText(o);
    const std::string label = (caption && !caption->text().empty() ? caption->text() : o.name()) + "###t";
    ImGui::BeginDisabled(!t->IsClickable());
    if (ImGui::Selectable(label.c_str(), t->isOn(), 0, {0, 30.0f * uiScale})) t->Click();
    ImGui::EndDisabled();
    ImGui::PopID();
    return;
  }
  if (const Image* image = o.GetComponent<Image>(); image && image->enabled()) {
    next();
    if (IsProgressImage(*image)) {
      ImGui::ProgressBar(image->fillAmount(), {120.0f * uiScale, 0}, "");
    } else {
      const ImVec2 at = ImGui::GetCursorScreenPos();
      const ImVec2 size = DrawSpriteBadge(ImGui::GetWindowDrawList(), at, ImGui::GetFontSize() * 0.8f, *image);
      ImGui::Dummy(size);
    }
  }
  if (const Text* text = o.GetComponent<Text>(); text && text->enabled() && !text->text().empty()) {
    next();
    ImGui::PushStyleColor(ImGuiCol_Text, ToVec4(text->color()));
    if (row) ImGui::TextUnformatted(text->text().c_str());
    else ImGui::TextWrapped("%s", text->text().c_str());
    ImGui::PopStyleColor();
  }
  if (ScrollRect* list = o.GetComponent<ScrollRect>()) {
    next();
    ImGui::BeginChild("list", {0, ImGui::GetContentRegionAvail().y * 0.85f}, true);
    for (GameObject* entry : list->Entries()) {
      bool rowFirst = true;
      DrawWidgets(*entry, true, rowFirst, uiScale);
      if (!rowFirst) ImGui::Separator();
    }
    ImGui::EndChild();
    ImGui::PopID();
    return;  // the content object lies under the list
  }
  for (GameObject* child : o.children()) DrawWidgets(*child, row, first, uiScale);
  ImGui::PopID();
}

void DrawLabel(GameObject& o, float uiScale) {
  if (!o.activeInHierarchy()) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const glm::vec3 p = o.transform().localPosition;
  const ImVec2 at{p.x * uiScale, -p.y * uiScale};
  if (const Text* t = o.GetComponent<Text>(); t && t->enabled() && !t->text().empty()) {
    const float size = static_cast<float>(t->fontSize()) * 0.75f * uiScale;
    const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, t->text().c_str());
    // A light pill keeps dark label text readable over the shop.
    dl->AddRectFilled({at.x - 10 * uiScale, at.y - extent.y * 0.5f - 4 * uiScale},
                      {at.x + extent.x + 10 * uiScale, at.y + extent.y * 0.5f + 4 * uiScale},
                      IM_COL32(255, 255, 255, 200), 12 * uiScale);
    dl->AddText(ImGui::GetFont(), size, {at.x, at.y - extent.y * 0.5f}, ToImColor(t->color()), t->text().c_str());
  }
  if (const Image* i = o.GetComponent<Image>(); i && i->enabled() && !i->sprite().empty())
    DrawSpriteBadge(dl, at, 16.0f * uiScale, *i);
  for (GameObject* child : o.children()) DrawLabel(*child, uiScale);
}

}  // namespace

void Hud::DrawPanel(GameObject& panel, float uiScale, float width, float height) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos({vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f},
                          ImGuiCond_Always, {0.5f, 0.5f});
  ImGui::SetNextWindowSize({width, height}, ImGuiCond_Always);
  const std::string title = panel.name() + "###" + std::to_string(reinterpret_cast<uintptr_t>(&panel));
  ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  bool first = true;
  for (GameObject* child : panel.children()) DrawWidgets(*child, false, first, uiScale);
  ImGui::End();
}

void Hud::DrawScreenCanvases(World& world, float uiScale) {
  std::vector<Canvas*> canvases;
  world.FindObjectsOfType(canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const bool upright = screen.y > screen.x;
  const float width = upright ? screen.x * 0.94f : std::min(screen.x * 0.9f, 520.0f * uiScale);
  const float height = screen.y * (upright ? 0.62f : 0.8f);
  for (Canvas* canvas : canvases) {
    if (canvas->renderMode != CanvasRenderMode::ScreenSpace || !canvas->enabled()) continue;
    for (GameObject* top : canvas->gameObject()->children()) {
      if (!top->activeInHierarchy()) continue;
      if (HasButton(*top)) DrawPanel(*top, uiScale, width, height);
      else DrawLabel(*top, uiScale);
    }
  }
}

void Hud::Pause(World& world) {
  if (_paused) return;
  _paused = true;
  _savedTimeScale = world.time().timeScale;
  world.time().timeScale = 0;
}

void Hud::Resume(World& world) {
  if (!_paused) return;
  _paused = false;
  world.time().timeScale = _savedTimeScale;
}

void Hud::DrawSettings(World& world, PlayerSettings& settings, float uiScale) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const float button = 44.0f * uiScale;
  ImGui::SetNextWindowPos({vp->WorkPos.x + vp->WorkSize.x - button - 16 * uiScale, vp->WorkPos.y + 12 * uiScale});
  ImGui::Begin("##pause", nullptr, kOverlay | ImGuiWindowFlags_AlwaysAutoResize);
  if (ImGui::Button(_paused ? ">" : "||", {button, button})) {
    if (_paused) Resume(world);
    else Pause(world);
  }
  ImGui::End();
  if (!_paused) return;

  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const float width = std::min(screen.x * 0.9f, 420.0f * uiScale);
  ImGui::SetNextWindowPos({vp->WorkPos.x + screen.x * 0.5f, vp->WorkPos.y + screen.y * 0.5f}, ImGuiCond_Always,
                          {0.5f, 0.5f});
  ImGui::SetNextWindowSize({width, 0}, ImGuiCond_Always);
  ImGui::Begin("Paused", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  ImGui::Checkbox("Sound", &settings.sound);
  ImGui::BeginDisabled(!settings.sound);
  ImGui::SliderFloat("Volume", &settings.volume, 0.0f, 1.0f, "%.2f");
  ImGui::EndDisabled();
  ImGui::Checkbox("Fullscreen", &settings.fullscreen);
#ifdef __EMSCRIPTEN__
  // In a browser the save moves between devices as a file (frontend/WebBridge.h).
  if (ImGui::Button("Download save", {-1, 40.0f * uiScale})) WebDownloadSave();
  if (ImGui::Button("Load save from file", {-1, 40.0f * uiScale})) WebLoadSaveFromFile();
#endif
  ImGui::Spacing();
  if (ImGui::Button("Resume", {-1, 40.0f * uiScale})) Resume(world);
  ImGui::End();
}

void Hud::Draw(World& world, PlayerSettings& settings, float uiScale) {
  DrawScreenCanvases(world, uiScale);
  DrawSettings(world, settings, uiScale);
}

}  // namespace suds
