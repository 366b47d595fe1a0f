/*
 * Keeps the line's two end points behind an index check; only width and colour are declared as
 * fields, so the points come from code.
 */
#include "platform/LineRenderer.h"

#include "platform/Fields.h"

namespace suds {

void LineRenderer::DeclareFields(FieldList& f) { f("width", width)("color", color); }

void LineRenderer::SetPosition(int index, glm::vec3 point) {
  if (index < 0 || index >= positionCount) return;
  _points[static_cast<size_t>(index)] = point;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount) return glm::vec3(0.0f);
  return _points[static_cast<size_t>(index)];
}

}  // namespace suds
