#pragma once
// ShapeRenderer: draws every active Shape of the world, one instanced draw per shape kind,
// material and mesh detail, with a light from above and blob shadows under things that stand
// on the floor. Enabled LineRenderers join the box batches as thin boxes, so pipes cost no
// draw call of their own.
// Read SceneCamera.h and Meshes.h first.
//
// [SECTION] Materials
//   Opaque       alpha 1: drawn first, depth written
//   Translucent  alpha below 1 (and breakdown smoke): drawn last, blended, depth not written
// Blob shadows are one more instanced draw of soft discs between the two.
//
// [SECTION] Per frame: Collect() walks the scene once (active objects only, applying Motion),
// drops what the camera cannot see and picks a mesh detail by on-screen size, then Draw()
// issues the non-empty batches (solid shapes with back faces culled). Labels() gives the big shapes' labels for the HUD to write.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GlShader.h"
#include "frontend/Meshes.h"

namespace suds {

class World;
class GameObject;
class MotionMap;
struct SceneCamera;

enum class ShapeMaterial { Opaque, Translucent };
constexpr int kShapeMaterialCount = 2;

// A line as a unit box: `model` puts the box's z axis along the line (a rotation without
// mirroring, centred on the midpoint), `size` is width x width x length.
struct LineBox {
  glm::mat4 model;
  glm::vec3 size;
};
// Nothing for a line of no length or no width: there is nothing to see.
std::optional<LineBox> LineAsBox(const glm::vec3& from, const glm::vec3& to, float width);

struct ShapeLabel {
  glm::vec3 anchor;  // world point just above the shape
  std::string text;
};

class ShapeRenderer {
 public:
  // Needs a current GL 3.3 context. False (logged) when the shaders do not build.
  bool Init();
  // Instances outside `camera`'s view are left out; small round ones get the low mesh.
  void Collect(const World& world, const MotionMap& motion, const SceneCamera& camera);
  // Returns the draw calls issued.
  int Draw(const SceneCamera& camera);

  const std::vector<ShapeLabel>& Labels() const { return _labels; }
  // Instances the last Collect kept to draw (in view), shadows excluded.
  int instanceCount() const;

 private:
  void Visit(const GameObject& object, const glm::mat4& parentWorld, const MotionMap& motion);
  void AddShape(const class Shape& shape, const glm::mat4& world);
  void AddLine(const class LineRenderer& line);
  void AddShadow(const glm::vec3& centre, float footprint);
  // [in] extent: the shape's world size, for culling and detail.
  void Push(ShapeKind kind, ShapeMaterial material, const glm::mat4& model, const glm::vec3& size,
            const glm::vec3& extent, const float rgba[4]);
  int DrawMaterial(ShapeMaterial material, bool cullBack);
  static ShapeInstance MakeInstance(const glm::mat4& model, const glm::vec3& size, const float rgba[4]);

  Meshes _meshes;
  GlShader _lit, _shadow;
  // By kind, material, detail and mirroring (see BatchIndex).
  std::array<std::vector<ShapeInstance>, kShapeKindCount * kShapeMaterialCount * kMeshDetailCount * 2> _batches;
  std::vector<ShapeInstance> _shadows;
  std::unordered_map<uint64_t, size_t> _shadowCells;  // ground cell -> its shadow in _shadows
  std::vector<ShapeLabel> _labels;
  const SceneCamera* _camera = nullptr;  // during Collect only
};

}  // namespace suds
