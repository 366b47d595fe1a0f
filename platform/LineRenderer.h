#pragma once
// LineRenderer: a straight line between two world points, drawn by the frontend with a width and
// a colour (the line's "material"). State only: the game sets the points; nothing here moves.
//
//   {"type": "LineRenderer", "width": 0.15, "color": "#3A7BD5", "enabled": false}
//
// A disabled line (the component's own enabled flag) is not drawn. Points are in world space.
// needs: frontend/ShapeRenderer to draw enabled lines (a thin box from point 0 to point 1).
#include <array>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/UIWidgets.h"

namespace suds {

class LineRenderer : public Component {
  SUDS_COMPONENT(LineRenderer)
 public:
  static constexpr int positionCount = 2;

  float width = 0.1f;  // world units
  Color color;

  void DeclareFields(FieldList& fields) override;

  // [Limits: index 0 or 1]; any other index is ignored on write and reads as the origin.
  void SetPosition(int index, glm::vec3 point);
  glm::vec3 GetPosition(int index) const;

 private:
  std::array<glm::vec3, positionCount> _points{glm::vec3(0.0f), glm::vec3(0.0f)};
};

}  // namespace suds
