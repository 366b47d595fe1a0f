#pragma once
// FindTest: keeps an on-screen indicator on the screen border, turned toward a target in the shop.
//
// Every frame the indicator `find` (a screen-space widget anchored at the screen centre) is placed
// by PlaceIndicator with the positions of `player` and `target`. The indicator shows whether or not
// the target is on screen.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class FindTest : public Component {
  SUDS_COMPONENT(FindTest)
 public:
  Ref<GameObject> find;    // the indicator picture on the interface
  Ref<GameObject> player;  // the reference position
  Ref<GameObject> target;  // what the indicator points to

  void DeclareFields(FieldList& fields) override;
  void Update() override;

  struct Placement {
    glm::vec2 position;  // pixels from the screen centre
    float angle;         // degrees about the axis facing the viewer
  };
  // Where the indicator goes for a player at P and a target at T on a width x height screen.
  static Placement PlaceIndicator(const glm::vec3& P, const glm::vec3& T, int width, int height);
};

}  // namespace suds
