#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {

template <>
struct EnumTraits<ColliderShape> {
  static std::optional<ColliderShape> FromName(std::string_view name) {
    if (name == "Box") return ColliderShape::Box;
    if (name == "Sphere") return ColliderShape::Sphere;
    if (name == "Capsule") return ColliderShape::Capsule;
    return std::nullopt;
  }
};

void Collider::DeclareFields(FieldList& f) {
  f("shape", shape)("center", center)("size", size)("radius", radius)("height", height)("isTrigger", isTrigger)(
      "isBody", isBody);
}

void Collider::Awake() { world().physics().Register(this); }

// [SECTION] Shapes in world space

namespace {
void SetBounds(WorldShape& s) {
  if (s.isBox) {
    glm::mat3 m = glm::mat3_cast(s.rotation);
    glm::vec3 ext(0.0f);
    for (int axis = 0; axis < 3; ++axis) ext += glm::abs(m[axis]) * s.halfExtents[axis];
    s.boundsMin = s.center - ext;
    s.boundsMax = s.center + ext;
  } else {
    s.boundsMin = glm::min(s.a, s.b) - glm::vec3(s.radius);
    s.boundsMax = glm::max(s.a, s.b) + glm::vec3(s.radius);
  }
}

// Squared distance from a point to an oriented box.
float PointBoxDistance2(const glm::vec3& p, const WorldShape& box) {
  glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
  glm::vec3 outside = glm::max(glm::abs(local) - box.halfExtents, glm::vec3(0.0f));
  return glm::dot(outside, outside);
}

float SegmentPointDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  glm::vec3 d = a + ab * t - p;
  return glm::dot(d, d);
}

float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  // The distance between points of two segments is convex in the first one's parameter.
  float lo = 0, hi = 1;
  auto at = [&](float t) { return SegmentPointDistance2(p2, q2, p1 + (q1 - p1) * t); };
  for (int i = 0; i < 30; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2)) hi = m2; else lo = m1;
  }
  return at((lo + hi) / 2);
}

// Whether a capsule (segment a-b, radius r) reaches a box. The distance from the segment to the
// box is convex along the segment: a ternary search finds it. The segment is taken into the box's
// frame once, where the distance is a clamp.
bool SegmentReachesBox(const glm::vec3& a, const glm::vec3& b, float r, const WorldShape& box) {
  if (a == b) return PointBoxDistance2(a, box) <= r * r;
  const glm::quat toBox = glm::inverse(box.rotation);
  const glm::vec3 la = toBox * (a - box.center), lb = toBox * (b - box.center);
  auto at = [&](float t) {
    const glm::vec3 outside = glm::max(glm::abs(la + (lb - la) * t) - box.halfExtents, glm::vec3(0.0f));
    return glm::dot(outside, outside);
  };
  // Most pairs that get here overlap deeply. The search ends within 3e-6 of the segment's length
  // of a nearest point, so a point of the segment this well within reach gives the search's own
  // answer without it.
  const float slack = glm::length(lb - la) * 1e-5f;
  for (float t : {0.5f, 0.0f, 1.0f})
    if (std::sqrt(at(t)) + slack < r * (1 - 1e-4f)) return true;
  float lo = 0, hi = 1;
  for (int i = 0; i < 30; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2)) hi = m2; else lo = m1;
  }
  return at((lo + hi) / 2) <= r * r;
}

bool BoxBox(const WorldShape& x, const WorldShape& y) {
  // Separating axis test over the 15 candidate axes.
  const glm::mat3 ax = glm::mat3_cast(x.rotation), ay = glm::mat3_cast(y.rotation);
  const glm::vec3 d = y.center - x.center;
  auto separated = [&](glm::vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-6f) return false;
    axis /= len;
    float rx = 0, ry = 0;
    for (int i = 0; i < 3; ++i) {
      rx += std::abs(glm::dot(ax[i], axis)) * x.halfExtents[i];
      ry += std::abs(glm::dot(ay[i], axis)) * y.halfExtents[i];
    }
    return std::abs(glm::dot(d, axis)) > rx + ry;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(ax[i]) || separated(ay[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(glm::cross(ax[i], ay[j]))) return false;
  return true;
}
}  // namespace

