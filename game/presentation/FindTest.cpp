/*
 * Points a screen-edge indicator at a target by direction alone. Update reads both world positions
 * and the screen size afresh, and the stateless PlaceIndicator turns them into the offset and turn
 * written to the indicator.
 */
#include "presentation/FindTest.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Fields.h"
#include "platform/World.h"

namespace suds {

void FindTest::DeclareFields(FieldList& f) {
  f("find", find);
  f("player", player);
  f("target", target);
}

FindTest::Placement FindTest::PlaceIndicator(const glm::vec3& P, const glm::vec3& T, int width, int height) {
  // World x becomes screen right and world z screen up.
  const glm::vec2 d(T.x - P.x, T.z - P.z);
  const float len = glm::length(d);
  if (len <= 0) return {{0, 0}, 0};  // nothing to point at: keep it centred and upright
  const glm::vec2 q = d / len;
  // Rounding can push q.y just past 1, where acos would give NaN.
  const float unsignedAngle = std::acos(std::clamp(q.y, -1.0f, 1.0f)) * 180.0f / 3.14159265358979f;
  // acos gives only 0 to 180, so the sign of d.x picks the side: straight right is -90, straight
  // left 90.
  const float angle = d.x <= 0 ? unsignedAngle : -unsignedAngle;
  // Long enough to overshoot, so the clamp below lands on the border: on 1920 x 1080, straight
  // right gives 1910, cut to 945.
  const float r = static_cast<float>(std::max(width, height) - 10);
  const float halfW = static_cast<float>(width / 2 - 15), halfH = static_cast<float>(height / 2 - 15);
  return {{std::clamp(q.x * r, -halfW, halfW), std::clamp(q.y * r, -halfH, halfH)}, angle};
}

void FindTest::Update() {
  GameObject* indicator = find.Get();
  GameObject* from = player.Get();
  GameObject* to = target.Get();
  if (!indicator || !from || !to) return;
  const Input& in = world().input();
  const Placement p =
      PlaceIndicator(from->transform().position(), to->transform().position(), in.screenWidth(), in.screenHeight());
  indicator->transform().localPosition = {p.position.x, p.position.y, 0};
  indicator->transform().SetLocalEulerAngles({0, 0, p.angle});
}

}  // namespace suds
