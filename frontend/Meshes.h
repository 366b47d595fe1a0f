#pragma once
// Meshes: one unit mesh per shape kind (box, cylinder, sphere, capsule, quad): the source of the
// plain solids (SolidModels.h), and in GPU buffers with a per-instance buffer slot for the blob
// shadows. Read ShapeRenderer.h for how they are drawn.
//
// Every mesh is centred on the origin with extents 1 (a quad lies flat in x/z, facing +y). The
// vertex shader scales a vertex by the instance's size; capsule vertices carry a "stretch" of
// -1 or +1 (bottom or top cap) so the caps stay round however tall the capsule is.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/Shape.h"

namespace suds {

constexpr int kShapeKindCount = 5;
// Round shapes come in two tessellations; boxes and quads are the same at both.
enum class MeshDetail { Full, Low };
constexpr int kMeshDetailCount = 2;
inline int KindIndex(ShapeKind k) { return static_cast<int>(k); }

// What the instance buffer holds per instance (matches the vertex shader's attributes 3..8).
struct ShapeInstance {
  float model[16];  // object-to-world, column major, including the shape's centre offset
  float size[4];    // x, y, z extents; w unused
  float color[4];   // RGBA 0..1
};

// A unit mesh on the CPU side. Outside faces wind counter-clockwise seen from outside in a
// right-handed frame (the winding the renderer culls by).
struct MeshVertex {
  float p[3];
  float n[3];
  float stretch;  // capsules: +1 top half, -1 bottom half; else 0
};

struct MeshData {
  std::vector<MeshVertex> v;
  std::vector<unsigned> i;  // triangles
  unsigned Add(float x, float y, float z, float nx, float ny, float nz, float s = 0);
  void Quad(unsigned a, unsigned b, unsigned c, unsigned d);
};

MeshData UnitMesh(ShapeKind kind, MeshDetail detail);

struct MeshGpu {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
};

class Meshes {
 public:
  Meshes() = default;
  Meshes(const Meshes&) = delete;
  Meshes& operator=(const Meshes&) = delete;
  ~Meshes();

  // Builds every mesh and binds the instance buffer to each vertex array. Needs a current context.
  void Build();
  // Draws `count` instances of `kind` at `detail` from the instance buffer, after uploading them.
  // [in] instances: count entries. Returns the draw calls issued (0 or 1).
  int Draw(ShapeKind kind, MeshDetail detail, const ShapeInstance* instances, int count);

 private:
  std::array<std::array<MeshGpu, kShapeKindCount>, kMeshDetailCount> _meshes{};
  unsigned _instanceBuffer = 0;
  size_t _instanceCapacity = 0;  // bytes allocated in _instanceBuffer
};

}  // namespace suds