WorldShape ComputeWorldShape(const Collider& c) {
  const Transform::Pose pose = c.transform().WorldPose(c.center);
  WorldShape s;
  const glm::vec3 scale = glm::abs(pose.scale);
  s.center = pose.point;
  s.rotation = pose.rotation;
  if (c.shape == ColliderShape::Box) {
    s.isBox = true;
    s.halfExtents = c.size * scale * 0.5f;
  } else {
    s.isBox = false;
    const float radial = std::max(scale.x, scale.z);
    s.radius = c.radius * (c.shape == ColliderShape::Sphere ? std::max(radial, scale.y) : radial);
    const float half = c.shape == ColliderShape::Capsule ? std::max(0.0f, c.height * scale.y * 0.5f - s.radius) : 0;
    const glm::vec3 up = s.rotation * glm::vec3(0, 1, 0);
    s.a = s.center - up * half;
    s.b = s.center + up * half;
  }
  SetBounds(s);
  return s;
}

bool Overlaps(const WorldShape& x, const WorldShape& y) {
  if (glm::any(glm::lessThan(x.boundsMax, y.boundsMin)) || glm::any(glm::lessThan(y.boundsMax, x.boundsMin)))
    return false;
  if (x.isBox && y.isBox) return BoxBox(x, y);
  if (x.isBox) return SegmentReachesBox(y.a, y.b, y.radius, x);
  if (y.isBox) return SegmentReachesBox(x.a, x.b, x.radius, y);
  const float r = x.radius + y.radius;
  // A sphere against a capsule: the search over the sphere's segment of no length would
  // evaluate this same distance at every step.
  if (x.a == x.b) return SegmentPointDistance2(y.a, y.b, x.a) <= r * r;
  return SegmentSegmentDistance2(x.a, x.b, y.a, y.b) <= r * r;
}

// [SECTION] Registry and events

void Physics::Register(Collider* c) {
  if (std::find(_colliders.begin(), _colliders.end(), c) != _colliders.end()) return;
  _colliders.push_back(c);
  _shapes.push_back({});
  _obstaclesChanged = true;
  // Room for a crowd up front: the per-step lists then never grow in steady play.
  c->_overlaps.reserve(8);
  c->_next.reserve(8);
}

void Physics::OnColliderDestroyed(Collider* c) {
  const auto at = std::find(_colliders.begin(), _colliders.end(), c);
  if (at != _colliders.end()) {
    _shapes.erase(_shapes.begin() + (at - _colliders.begin()));
    _colliders.erase(at);
    _obstaclesChanged = true;  // the indices after it moved down
  }
  // The body leaves every volume it was in, while it still exists.
  for (Collider* v : _colliders) {
    auto it = std::find(v->_overlaps.begin(), v->_overlaps.end(), c);
    if (it == v->_overlaps.end()) continue;
    v->_overlaps.erase(it);
    for (size_t i = 0; i < v->gameObject()->components().size(); ++i) {
      Component* comp = v->gameObject()->components()[i].get();
      if (comp->receivesHooks()) comp->OnTriggerExit(c);
    }
  }
}

const WorldShape& Physics::ShapeAt(size_t i) const {
  CachedShape& cached = _shapes[i];
  const Collider& c = *_colliders[i];
  const ShapeKey key{c.shape, c.center, c.size, c.radius, c.height};
  const uint64_t revision = c.transform().revision();
  if (!cached.computed || cached.revision != revision || !(cached.key == key)) {
    cached.shape = ComputeWorldShape(c);
    cached.key = key;
    cached.revision = revision;
    cached.computed = true;
  }
  return cached.shape;
}

