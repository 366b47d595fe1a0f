#pragma once
// ShapeRenderer: draws every active Shape of the world: as its model where the Shape names one
// that loaded (posed by CharacterPose.h), else as its plain solid (SolidModels.h); both go
// through ModelBatch.h: one lit program, its depth-only twin, a few instanced draws. A directional
// light casts shadows through a shadow map (ShadowMap.h); blob shadows stand in where the
// driver gives none. Enabled LineRenderers are drawn as thin boxes among the solids, so pipes
// cost no draw call of their own. Read SceneCamera.h, Meshes.h, ModelLibrary.h and
// ModelBatch.h first.
//
// [SECTION] Materials
//   Opaque       alpha 1: drawn first, depth written, back faces culled
//   Translucent  alpha below 1 (and breakdown smoke): drawn last, blended, depth not written,
//                both sides shown
// The shadow pass draws the opaque casters again, depth only.
//
// [SECTION] Per frame: Collect() walks the scene once (active objects only, applying Motion),
// drops what the camera cannot see and picks a mesh detail by on-screen size, then Draw()
// issues the non-empty batches. Labels() gives the big shapes' labels for the HUD to write.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GlShader.h"
#include "frontend/Meshes.h"
#include "frontend/ModelBatch.h"
#include "frontend/ModelLibrary.h"
#include "frontend/ShadowMap.h"

namespace suds {

class World;
class GameObject;
class MotionMap;
struct SceneCamera;
struct CharacterPose;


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
  // Needs a current GL 3.3 context. [in] modelFolder: the .glb files (empty: solids only).
  // False (logged) when the shaders do not build; missing models fall back to their solids.
  bool Init(const std::filesystem::path& modelFolder = {});
  // The same with the models already read (ModelLibrary::LoadFolder needs no context, so the
  // window reads them while its context starts).
  bool Init(ModelLibrary library);
  // Instances outside `camera`'s view are left out; small round ones get the low mesh.
  void Collect(const World& world, const MotionMap& motion, const SceneCamera& camera);
  // Returns the draw calls issued.
  int Draw(const SceneCamera& camera);

  const std::vector<ShapeLabel>& Labels() const { return _labels; }
  // Instances the last Collect kept to draw (in view), shadows excluded.
  int instanceCount() const;

 private:
  void Visit(const GameObject& object, const glm::mat4& parentWorld, const MotionMap& motion);
  void AddShape(const GameObject& object, const class Shape& shape, const glm::mat4& world);
  void AddModel(const GameObject& object, const class Shape& shape, const Model& model, const glm::mat4& world);
  void PushModel(const Model& model, const glm::mat4& world, const float rgba[4], float rim, const CharacterPose* pose);
  // `tiles` of `model` in a row, each `step` (world) past the one before; culled as a whole.
  void PushRun(const Model& model, const glm::mat4& first, const glm::vec3& step, int tiles, const float rgba[4]);
  void AddLine(const class LineRenderer& line);
  void AddShadow(const glm::vec3& centre, float footprint);
  // [in] extent: the shape's world size, for culling and detail.
  void Push(ShapeKind kind, const glm::mat4& model, const glm::vec3& size, const glm::vec3& extent,
            const float rgba[4]);
  static ShapeInstance MakeInstance(const glm::mat4& model, const glm::vec3& size, const float rgba[4]);

  Meshes _meshes;
  GlShader _shadow;  // blob shadows
  ModelLibrary _library;
  ModelBatch _models;
  ShadowMap _shadowMap;
  float _time = 0;  // game seconds, for poses
  // The solids in _library, by detail, kind and part (SolidModels.h); null where a kind has no such part.
  std::array<std::array<std::array<const Model*, 4>, kShapeKindCount>, kMeshDetailCount> _solids{};
  std::vector<ShapeInstance> _shadows;
  std::unordered_map<uint64_t, size_t> _shadowCells;  // ground cell -> its shadow in _shadows
  std::vector<ShapeLabel> _labels;
  const SceneCamera* _camera = nullptr;  // during Collect only
};

}  // namespace suds
