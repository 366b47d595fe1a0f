/*
 * Maps exact, case-sensitive names to shape kinds, giving nullopt for an unknown name instead of a
 * default, and lists a Shape's fields under their text keys.
 */
#include "platform/Shape.h"

namespace suds {

std::optional<ShapeKind> EnumTraits<ShapeKind>::FromName(std::string_view name) {
  if (name == "Box") return ShapeKind::Box;
  if (name == "Cylinder") return ShapeKind::Cylinder;
  if (name == "Sphere") return ShapeKind::Sphere;
  if (name == "Capsule") return ShapeKind::Capsule;
  if (name == "Quad") return ShapeKind::Quad;
  return std::nullopt;
}

void Shape::DeclareFields(FieldList& f) {
  f("kind", kind)("size", size)("center", center)("color", color)("label", label)("model", model)("tile", tile);
}

}  // namespace suds
