#pragma once
// ModelBatch: draws every model instance of a frame in a handful of instanced draws, whatever
// the number of different models. Read ModelLibrary.h first; ShapeRenderer fills the batch.
//
// [SECTION] How
//   All models' triangles live in one float texture (two texels a vertex: position and packed
//   colour, normal and tint mask). Each node's triangles are cut into chunks of kSmallChunk or
//   kLargeChunk vertices; an instance is one chunk placed in the world. The instances of a frame
//   go into a second float texture (kInstanceTexels a chunk), and a whole list of same-size
//   chunks is one plain draw of (instances x chunk size) vertices: the vertex shader finds its
//   instance and its vertex from gl_VertexID alone, dropping the ids past a chunk's end. Software
//   renderers pay for every instance of an instanced draw, and nothing here is instanced. So
//   two or three draws cover the whole shop, and the same two its shadows. Only GL features
//   WebGL2 has: texelFetch of RGBA32F textures and gl_VertexID.
//   The plain solids (SolidModels.h) are round and would cost five times their vertices as
//   flat triangles: they keep their shared vertices and are drawn indexed, one draw per solid
//   in use, through an index buffer that repeats the solid's triangles once an instance, each
//   copy offset by the solid's vertex count (gl_VertexID is then the index).
//
// [SECTION] Per frame
//   Clear(); Add() for each model in view; Upload() once; DrawDepth() into the shadow map;
//   Draw() opaque, then Draw() translucent with blending on.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/GlShader.h"

namespace suds {

class ModelLibrary;
struct Model;
struct CharacterPose;
class ShadowMap;

// What the instance texture holds per chunk: kInstanceTexels RGBA32F texels.
struct ModelInstance {
  float rows[12];   // chunk-to-world: the affine matrix's top three rows
  float tint[4];    // rgb packed in one float (8 bits each), alpha, first vertex, vertex count
  float run[4];     // xyz: world offset from one tile to the next; w: tiles in the run (0 or
                    // 1: one) plus half the rim light (0..1)
};

class ModelBatch {
 public:
  // Chunk sizes are whole triangles: a list's chunks follow one another in one draw.
  static constexpr int kSmallChunk = 30;   // vertices: one box without its underside
  static constexpr int kLargeChunk = 480;  // machine bodies are cut into these
  static constexpr int kRunChunk = 510;    // a row of floor tiles, repeated in the vertex shader
  static constexpr int kInstanceTexels = 5;
  static_assert(kSmallChunk % 3 == 0 && kLargeChunk % 3 == 0 && kRunChunk % 3 == 0);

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
  // for models a few pixels across, where the small solids would not show. [in] shadowOnly: a
  // model just off screen whose shadow may reach into it: its casting chunks go to the shadow
  // pass alone, the rest nowhere.
  void Add(const Model& model, const glm::mat4& world, const float rgba[4], float rim, const CharacterPose* pose,
           bool lowDetail = false, bool shadowOnly = false);
  // Whether AddRun takes `model`: flat ones (floor tiles), whose nodes fit a run's chunk.
  static bool Repeats(const Model& model);
  // `tiles` copies of a Repeats model in a row, the first at `first`, each `step` (world) past
  // the one before, as a few instances that each repeat the chunk along the row: software
  // renderers pay per instance, and floors are hundreds of tiles. Others are left out.
  void AddRun(const Model& model, const glm::mat4& first, const glm::vec3& step, int tiles, const float rgba[4]);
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
  // Runs of flat tiles have lists of their own, of kRunChunk vertices an instance. The casting
  // chunks of models off screen are drawn in the shadow pass only.
  enum List {
    CastSmall, CastLarge, ShowSmall, ShowLarge, ClearSmall, ClearLarge, ShowRun, ClearRun, ShadowSmall, ShadowLarge,
    kListCount
  };
  struct Batch {
    std::vector<ModelInstance> instances;
    unsigned vao = 0;
    int base = 0;      // this frame's first instance in the instance texture
    int vertices = 0;  // per instance, for a chunk list
    const Model* solid = nullptr;  // a solid's batch, drawn indexed
    unsigned indexBuffer = 0;      // a solid's triangles repeated for indexedInstances
    int indexedInstances = 0;
    bool casts = false, clear = false, shown = true;
  };
  Batch& NewBatch();
  // Grows a solid's repeated index buffer to cover its instances of this frame.
  void FitIndices(Batch& b);
  // A program with its uniforms' locations, looked up once.
  struct Program {
    GlShader shader;
    int viewProj = -1, verts = -1, instances = -1, base = -1, per = -1;
    bool Build(const char* name, const std::string& vertex, const char* fragment);
  };
  void BindCommon(const Program& p, const glm::mat4& viewProj) const;
  static int DrawBatch(const Batch& b, const Program& p);

  // The chunk lists (List order), then an opaque and a translucent batch per indexed solid.
  std::vector<Batch> _batches;
  std::unordered_map<const Model*, size_t> _solidBatch;  // the solid's opaque batch
  std::vector<glm::mat4> _nodeWorld;                     // scratch for Add
  std::vector<float> _staging;                           // the instance texture's texels
  std::vector<uint32_t> _solidIndices;                   // the library's, for FitIndices
  Program _lit;  // the shadow pass too
  unsigned _vertexTexture = 0, _instanceTexture = 0;
  int _instanceRows = 0;  // the instance texture's height
  bool _ready = false;
};

}  // namespace suds
