#pragma once
// CharacterPose: a character model's parts moved from the animator parameters the game sets,
// procedurally (each part turns about its own origin: shoulders, hips, neck). Read
// ModelLibrary.h first; ShapeRenderer applies the pose when it draws a posable model.
//
//   "Walk"                         arms and legs swing, opposite sides together
//   "Holding"                      both arms forward under the stack held in front
//   "Ironing" "Sewing" "CleanShoes" "CleanBags" "work" "Working"
//                                  arms forward, scrubbing back and forth (a bench's work)
//   "Sit"                          legs forward, the body lowered onto the seat
//   "Hurry"                        the head shakes
//   none                           a slow idle sway of the arms
#include <glm/glm.hpp>

namespace suds {

class Animator;

struct CharacterPose {
  float armL = 0, armR = 0;  // degrees about x; negative raises the arm forward
  float legL = 0, legR = 0;
  float headYaw = 0;         // degrees about y
  float drop = 0;            // world units the whole body sinks (sitting)

  // [in] animator: may be null (the rest pose with an idle sway). [in] time: seconds of game
  // time. [in] phase: 0..1, keeps a crowd from stepping in step.
  static CharacterPose From(const Animator* animator, float time, float phase);
  // The extra local turn of the part called `node` (identity for parts the pose leaves alone).
  glm::mat4 PartMotion(const char* node) const;
};

}  // namespace suds
