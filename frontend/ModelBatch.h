#pragma once
// ModelBatch: draws every model instance of a frame in a handful of instanced draws, whatever
// the number of different models. Read ModelLibrary.h first; ShapeRenderer fills the batch.
//
// [SECTION] How
//   All models' triangles live in one float texture (two texels a vertex: position and packed
//   colour, normal and tint mask). Each node's triangles are cut into chunks of kSmallChunk or
//   kLargeChunk vertices; an instance is one chunk placed in the world, and the vertex shader
//   fetches vertex (chunk start + gl_VertexID), dropping the ids past the chunk's end. So one
//   instanced draw per chunk size and material covers every model: two or three draws for the
//   whole shop, and the same two for its shadows. Only GL features WebGL2 has: texelFetch of
//   an RGBA32F texture, gl_VertexID, instanced arrays.
//   The plain solids (SolidModels.h) are round and would cost five times their vertices as
//   flat triangles: they keep their shared vertices and are drawn indexed, one instanced draw
//   per solid in use (gl_VertexID is then the index). Every batch has a buffer of its own, read
//   from its start, so that the driver sees one vertex layout and builds one vertex program.
//
// [SECTION] Per frame
//   Clear(); Add() for each model in view; Upload() once; DrawDepth() into the shadow map;
//   Draw() opaque, then Draw() translucent with blending on.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GlShader.h"

namespace suds {

class ModelLibrary;
struct Model;
struct CharacterPose;
class ShadowMap;

// What the instance buffer holds per chunk (the vertex shader's attributes 0..5).
struct ModelInstance {
  float model[16];  // chunk-to-world, column major
  float tint[4];    // RGBA: the Shape's colour, for tinted surfaces; alpha for all
  float chunk[4];   // first vertex, vertex count, rim light 0..1, unused
};

class ModelBatch {
 public:
  static constexpr int kSmallChunk = 30;   // vertices: one box without its underside
  static constexpr int kLargeChunk = 480;  // machine bodies are cut into these

  ModelBatch() = default;
  ModelBatch(const ModelBatch&) = delete;
  ModelBatch& operator=(const ModelBatch&) = delete;
  ~ModelBatch();

  // Puts `library`'s vertices on the GPU and builds the programs. Needs a current context.
  // False (logged) when a program does not build; Add() then keeps nothing.
  bool Init(const ModelLibrary& library);
  bool ready() const { return _ready; }

  void Clear();
  // [in] world: model-to-world. [in] rgba: the drawing Shape's colour (alpha below 1 is
  // translucent). [in] rim: 0..1. [in] pose: moves named parts; null for the rest pose.
  // [in] lowDetail: only each node's first chunk (models list their biggest solids first),
  // for models a few pixels across, where the small solids would not show.
  void Add(const Model& model, const glm::mat4& world, const float rgba[4], float rim, const CharacterPose* pose,
           bool lowDetail = false);
  // An indexed solid of the library (Model::indexCount > 0); it casts a shadow unless flat.
  void AddSolid(const Model& solid, const glm::mat4& world, const float rgba[4]);
  void Upload();
  // Returns the draw calls issued.
  int DrawDepth(const glm::mat4& lightViewProj);
  int Draw(const glm::mat4& viewProj, const ShadowMap& shadows, const glm::vec3& eye, bool translucent);

  int instanceCount() const;

 private:
  // Casting chunks are the first of each node of a standing model: a node's main solid throws
  // the shadow its small ones would hardly add to. The other opaque chunks, and all of a flat
  // model's (floors), are only shown.
  enum List { CastSmall, CastLarge, ShowSmall, ShowLarge, ClearSmall, ClearLarge, kListCount };
  struct Batch {
    std::vector<ModelInstance> instances;
    unsigned vao = 0, buffer = 0;
    size_t capacity = 0;  // bytes in buffer
    int vertices = 0;     // per instance, for a chunk list
    const Model* solid = nullptr;  // else drawn indexed
    bool casts = false, clear = false;
  };
  Batch& NewBatch();
  static int DrawBatch(const Batch& b);

  // The chunk lists (List order), then an opaque and a translucent batch per indexed solid.
  std::vector<Batch> _batches;
  std::unordered_map<const Model*, size_t> _solidBatch;  // the solid's opaque batch
  std::vector<glm::mat4> _nodeWorld;                     // scratch for Add
  GlShader _lit, _depth;
  unsigned _vertexTexture = 0, _indexBuffer = 0;
  bool _ready = false;
};

}  // namespace suds
