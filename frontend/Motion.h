#pragma once
// Motion: animator state shown as movement, read fresh every frame. The game never sees it.
//
//   "Walk" true           a bob of the animator's object (walkers)
//   "work"/"Working" true a small wobble of its "Model" child (else the object): a machine at work
//   "break" true          smoke puffs rising above the object (a broken machine)
//   visual clips          Wobble rocks the target, Spin turns it about its own up axis; the
//                         scale-in of "appear" already drives the transform, so it needs nothing
//
// And the answers to what the player does (events from ShopWatch.h), also drawn only:
//   an item gliding        hops: lifted along an arc over its glide (a tween moving a carried
//                          item onto a stack, into hands or a machine), then squashes and
//                          stretches back for kLandSeconds where it lands
//   a machine opens        its "Model" child (else the object) pops: a scale bounce of
//                          kBounceSeconds, started once its scale-in has ended
//   an area opens          each piece of its "Area/Decor" pops the same way (told when the camera
//                          has flown there to show it)
// Times are game seconds (the world's clock), like the glides they follow.
//
// Read Animator.h for the parameters and clips; ShapeRenderer applies the result.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/ShopWatch.h"
#include "platform/Ref.h"

namespace suds {

class World;
class GameObject;

class MotionMap {
 public:
  static constexpr float kLandSeconds = 0.22f, kBounceSeconds = 0.6f;

  // Rebuilds from every active animator and running glide. [in] world: read only (its tweens are
  // read through the non-const accessor). [in] events: this frame's, from ShopWatch.
  void Collect(World& world, const std::vector<ShopEvent>& events = {});
  // Extra local motion for `object` (applied after its own transform), or null for none.
  const glm::mat4* Find(const GameObject* object) const;
  // Centres of smoke puffs this frame, with their size (diameter) and opacity.
  struct Puff {
    glm::vec3 position;
    float size;
    float alpha;
  };
  const std::vector<Puff>& puffs() const { return _puffs; }

  // [SECTION] Shape of the answers (pure; tests read them)
  // Height of a hop over a glide of `length` units, at `progress` 0..1 of it.
  static float HopHeight(float length, float progress);
  // Vertical scale of an item `seconds` after it landed (1 outside 0..kLandSeconds); its width
  // scales by the inverse square root, so it keeps its volume.
  static float LandSquash(float seconds);
  // Scale of a popping object `seconds` after its bounce began (1 outside 0..kBounceSeconds).
  static float BounceScale(float seconds);

 private:
  struct Bounce {
    Ref<const GameObject> target;
    double start;  // game time; moved on while the target still scales in
  };
  struct Landing {
    const GameObject* item;  // only compared, never followed: it may be gone
    double at;
  };
  void Add(const GameObject* object, const glm::mat4& motion);
  void CollectAnimators(const World& world, float t);
  void CollectHops(World& world, double now);
  void CollectBounces(const std::vector<ShopEvent>& events, double now);

  std::unordered_map<const GameObject*, glm::mat4> _motion;
  std::vector<Puff> _puffs;
  std::unordered_set<const GameObject*> _gliding, _glidingNow;  // items on a glide, last frame and this
  std::vector<Landing> _landings;
  std::vector<Bounce> _bounces;
  std::unordered_set<const GameObject*> _scalingIn;  // targets of a running scale-in, this frame
};

}  // namespace suds
