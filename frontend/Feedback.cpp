/*
 * Turns shop events into short-lived effects: rising gain texts and confetti bursts. Draw first
 * ages and drops old effects, then adds the new events, then paints, so a new effect is first
 * painted at age zero. Positions are projected again on each draw, so effects follow the camera,
 * and texts are painted after bursts to stay on top.
 */
#include "frontend/Feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <imgui.h>

#include "frontend/SceneCamera.h"
#include "frontend/WidgetLook.h"
#include "presentation/NumberTool.h"

namespace suds {

namespace {

constexpr float kPopupSeconds = 1.1f, kBurstSeconds = 0.9f;
constexpr float kMergeSeconds = 0.35f;  // gains this close together read as one "+N"

const ImU32 kConfetti[] = {IM_COL32(255, 195, 0, 255), IM_COL32(58, 134, 255, 255), IM_COL32(255, 77, 109, 255),
                           IM_COL32(82, 183, 136, 255), IM_COL32(131, 56, 236, 255)};

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

void DrawPopup(ImDrawList* dl, const SceneCamera& camera, const Feedback::Popup& p, float s) {
  const auto at = camera.ToScreen(p.at);
  if (!at) return;
  const float t = std::clamp(p.age / kPopupSeconds, 0.0f, 1.0f);
  const float alpha = t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f;
  // Swells from 0.6 to 1.1 over the first 15% of life, then settles to 1.0 by 25%; both branches
  // meet at 1.1.
  const float pop = t < 0.15f ? 0.6f + t / 0.15f * 0.5f : 1.1f - std::min(0.1f, (t - 0.15f));
  const std::string text = "+" + NumberTool::DoubleToKMB(p.amount, 2);
  DrawOutlinedText(dl, {at->x, at->y - 70 * s * EaseOut(t)}, 34 * s * pop, IM_COL32(255, 214, 10, static_cast<int>(alpha * 255)),
                   text);
}

void DrawBurst(ImDrawList* dl, const SceneCamera& camera, const Feedback::Burst& b, float s) {
  const auto at = camera.ToScreen(b.at);
  if (!at) return;
  const float t = std::clamp(b.age / kBurstSeconds, 0.0f, 1.0f);
  const int alpha = static_cast<int>((1.0f - t) * 255);
  dl->AddCircle({at->x, at->y}, (20 + 110 * EaseOut(t)) * s, IM_COL32(255, 255, 255, alpha), 40, 6 * s * (1 - t) + 1);
  constexpr int kPieces = 18;
  for (int i = 0; i < kPieces; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kPieces + static_cast<float>(i % 3) * 0.2f;
    // Speed derives from the index, so a piece keeps its path between frames without stored state:
    // piece 1 gets 157, piece 2 gets 134.
    const float speed = (120 + static_cast<float>((i * 37) % 60)) * s;
    const float x = at->x + std::cos(angle) * speed * EaseOut(t);
    const float y = at->y - std::sin(angle) * speed * EaseOut(t) + 160 * s * t * t;  // and falls
    // Clears the top byte, where ImGui's default packing holds alpha, before putting in the faded
    // value.
    const ImU32 c = (kConfetti[i % 5] & 0x00FFFFFF) | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
    const float r = 6 * s;
    dl->AddRectFilled({x - r, y - r * 0.5f}, {x + r, y + r * 0.5f}, c, 2 * s);
  }
}

// Keeps the survivors in order, which Answer needs to find the newest popup at the back.
template <class T>
void Age(std::vector<T>& items, float dt, float life) {
  for (T& item : items) item.age += dt;
  items.erase(std::remove_if(items.begin(), items.end(), [life](const T& i) { return i.age >= life; }), items.end());
}

}  // namespace

void Feedback::Answer(const ShopEvent& e) {
  switch (e.kind) {
    case ShopEvent::Kind::MoneyIn:
      // Merging leaves the age alone, so the window runs from the popup's first gain: with gains
      // at 0, 0.2 and 0.4 seconds, the second joins the first and the third starts a new text.
      if (!_popups.empty() && _popups.back().age < kMergeSeconds) {
        _popups.back().amount += e.amount;
        _popups.back().at = e.at;
      } else {
        _popups.push_back({e.at, e.amount, 0});
      }
      break;
    case ShopEvent::Kind::MachineOpened:
    case ShopEvent::Kind::AreaOpened: _bursts.push_back({e.at, 0}); break;
    case ShopEvent::Kind::Purchase: break;
  }
}

void Feedback::Draw(const std::vector<ShopEvent>& events, const SceneCamera& camera, float s, float dt) {
  Age(_popups, dt, kPopupSeconds);
  Age(_bursts, dt, kBurstSeconds);
  for (const ShopEvent& e : events) Answer(e);
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (const Burst& b : _bursts) DrawBurst(dl, camera, b, s);
  for (const Popup& p : _popups) DrawPopup(dl, camera, p, s);
}

}  // namespace suds
