#include "platform/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace suds {

void CharacterMover::DeclareFields(FieldList& f) { f("radius", radius)("height", height)("floorHeight", floorHeight); }

namespace {
constexpr int kPasses = 4;

// Pushes a circle (xz) out of one obstacle's footprint. Returns true if it moved.
bool PushOut(const WorldShape& s, glm::vec3& p, float radius) {
  if (s.isBox) {
    const glm::vec3 local = glm::inverse(s.rotation) * (p - s.center);
    const glm::vec3 h = s.halfExtents;
    const float cx = std::clamp(local.x, -h.x, h.x), cz = std::clamp(local.z, -h.z, h.z);
    float dx = local.x - cx, dz = local.z - cz;
    float d2 = dx * dx + dz * dz;
    glm::vec3 pushed = local;
    if (d2 > 0) {
      if (d2 >= radius * radius) return false;
      const float d = std::sqrt(d2);
      pushed.x = cx + dx / d * radius;
      pushed.z = cz + dz / d * radius;
    } else {
      // Centre inside the footprint: leave through the nearest side.
      const float toX = h.x - std::abs(local.x), toZ = h.z - std::abs(local.z);
      if (toX < toZ) pushed.x = std::copysign(h.x + radius, local.x == 0 ? 1.0f : local.x);
      else pushed.z = std::copysign(h.z + radius, local.z == 0 ? 1.0f : local.z);
    }
    const glm::vec3 world = s.center + s.rotation * pushed;
    p.x = world.x;
    p.z = world.z;
    return true;
  }
  // Capsules and spheres: their vertical axis is their footprint's centre.
  const glm::vec2 c(s.a.x, s.a.z);
  glm::vec2 d(p.x - c.x, p.z - c.y);
  const float r = s.radius + radius;
  const float len = glm::length(d);
  if (len >= r) return false;
  d = len > 1e-6f ? d / len : glm::vec2(1, 0);
  p.x = c.x + d.x * r;
  p.z = c.y + d.y * r;
  return true;
}
}  // namespace

glm::vec3 CharacterMover::ResolveAgainstObstacles(Physics& physics, glm::vec3 p, float radius, float height) {
  // Only the obstacles near p are tested, fetched for a box around an anchor. While p stays within
  // kStay of the anchor, every obstacle left out is one the footprint test below would skip (the
  // box reaches kFetch beyond the footprint, which leaves room for rounding); when a push takes p
  // further, the rest of the pass goes on from a list fetched around the new p.
  constexpr float kStay = 0.5f, kFetch = 1.0f;
  glm::vec3 anchor = p;
  auto fetch = [&] {
    anchor = p;
    const glm::vec3 reach(radius + kFetch);
    return &physics.ObstaclesNear(p - reach, p + reach);
  };
  const std::vector<uint32_t>* near = fetch();
  for (int pass = 0; pass < kPasses; ++pass) {
    bool moved = false;
    uint32_t from = 0;  // the first obstacle, in creation order, this pass has not visited
    for (size_t k = 0; k < near->size(); ++k) {
      if (std::abs(p.x - anchor.x) > kStay || std::abs(p.z - anchor.z) > kStay) {
        near = fetch();
        k = static_cast<size_t>(std::lower_bound(near->begin(), near->end(), from) - near->begin());
        if (k == near->size()) break;
      }
      from = (*near)[k] + 1;
      const WorldShape* s = physics.ActiveObstacleShape((*near)[k]);
      if (!s) continue;
      if (s->boundsMax.y <= p.y + 0.05f || s->boundsMin.y >= p.y + height) continue;  // above or below
      if (s->boundsMax.x <= p.x - radius || s->boundsMin.x >= p.x + radius || s->boundsMax.z <= p.z - radius ||
          s->boundsMin.z >= p.z + radius)
        continue;  // footprint out of reach
      moved |= PushOut(*s, p, radius);
    }
    if (!moved) break;
  }
  return p;
}

void CharacterMover::Move(const glm::vec3& motion) {
  glm::vec3 p = transform().position() + motion;
  if (p.y <= floorHeight) {
    p.y = floorHeight;
    _grounded = true;
  } else {
    _grounded = false;
  }
  p = ResolveAgainstObstacles(world().physics(), p, radius, height);
  transform().SetPosition(p);
}

}  // namespace suds
