#pragma once
// Motion: animator state shown as movement, read fresh every frame. The game never sees it.
//
//   "Walk" true           a bob of the animator's object (walkers)
//   "work"/"Working" true a small wobble of its "Model" child (else the object): a machine at work
//   "break" true          smoke puffs rising above the object (a broken machine)
//   visual clips          Wobble rocks the target, Spin turns it about its own up axis; the
//                         scale-in of "appear" already drives the transform, so it needs nothing
//
// Read Animator.h for the parameters and clips; ShapeRenderer applies the result.
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace suds {

class World;
class GameObject;

class MotionMap {
 public:
  // Rebuilds from every active animator. [in] world: read only.
  void Collect(const World& world);
  // Extra local motion for `object` (applied after its own transform), or null for none.
  const glm::mat4* Find(const GameObject* object) const;
  // Centres of smoke puffs this frame, with their size (diameter) and opacity.
  struct Puff {
    glm::vec3 position;
    float size;
    float alpha;
  };
  const std::vector<Puff>& puffs() const { return _puffs; }

 private:
  void Add(const GameObject* object, const glm::mat4& motion);
  std::unordered_map<const GameObject*, glm::mat4> _motion;
  std::vector<Puff> _puffs;
};

}  // namespace suds
