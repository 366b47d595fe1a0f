#pragma once
// ObjectPools: reuses the objects of one template (carried items, money piles) instead of making
// and destroying them. Read CarryItem.h next; GameMgr owns one pool per item kind and the money pool.
// TemplateCopies (below): spare copies for objects that leave play as destroyed ones do
// (customers, donors) and come back as new ones.
//
// Idle objects live under a hidden holder (an inactive object, or a point nobody sees) in the order
// they were stored; Get hands out the one stored longest ago, placed at zero under the new parent.
// A pool never changes an object's CarryItem values.
//
// A pool made from a template path takes its new objects from TemplateCopies (below): an item it
// makes is a spare revived when one waits, and is parked as a spare again when it leaves play
// (DestroyItem at the delivery point, the donation box, a departing VIP), so steady play builds
// no items once the spares cover the shop's busiest moment. WarmSpares covers it at start-up.
//
// The idle list is a ring that only grows: taking and storing in steady play allocate nothing.
// Warm makes the objects a level will need at start-up, before the first frame.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/OrderedMap.h"

#include "core/TemplateSource.h"
#include "platform/Ref.h"

namespace suds {

class GameObject;

class ObjectPools {
 public:
  ObjectPools() = default;
  // [in] recycle: holder of the idle objects. [in] template_: makes a new copy when none is idle.
  ObjectPools(GameObject* recycle, TemplateFactory template_);
  // [in] recycle: as above. [in] templatePath: new objects are copies of this template, revived
  // spares first (TemplateCopies); pools of one template share its spares.
  ObjectPools(GameObject* recycle, std::string templatePath);

  // An object ready for use under `parent` (local position zero, no local rotation). Null only
  // when no object is idle and the template cannot make one (logged).
  GameObject* Get(GameObject* parent);
  // Takes `obj` back under the holder. Null, or an object already idle here, is ignored (logged):
  // handing one object out twice would duplicate an item.
  void Store(GameObject* obj);
  // Destroys every idle object.
  void Clear();
  // Makes objects from the template until `count` are idle. [in] count: [Limits: >= 0]
  void Warm(int count);
  // A pool made from a template path: builds spares until `count` of its template wait (they
  // read as destroyed, so no holder counts them). Otherwise nothing. [in] count: [Limits: >= 0]
  void WarmSpares(int count);

  size_t IdleCount() const { return _idle; }
  // Calls f(const Ref<GameObject>&) for each idle object, oldest first (one destroyed behind the
  // pool's back reads as null).
  template <class F>
  void ForEachIdle(F&& f) const {
    for (size_t i = 0; i < _idle; ++i) f(_ring[(_head + i) % _ring.size()]);
  }
  GameObject* Recycle() const { return _recycle.Get(); }
  // The template a path-made pool copies; empty for a pool made from a factory.
  const std::string& TemplatePath() const { return _path; }

 private:
  void PushIdle(GameObject* obj);
  Ref<GameObject> PopIdle();
  GameObject* Make();

  std::vector<Ref<GameObject>> _ring;  // idle objects, the oldest at _head
  size_t _head = 0;
  size_t _idle = 0;
  Ref<GameObject> _recycle;
  TemplateFactory _template;
  std::string _path;  // of the template, when new objects come from TemplateCopies
};

// TemplateCopies: copies of templates by resource path, for objects that leave play as if
// destroyed and come back as new ones (customers, donors, VIPs). One per World.
//
//   GameObject* home = nullptr;
//   GameObject* made = TemplateCopies::Instance().Make(path, startRoot, home);  // spare or built
//   ... made's walker keeps `home`; when it is done: world.Recycle(made, home) ...
//
// A spare is a copy World::Recycle parked under its template's holder (an inactive object under
// the inactive root "SpareCopies"): every Ref to it read null at the end of the frame it left,
// and each component's OnRecycled puts back what play changed. Make revives it with the local
// poses and active flags a new copy of its template has, woken as a new copy wakes; with no
// spare it builds one from the template. So steady play (customers coming and going) builds
// nothing once the spares cover the busiest moment, and Warm can cover it at start-up.
class TemplateCopies {
 public:
  static TemplateCopies& Instance();

  // A copy of the template at `path` under `parent`, at its template's local pose. Null when the
  // path names nothing (the caller logs). [out] home: where the copy goes back when it leaves.
  GameObject* Make(const std::string& path, GameObject* parent, GameObject*& home);
  // Builds copies until `count` spares of `path` wait; call it once per path, at start-up (they
  // are parked at the end of the frame). [in] count: [Limits: >= 0]
  void Warm(const std::string& path, int count);
  // Spares of `path` parked now.
  int SpareCount(const std::string& path) const;
  // Copies built from templates since start-up (not revived).
  int BuiltCount() const { return _built; }

 private:
  // Local pose and active flag of one object of a copy, in tree order.
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    bool active = true;
  };
  struct Kind {
    TemplateFactory make;
    Ref<GameObject> holder;
    std::vector<Pose> poses;  // of a new copy, read from the first one built
  };
  Kind* KindOf(const std::string& path);
  GameObject* Build(Kind& kind);
  GameObject* Holder(const std::string& path, Kind& kind);
  static void ReadPoses(const GameObject& o, std::vector<Pose>& out);
  static void ApplyPoses(GameObject& o, const std::vector<Pose>& poses, size_t& at);

  OrderedMap<std::string, Kind> _kinds;
  Ref<GameObject> _root;
  int _built = 0;
};

}  // namespace suds
