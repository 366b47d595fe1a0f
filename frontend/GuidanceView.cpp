#include "frontend/GuidanceView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <imgui.h>

#include "carry/PlayerController.h"
#include "frontend/Icons.h"
#include "frontend/SceneCamera.h"
#include "frontend/WidgetLook.h"
#include "machines/MachineCell.h"
#include "platform/World.h"
#include "shop/GameMgr.h"
#include "presentation/HudLayout.h"

namespace suds {

namespace {

constexpr float kTrailStep = 0.7f;     // world units between the trail's dots
constexpr float kTrailNear = 1.2f;     // no trail when the goal is this close
constexpr float kArrowLift = 90.0f;    // 720-line pixels above the goal

// The arrow picture (tip up) turned so its tip points along `dir` (unit, screen).
void DrawTurnedArrow(ImDrawList* dl, glm::vec2 centre, float size, glm::vec2 dir) {
  const glm::vec2 up = dir * (size * 0.5f);             // toward the tip
  const glm::vec2 right{-up.y, up.x};                   // the picture's right
  const auto corner = [&](float x, float y) {
    const glm::vec2 p = centre + right * x - up * y;    // y down in the picture
    return ImVec2{p.x, p.y};
  };
  if (const IconImage icon = IconPicture(hud_icon::kArrow, size)) {
    dl->AddImageQuad(icon.texture, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), icon.Uv(0, 0),
                     icon.Uv(1, 0), icon.Uv(1, 1), icon.Uv(0, 1));
  } else {
    dl->AddTriangleFilled(corner(0, -1), corner(1, 0.2f), corner(-1, 0.2f), IM_COL32(255, 214, 10, 255));
  }
}

}  // namespace

void GuidanceView::DrawGoal(World& world, const SceneCamera& camera, float s, double seconds) {
  _arrow = {};
  _goal = NextGoal(world);
  if (_goal.step == GuidanceStep::None) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const GameObject* player = world.FindWithTag("Player");
  // The trail: dots on the floor from the player to the goal, drifting toward it.
  if (player) {
    glm::vec3 from = player->transform().position();
    from.y = 0.03f;
    glm::vec3 to = _goal.position;
    to.y = 0.03f;
    const float length = glm::length(to - from);
    if (length > kTrailNear) {
      const float drift = static_cast<float>(std::fmod(seconds * 1.5, 1.0)) * kTrailStep;
      for (float d = kTrailStep * 0.5f + drift; d < length - 0.5f; d += kTrailStep) {
        const auto p = camera.ToScreen(from + (to - from) * (d / length));
        if (!p) continue;
        const float fade = std::min(1.0f, d / 1.5f);
        // Pictures, not ImGui's circles: a trail across the shop is dozens of dots.
        DrawDisc(dl, {p->x, p->y}, 7 * s, IM_COL32(255, 214, 10, static_cast<int>(200 * fade)));
        DrawRing(dl, {p->x, p->y}, 7 * s, IM_COL32(43, 45, 66, static_cast<int>(120 * fade)));
      }
    }
  }
  const float size = 64 * s;
  // Hung a fixed height above the goal's point on the screen, so its tip is right over the goal
  // whatever the camera's tilt.
  std::optional<glm::vec2> onScreen = camera.ToScreen(_goal.position);
  if (onScreen) onScreen->y -= kArrowLift * s;
  const glm::vec2 screen{static_cast<float>(camera.width), static_cast<float>(camera.height)};
  const float topBand = HudLayout::TopBar(camera.width, camera.height).max.y;
  const bool inside = onScreen && onScreen->x > size * 0.5f && onScreen->x < screen.x - size * 0.5f &&
                      onScreen->y > topBand + size * 0.5f && onScreen->y < screen.y - size * 0.5f;
  if (inside) {
    const float bob = static_cast<float>(std::sin(seconds * 5.0)) * 10 * s;
    _arrow = {true, false, {onScreen->x, onScreen->y + bob}, {0, 1}};
    DrawTurnedArrow(dl, _arrow.at, size, _arrow.pointing);
    return;
  }
  // Off screen: on the edge, toward where the goal lies (seen from the screen's middle).
  const glm::vec2 middle = screen * 0.5f;
  glm::vec2 toward;
  if (const auto ground = camera.ToScreen(_goal.position)) toward = *ground - middle;
  else {
    // Behind the camera: its direction on the floor, seen from above.
    const glm::vec3 d = _goal.position - camera.position;
    toward = {d.x, d.z > 0 ? -std::abs(d.z) : std::abs(d.z)};
  }
  if (glm::dot(toward, toward) < 1e-6f) toward = {0, 1};
  const glm::vec2 dir = glm::normalize(toward);
  const glm::vec2 lo{size, topBand + size}, hi{screen.x - size, screen.y - size};
  // The farthest point along dir from the middle that stays inside [lo, hi].
  float t = 1e9f;
  if (dir.x > 1e-6f) t = std::min(t, (hi.x - middle.x) / dir.x);
  if (dir.x < -1e-6f) t = std::min(t, (lo.x - middle.x) / dir.x);
  if (dir.y > 1e-6f) t = std::min(t, (hi.y - middle.y) / dir.y);
  if (dir.y < -1e-6f) t = std::min(t, (lo.y - middle.y) / dir.y);
  _arrow = {true, true, middle + dir * std::max(t, 0.0f), dir};
  dl->AddCircleFilled({_arrow.at.x, _arrow.at.y}, size * 0.55f, IM_COL32(43, 45, 66, 170), 24);
  DrawTurnedArrow(dl, _arrow.at, size * 0.8f, dir);
}

