#pragma once
// WorldLabels: the labels and gauges that hang in the shop: every active world-space Canvas
// (customer bubbles, buy-pad prices and fill, machine progress and load labels, the "max"
// indicator, money and demand hints) and the labels of big shapes. Read WidgetLook.h first.
//
// Each canvas is drawn at its object's projected position. Within one canvas, progress images
// are rings with their texts centred inside; picture images are badges with the texts beside
// them. Everything goes to ImGui's background list, under the HUD's panels.
#include <vector>

namespace suds {

class World;
struct SceneCamera;
struct ShapeLabel;

class WorldLabels {
 public:
  // [in] uiScale: HUD scale (1 on a 720-pixel-high screen).
  void Draw(const World& world, const SceneCamera& camera, float uiScale,
            const std::vector<ShapeLabel>& shapeLabels) const;
};

}  // namespace suds
