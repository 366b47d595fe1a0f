#pragma once
// ShopWatch: what changed in the shop since the window last looked, as a player notices it:
// money into the purse, an upgrade or hire bought, a machine or a whole area opened. The window
// answers each with motion (Motion.h), an effect (Feedback.h), a sound and a vibration
// (FrameRenderer.h hands the events on). It reads the world and changes nothing in it.
//
// The first look only learns the shop as it stands: machines active from the save or from the
// start, the purse and the upgrades already bought are no news.
//
// An area is told when the player sees it: the game flies the camera there once it opens, so its
// event waits for that flight to end (or kAreaShowTimeout of game time, for a shop that shows
// nothing).
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Ref.h"

namespace suds {

class World;
class GameObject;
class MachineCell;

struct ShopEvent {
  enum class Kind { MoneyIn, Purchase, MachineOpened, AreaOpened };
  Kind kind;
  glm::vec3 at{0.0f};                  // world point: over the player's head (money), the machine
  int amount = 0;                      // credits gained (MoneyIn)
  const GameObject* object = nullptr;  // the machine that opened; valid during this frame only
};

class ShopWatch {
 public:
  static constexpr double kAreaShowTimeout = 3.0;  // game seconds
  // Compares the world with the last look. [in] world: read only (its save record included).
  // Returns this look's events, which stay readable through events() until the next look.
  const std::vector<ShopEvent>& Look(World& world);
  const std::vector<ShopEvent>& events() const { return _events; }

 private:
  void LookAtPurse(World& world);
  void LookAtUpgrades(World& world);
  void LookAtMachines(World& world);
  void LookAtShows(World& world);

  struct PendingArea {
    ShopEvent event;                 // its object is read from `expansion` when it is told
    Ref<const GameObject> expansion;
    double since;    // game time it opened
    bool sawFlight;  // the camera has set off to show it
  };
  std::vector<ShopEvent> _events;
  std::vector<PendingArea> _areas;
  double _money = -1;   // below 0: not seen yet
  int _upgrades = -1;   // upgrades and hires bought; below 0: not seen yet
  std::unordered_map<const MachineCell*, bool> _active;
  bool _machinesSeen = false;
};

}  // namespace suds