void GuidanceView::DrawHand(World& world, float s, double seconds) {
  _handShown = false;
  const GameObject* player = world.FindWithTag("Player");
  if (!player) return;
  const glm::vec3 p = player->transform().position();
  if (!_startSeen) {
    _startSeen = true;
    _start = {p.x, p.z};
  }
  if (world.input().GetMouseButton()) _dragged = true;
  if (_dragged) return;
  // Only a new game gets the lesson: once the player walks, or any machine has been paid for
  // (a loaded game), it is gone for the session.
  const glm::vec2 moved = glm::vec2(p.x, p.z) - _start;
  bool paidFor = false;
  world.ForEachDerived<MachineCell>([&paidFor](const MachineCell& m) {
    paidFor = paidFor || (m.Price > 0 && m.LockState() == MachineLockState::Active);
  });
  if (glm::dot(moved, moved) > 0.25f || paidFor) {
    _dragged = true;
    return;
  }
  _handShown = true;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const float phase = static_cast<float>(std::sin(seconds * 2.2));
  const ImVec2 centre{screen.x * 0.5f, screen.y * 0.86f};
  const float reach = std::min(screen.x * 0.22f, 140 * s);
  dl->AddLine({centre.x - reach, centre.y}, {centre.x + reach, centre.y}, IM_COL32(255, 255, 255, 150), 8 * s);
  dl->AddCircle(centre, 30 * s, IM_COL32(255, 255, 255, 160), 32, 4 * s);
  DrawIcon(dl, {centre.x + reach * phase + 14 * s, centre.y + 34 * s}, 92 * s, hud_icon::kHand);
  DrawOutlinedText(dl, {centre.x, centre.y - 64 * s}, 34 * s, IM_COL32_WHITE, "Drag to move");
}

void GuidanceView::DrawJoystick(World& world, float s) {
  const Input& input = world.input();
  if (!input.GetMouseButton()) return;
  const GameObject* playerObject = world.FindWithTag("Player");
  const PlayerController* player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
  if (!player) return;
  // The game's drag positions are y up from the bottom; the screen's are y down.
  const float height = ImGui::GetIO().DisplaySize.y;
  const ImVec2 base{player->touchFirst.x, height - player->touchFirst.y};
  const ImVec2 finger{player->touchSecond.x, height - player->touchSecond.y};
  const float radius = 64 * s;
  glm::vec2 knob{finger.x - base.x, finger.y - base.y};
  if (glm::length(knob) > radius) knob = glm::normalize(knob) * radius;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  dl->AddCircleFilled(base, radius, IM_COL32(255, 255, 255, 50), 40);
  dl->AddCircle(base, radius, IM_COL32(255, 255, 255, 170), 40, 4 * s);
  dl->AddCircleFilled({base.x + knob.x, base.y + knob.y}, radius * 0.42f, IM_COL32(255, 255, 255, 200), 28);
}

void GuidanceView::Draw(World& world, const SceneCamera& camera, float s, double seconds) {
  // While a panel is open or the camera shows something, the player cannot walk: nothing to guide.
  if (const GameMgr* mgr = GameMgr::Current(); mgr && !mgr->PlayerOperability) {
    _arrow = {};
    _handShown = false;
    return;
  }
  DrawGoal(world, camera, s, seconds);
  DrawHand(world, s, seconds);
  DrawJoystick(world, s);
}

}  // namespace suds
