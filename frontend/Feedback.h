#pragma once
// Feedback: the shop's answers to what the player does, drawn over the 3D view: a "+N" that rises
// from the player when money lands in the purse, and a burst of confetti with a widening ring
// where a machine or an area opens. Read WorldLabels.h first (it owns one and draws it).
//
// It watches the world from frame to frame (the purse, each machine's lock state); it changes
// nothing in it. Times are the frame times ImGui is given (real seconds), so a paused game's
// effects still finish.
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

namespace suds {

class World;
struct SceneCamera;
class MachineCell;

class Feedback {
 public:
  // [in] dt: real seconds since the last frame. [in] uiScale: HUD scale.
  void Draw(World& world, const SceneCamera& camera, float uiScale, float dt);

  // [SECTION] For tests
  struct Popup {
    glm::vec3 at;   // world point it rises from
    int amount;
    float age;      // seconds
  };
  struct Burst {
    glm::vec3 at;
    float age;
  };
  const std::vector<Popup>& popups() const { return _popups; }
  const std::vector<Burst>& bursts() const { return _bursts; }

 private:
  void WatchPurse(World& world);
  void WatchMachines(World& world);

  double _lastMoney = -1;  // below 0: not read yet
  std::unordered_map<const MachineCell*, bool> _active;
  bool _machinesSeen = false;
  std::vector<Popup> _popups;
  std::vector<Burst> _bursts;
};

}  // namespace suds