void Physics::Step() {
  _volumes.clear();
  _bodies.clear();
  _bodyShapes.clear();
  _liveVolumes.clear();
  _volumeGrid.Clear();
  size_t obstacle = 0;  // how many of the kept obstacles this pass has met, in order
  for (size_t i = 0; i < _colliders.size(); ++i) {
    Collider* c = _colliders[i];
    if (c->isTrigger) {
      _volumes.push_back(c);
      c->_next.clear();
      if (!c->isActiveAndEnabled()) continue;
      _liveVolumes.push_back({c, &ShapeAt(i), 0});
    } else if (c->isBody) {
      if (!c->isActiveAndEnabled()) continue;
      _bodies.push_back(c);
      _bodyShapes.push_back(&ShapeAt(i));
    } else {
      // Roles are read afresh here: a collider that became an obstacle, or stopped being one,
      // changes the movers' set.
      if (obstacle >= _obstacles.size() || _obstacles[obstacle] != i) _obstaclesChanged = true;
      ++obstacle;
    }
  }
  if (obstacle != _obstacles.size()) _obstaclesChanged = true;
  // A small scene is paired faster directly than through a grid; both give the same lists.
  const bool direct = _liveVolumes.size() * _bodies.size() <= kDirectPairs;
  if (!direct) {
    for (size_t k = 0; k < _liveVolumes.size(); ++k) {
      const WorldShape& vs = *_liveVolumes[k].shape;
      _volumeGrid.Add(static_cast<uint32_t>(k), vs.boundsMin, vs.boundsMax);
    }
    _volumeGrid.Build();
  }
  // Each body meets the volumes in its cells. Bodies go in order, so each volume's list is in
  // body order, as a test of every pair makes it.
  for (size_t i = 0; i < _bodies.size(); ++i) {
    Collider* body = _bodies[i];
    const WorldShape& bs = *_bodyShapes[i];
    const uint64_t turn = i + 1;
    auto meet = [&](uint32_t k) {
      LiveVolume& live = _liveVolumes[k];
      if (live.testedAt == turn) return;  // met again in another of the body's cells
      live.testedAt = turn;
      const WorldShape& vs = *live.shape;
      if (bs.boundsMax.x < vs.boundsMin.x || bs.boundsMin.x > vs.boundsMax.x || bs.boundsMax.z < vs.boundsMin.z ||
          bs.boundsMin.z > vs.boundsMax.z || bs.boundsMax.y < vs.boundsMin.y || bs.boundsMin.y > vs.boundsMax.y)
        return;
      Collider* v = live.volume;
      if (body->gameObject() != v->gameObject() && Overlaps(vs, bs)) v->_next.push_back(body);
    };
    if (direct) {
      for (uint32_t k = 0; k < _liveVolumes.size(); ++k) meet(k);
    } else {
      _volumeGrid.ForEachCandidate(bs.boundsMin, bs.boundsMax, meet);
    }
  }
  // Events after detection, so hooks that move or switch objects do not skew this step.
  for (size_t i = 0; i < _volumes.size(); ++i) Dispatch(_volumes[i]);
}

void Physics::Dispatch(Collider* v) {
  if (v->_next.empty() && v->_overlaps.empty()) return;
  GameObject* o = v->gameObject();
  auto send = [o](auto hook, Collider* body, bool evenIfInactive) {
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* comp = o->components()[i].get();
      if (comp->receivesHooks() || (evenIfInactive && comp->_awoken && !comp->_destroyed)) (comp->*hook)(body);
    }
  };
  // Membership by mark instead of a search: a crowd in one volume would cost its square.
  // Hooks cannot change either list (destruction waits for the end of the frame).
  const uint64_t mark = ++_dispatchMark;
  for (Collider* b : v->_overlaps) b->_heldMark = mark;
  for (Collider* b : v->_next) b->_nextMark = mark;
  const bool volumeActive = v->isActiveAndEnabled();
  for (Collider* b : v->_next)
    send(b->_heldMark == mark ? &Component::OnTriggerStay : &Component::OnTriggerEnter, b, false);
  for (Collider* b : v->_overlaps)
    if (b->_nextMark != mark) send(&Component::OnTriggerExit, b, !volumeActive);
  v->_overlaps.swap(v->_next);
}

// [SECTION] Obstacles for movers

void Physics::RefreshObstacleGrid() const {
  bool place = _obstaclesChanged;
  if (_obstaclesChanged) {
    _obstacles.clear();
    for (size_t i = 0; i < _colliders.size(); ++i)
      if (_colliders[i]->IsObstacle()) _obstacles.push_back(static_cast<uint32_t>(i));
    _obstacleBounds.resize(_obstacles.size());
    _obstaclesChanged = false;
  }
  for (size_t j = 0; j < _obstacles.size(); ++j) {
    const WorldShape& s = ShapeAt(_obstacles[j]);
    Bounds& placed = _obstacleBounds[j];
    if (place || placed.min != s.boundsMin || placed.max != s.boundsMax) {
      place = true;
      placed = {s.boundsMin, s.boundsMax};
    }
  }
  if (!place) return;
  _obstacleGrid.Clear();
  for (size_t j = 0; j < _obstacles.size(); ++j)
    _obstacleGrid.Add(_obstacles[j], _obstacleBounds[j].min, _obstacleBounds[j].max);
  _obstacleGrid.Build();
}

const std::vector<uint32_t>& Physics::ObstaclesNear(const glm::vec3& min, const glm::vec3& max) const {
  RefreshObstacleGrid();
  _obstacleGrid.Query(min, max, _nearObstacles);
  return _nearObstacles;
}

}  // namespace suds
