#pragma once
// Guidance: the next step of the shop's loop for the player, which the window shows as an arrow
// over the goal and a trail on the floor (frontend/GuidanceView.h). A rule of the game's own
// presentation: it reads the shop and changes nothing.
//
// [SECTION] The loop, first match wins
//   Money      a counter holds money: its money pad
//   Washer     the player carries what an active washer takes, and one has room: its load pad
//   Counter    the player carries what a counter's drop pad takes: that pad
//   Collect    an active washer has clean laundry waiting: its take pad
//   Pad        an offered buy pad whose machine the purse can pay for now: the cheapest
//   Basket     otherwise, the dirty-clothes basket's pick-up pad
//   None       none of these is placed (a test scene, an empty level)
// "Nearest" ties are broken by distance from the player.
#include <string_view>

#include <glm/vec3.hpp>

namespace suds {

class World;

enum class GuidanceStep { None, Basket, Washer, Collect, Counter, Money, Pad };
std::string_view GuidanceStepName(GuidanceStep step);

struct GuidanceGoal {
  GuidanceStep step = GuidanceStep::None;
  glm::vec3 position{0.0f};  // world point on the floor
};

// The player is the "Player"-tagged object's PlayerController; without one, None.
GuidanceGoal NextGoal(World& world);

}  // namespace suds
