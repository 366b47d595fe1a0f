#pragma once
// Feedback: the shop's answers to what the player does, drawn over the 3D view: a "+N" that rises
// from the player when money lands in the purse, and a burst of confetti with a widening ring
// where a machine or an area opens. Read WorldLabels.h first (it owns one and draws it).
//
// It answers what ShopWatch saw this frame (ShopWatch.h); it changes nothing in the world. Times
// are the frame times ImGui is given (real seconds), so a paused game's effects still finish.
#include <vector>

#include <glm/vec3.hpp>

#include "frontend/ShopWatch.h"

namespace suds {

struct SceneCamera;

class Feedback {
 public:
  // [in] events: this frame's, from ShopWatch. [in] dt: real seconds since the last frame.
  // [in] uiScale: HUD scale.
  void Draw(const std::vector<ShopEvent>& events, const SceneCamera& camera, float uiScale, float dt);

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
  void Answer(const ShopEvent& e);

  std::vector<Popup> _popups;
  std::vector<Burst> _bursts;
};

}  // namespace suds
