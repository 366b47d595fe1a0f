#pragma once
// WorldLabels: what hangs in the shop over the 3D view: every active world-space Canvas (customer
// bubbles, buy-pad prices and fill, machine progress and load counts, the "max" indicator) and one
// status icon per machine and floor pad. Read WidgetLook.h first.
//
// [SECTION] Canvases, by what they hold
//   a picture and texts   a white bubble: the icon and the count ("0/3") - a customer's wish
//   a progress image      a fill ring (working, buying) with its texts inside
//   a "$" text alone      a price pill: coin and amount
//   other texts           outlined text ("max", a load count)
//
// [SECTION] Status and pads, from the shapes' labels (no label is written as text)
//   "ready", "!" (a wish over a machine, a breakdown over a repair spot), "UP" (the upgrade desk's
//   sign) become one bobbing icon per machine, the most urgent first: broken, ready, waiting.
//   Floor pads ("load", "take", "pick up", "$", "fix", ...) get their icon laid flat on them.
// [SECTION] Feedback (Feedback.h): "+N" over the player, bursts where machines open.
// [SECTION] Guidance (GuidanceView.h): the arrow and trail to the next goal, the drag lesson and
//   the joystick ring.
// Everything goes to ImGui's background list, under the HUD's panels.
#include <vector>

#include "frontend/Feedback.h"
#include "frontend/GuidanceView.h"

namespace suds {

class World;
struct SceneCamera;

class WorldLabels {
 public:
  // [in] uiScale: HUD scale (1 on a 720-pixel-high screen). [in] events: what ShopWatch saw
  // this frame, for the feedback.
  void Draw(World& world, const SceneCamera& camera, float uiScale, const std::vector<ShopEvent>& events);
  const Feedback& feedback() const { return _feedback; }
  const GuidanceView& guidance() const { return _guidance; }

 private:
  Feedback _feedback;
  GuidanceView _guidance;
};

}  // namespace suds
