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

// A setting read from a level or prefab is assigned, so physics hears of it as of any other.
template <class T, bool B>
struct FieldTraits<ColliderSetting<T, B>> {
  static std::string Read(const nlohmann::json& j, FieldContext& ctx, ColliderSetting<T, B>& setting) {
    T value = setting.value();
    std::string problem = FieldTraits<T>::Read(j, ctx, value);
    if (problem.empty()) setting = value;
    return problem;
  }
};

void Collider::DeclareFields(FieldList& f) {
  f("shape", shape)("center", center)("size", size)("radius", radius)("height", height)("isTrigger", isTrigger)(
      "isBody", isBody);
}

void Collider::Awake() { world().physics().Register(this); }

void Collider::SettingChanged(bool role) {
  if (!_physics) return;  // read when it registers
  if (role) _physics->_rolesChanged = true;
  _physics->MarkStale(this);
}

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

// [SECTION] Registry and kept shapes

void Physics::Register(Collider* c) {
  if (c->_physics) return;
  c->_physics = this;
  c->_order = ++_order;
  _colliders.push_back(c);
  Transform& t = c->transform();
  c->_nextOnObject = t._colliders;
  t._colliders = c;
  c->_stale = true;
  _stale.push_back(c);
  c->_placement = kNowhere;
  // Registration order is creation order: a newcomer joins the end of its role's list.
  if (c->isTrigger) {
    _volumes.push_back(c);
    c->_placement = kToPlace;
    _regrid = true;
  } else if (c->isBody) {
    _bodies.push_back(c);
  } else {
    _obstaclesChanged = true;
  }
  // Room for a crowd up front: the per-step lists then never grow in steady play.
  c->_overlaps.reserve(8);
  c->_next.reserve(8);
}

void Physics::OnColliderDestroyed(Collider* c) {
  if (c->_physics == this) {
    std::erase(_colliders, c);
    _obstaclesChanged = true;  // the indices after it moved down
    for (Collider** link = &c->transform()._colliders; *link; link = &(*link)->_nextOnObject)
      if (*link == c) {
        *link = c->_nextOnObject;
        break;
      }
    if (c->_stale) std::erase(_stale, c);
    std::erase(_volumes, c);
    std::erase(_bodies, c);
    if (c->_placement == kInGrid) _gridVolumes[c->_gridSlot].volume = nullptr;
    if (c->_placement == kMoving) std::erase(_movingVolumes, c);
    std::erase(_held, c);  // a destroyed volume gets nothing more
    c->_physics = nullptr;
    c->_nextOnObject = nullptr;
    c->_placement = kNowhere;
  }
  // The body leaves every volume it was in, while it still exists. Only held volumes hold
  // bodies; they are in creation order. By index: an exit hook may destroy more.
  for (size_t k = 0; k < _held.size(); ++k) {
    Collider* v = _held[k];
    auto it = std::find(v->_overlaps.begin(), v->_overlaps.end(), c);
    if (it == v->_overlaps.end()) continue;
    v->_overlaps.erase(it);
    for (size_t i = 0; i < v->gameObject()->components().size(); ++i) {
      Component* comp = v->gameObject()->components()[i].get();
      if (comp->receivesHooks()) comp->OnTriggerExit(c);
    }
  }
}

void Physics::Moved(Collider* first) {
  for (Collider* c = first; c; c = c->_nextOnObject) c->_physics->MarkStale(c);
}

void Physics::MarkStale(Collider* c) {
  if (c->_stale) return;
  c->_stale = true;
  _stale.push_back(c);
}

void Physics::Refresh(Collider* c) {
  c->_stale = false;
  c->transform().revision();  // read: the next move marks the collider stale again
  c->_shape = ComputeWorldShape(*c);
  const bool boundsChanged = c->_shape.boundsMin != c->_placedMin || c->_shape.boundsMax != c->_placedMax;
  switch (c->_placement) {
    case kInGrid:
      if (!boundsChanged) break;
      _gridVolumes[c->_gridSlot].volume = nullptr;
      c->_placement = kMoving;
      _movingVolumes.push_back(c);
      c->_movedAt = _step;
      break;
    case kMoving:
      c->_movedAt = _step;
      break;
    case kToPlace:
      break;  // placed with the bounds it has then
    default:
      if (boundsChanged && c->IsObstacle()) _replaceObstacles = true;
  }
}

void Physics::RefreshAll() {
  if (_rolesChanged) SortRoles();
  for (size_t i = 0; i < _stale.size(); ++i)
    if (_stale[i]->_stale) Refresh(_stale[i]);
  _stale.clear();
}

void Physics::SortRoles() {
  _rolesChanged = false;
  _volumes.clear();
  _bodies.clear();
  _gridVolumes.clear();
  _movingVolumes.clear();
  for (Collider* c : _colliders) {
    c->_placement = c->isTrigger ? kToPlace : kNowhere;
    if (c->isTrigger) _volumes.push_back(c);
    else if (c->isBody) _bodies.push_back(c);
  }
  _regrid = true;
  _obstaclesChanged = true;
}

