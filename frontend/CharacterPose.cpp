/*
 * Turns animator flags and a clock into a few joint angles, then into a matrix for one named model
 * part at a time. Nothing is kept between frames, so the same flags, time and phase give the same
 * pose. The blocks in From run from weakest to strongest: a later one overwrites angles an earlier
 * one set, so their order decides which flag wins.
 */
#include "frontend/CharacterPose.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Animator.h"

namespace suds {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kStepsPerSecond = 1.5f;  // full walk cycles; matches the walk bob's pace
constexpr float kSwing = 32.0f;          // degrees of arm and leg swing at a walk
constexpr float kArmsForward = -75.0f;   // holding a stack before the chest

bool Any(const Animator& a, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (a.GetBool(n)) return true;
  return false;
}

}  // namespace

CharacterPose CharacterPose::From(const Animator* animator, float time, float phase) {
  CharacterPose p;
  // Phase counts whole cycles, not radians: time 1 with phase 0.25 gives 1.75 turns.
  const float cycle = kTwoPi * (time * kStepsPerSecond + phase);
  const bool walking = animator && animator->GetBool("Walk");
  const bool holding = animator && animator->GetBool("Holding");
  const bool working =
      animator && Any(*animator, {"Ironing", "Sewing", "CleanShoes", "CleanBags", "work", "Working"});
  if (walking) {
    const float s = kSwing * std::sin(cycle);
    p.legL = s;
    p.legR = -s;
    p.armL = -s;
    p.armR = s;
  } else {
    const float sway = 3.0f * std::sin(kTwoPi * (time * 0.4f + phase));
    p.armL = sway;
    p.armR = -sway;
  }
  // Replaces only the arms, so a walking carrier's legs keep swinging. The doubled angle bobs them
  // twice per walk cycle, between -78 and -72 degrees.
  if (holding) p.armL = p.armR = kArmsForward + 3.0f * std::sin(cycle * 2.0f);
  // Walking suppresses the scrub. Standing, it overrides Holding, the arms moving oppositely
  // between -74 and -46 degrees.
  if (working && !walking) {
    const float scrub = 14.0f * std::sin(kTwoPi * time * 2.2f);
    p.armL = -60.0f + scrub;
    p.armR = -60.0f - scrub;
  }
  if (animator && animator->GetBool("Sit")) {
    p.legL = p.legR = -85.0f;
    p.drop = 0.35f;
  }
  if (animator && animator->GetBool("Hurry")) p.headYaw = 18.0f * std::sin(kTwoPi * time * 3.0f);
  return p;
}

glm::mat4 CharacterPose::PartMotion(const char* node) const {
  const auto aboutX = [](float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), {1, 0, 0}); };
  if (std::strcmp(node, "ArmL") == 0) return aboutX(armL);
  if (std::strcmp(node, "ArmR") == 0) return aboutX(armR);
  if (std::strcmp(node, "LegL") == 0) return aboutX(legL);
  if (std::strcmp(node, "LegR") == 0) return aboutX(legR);
  if (std::strcmp(node, "Head") == 0 && headYaw != 0)
    return glm::rotate(glm::mat4(1.0f), glm::radians(headYaw), {0, 1, 0});
  if (std::strcmp(node, "Body") == 0 && drop != 0) return glm::translate(glm::mat4(1.0f), {0, -drop, 0});
  return glm::mat4(1.0f);
}

}  // namespace suds
