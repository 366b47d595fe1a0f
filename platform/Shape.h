#pragma once
// Shape: how an object looks to the frontend, built from simple solids. The game never reads it;
// the renderer draws one solid per Shape, placed by its object's transform.
//
//   {"type": "Shape", "kind": "Cylinder", "size": [1.2, 1.6, 1.2], "color": "#3A7BD5"}
//
// `size` is the solid's full extents in local units (a sphere or cylinder takes x as its
// diameter, y as its height), centred on `center`. `label` is a short text the frontend may draw
// on it, so that kinds stay apart without relying on colour alone.
//
// `model` names a model in content/models (the file's name without ".glb"). Where that model
// loads, the frontend draws it instead of the solid: in the model's own units, standing on the
// object's origin, its tinted surfaces in `color`. With `tile` ([x, z], the model's footprint
// in world units) the model is laid as tiles over the solid's x/z extent instead (floors,
// walls). The solid stays the picture where the model is missing, and for tests.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/UIWidgets.h"

namespace suds {

enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Quad };

template <>
struct EnumTraits<ShapeKind> {
  static std::optional<ShapeKind> FromName(std::string_view name);
};

class Shape : public Component {
  SUDS_COMPONENT(Shape)
 public:
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
  std::string label;
  std::string model;
  glm::vec2 tile{0.0f};  // zero: the model once, at the origin

  void DeclareFields(FieldList& fields) override;
};

}  // namespace suds