void Physics::PlaceVolumes() {
  for (size_t i = 0; i < _movingVolumes.size();) {
    Collider* v = _movingVolumes[i];
    if (_step - v->_movedAt < kSettleSteps) {
      ++i;
      continue;
    }
    v->_placement = kToPlace;
    _movingVolumes[i] = _movingVolumes.back();
    _movingVolumes.pop_back();
    _regrid = true;
  }
  if (!_regrid) return;
  _regrid = false;
  _gridVolumes.clear();
  _volumeGrid.Clear();
  for (Collider* v : _volumes) {
    if (v->_placement == kMoving) continue;
    v->_placement = kInGrid;
    v->_gridSlot = static_cast<uint32_t>(_gridVolumes.size());
    v->_placedMin = v->_shape.boundsMin;
    v->_placedMax = v->_shape.boundsMax;
    _volumeGrid.Add(v->_gridSlot, v->_placedMin, v->_placedMax);
    _gridVolumes.push_back({v->_placedMin, v->_placedMax, 0, v});
  }
  _volumeGrid.Build();
}

// [SECTION] Events

namespace {
bool Apart(const WorldShape& bs, const glm::vec3& min, const glm::vec3& max) {
  return bs.boundsMax.x < min.x || bs.boundsMin.x > max.x || bs.boundsMax.z < min.z || bs.boundsMin.z > max.z ||
         bs.boundsMax.y < min.y || bs.boundsMin.y > max.y;
}
}  // namespace

void Physics::Meet(Collider* body, const WorldShape& bs, Collider* v) {
  if (!v->isActiveAndEnabled() || body->gameObject() == v->gameObject() || !Overlaps(v->_shape, bs)) return;
  if (v->_nextStep != _step) {
    v->_nextStep = _step;
    v->_next.clear();
    _touched.push_back(v);
  }
  v->_next.push_back(body);
}

void Physics::Step() {
  ++_step;
  RefreshAll();
  PlaceVolumes();
  // Each body meets the volumes in its cells and the moving ones. Bodies go in order, so each
  // volume's list is in body order, as a test of every pair makes it.
  _touched.clear();
  const bool movingGrid = _movingVolumes.size() * _bodies.size() > kDirectPairs;
  if (movingGrid) {
    _movingGrid.Clear();
    for (size_t k = 0; k < _movingVolumes.size(); ++k)
      _movingGrid.Add(static_cast<uint32_t>(k), _movingVolumes[k]->_shape.boundsMin, _movingVolumes[k]->_shape.boundsMax);
    _movingGrid.Build();
    _movingTestedAt.assign(_movingVolumes.size(), 0);
  }
  for (Collider* body : _bodies) {
    if (!body->isActiveAndEnabled()) continue;
    const WorldShape& bs = body->_shape;
    const uint64_t turn = ++_turn;
    _volumeGrid.ForEachCandidate(bs.boundsMin, bs.boundsMax, [&](uint32_t slot) {
      GridVolume& g = _gridVolumes[slot];
      if (g.testedAt == turn) return;  // met again in another of the body's cells
      g.testedAt = turn;
      if (g.volume && !Apart(bs, g.min, g.max)) Meet(body, bs, g.volume);
    });
    auto meetMoving = [&](Collider* v) {
      if (!Apart(bs, v->_shape.boundsMin, v->_shape.boundsMax)) Meet(body, bs, v);
    };
    if (movingGrid) {
      _movingGrid.ForEachCandidate(bs.boundsMin, bs.boundsMax, [&](uint32_t k) {
        if (_movingTestedAt[k] == turn) return;
        _movingTestedAt[k] = turn;
        meetMoving(_movingVolumes[k]);
      });
    } else {
      for (Collider* v : _movingVolumes) meetMoving(v);
    }
  }
  // Events after detection, so hooks that move or switch objects do not skew this step. Only
  // volumes that held a body or met one have any, sent in creation order.
  _dispatch.clear();
  for (Collider* v : _held) {
    v->_listedAt = _step;
    _dispatch.push_back(v);
    if (v->_nextStep != _step) {
      v->_nextStep = _step;
      v->_next.clear();
    }
  }
  bool joined = false;
  for (Collider* v : _touched)
    if (v->_listedAt != _step) {
      v->_listedAt = _step;
      _dispatch.push_back(v);
      joined = true;
    }
  if (joined)
    std::sort(_dispatch.begin(), _dispatch.end(), [](const Collider* a, const Collider* b) { return a->_order < b->_order; });
  // A collider that stopped being a volume keeps what it held, unheard, as it always has.
  for (Collider* v : _dispatch)
    if (v->isTrigger) Dispatch(v);
  _held.clear();
  for (Collider* v : _dispatch)
    if (!v->_overlaps.empty()) _held.push_back(v);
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

void Physics::RefreshObstacleGrid() {
  if (_obstaclesChanged) {
    _obstacles.clear();
    for (size_t i = 0; i < _colliders.size(); ++i)
      if (_colliders[i]->IsObstacle()) _obstacles.push_back(static_cast<uint32_t>(i));
    _obstaclesChanged = false;
    _replaceObstacles = true;
  }
  if (!_replaceObstacles) return;
  _replaceObstacles = false;
  _obstacleGrid.Clear();
  for (const uint32_t i : _obstacles) {
    Collider* c = _colliders[i];
    c->_placedMin = c->_shape.boundsMin;
    c->_placedMax = c->_shape.boundsMax;
    _obstacleGrid.Add(i, c->_placedMin, c->_placedMax);
  }
  _obstacleGrid.Build();
}

const std::vector<uint32_t>& Physics::ObstaclesNear(const glm::vec3& min, const glm::vec3& max) {
  RefreshAll();
  RefreshObstacleGrid();
  _obstacleGrid.Query(min, max, _nearObstacles);
  return _nearObstacles;
}

}  // namespace suds
