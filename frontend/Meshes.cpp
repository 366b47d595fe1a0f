/*
 * Generates the unit shapes on the CPU, copies each into static GPU buffers at both detail levels,
 * and draws them in instanced batches. Build needs a current context and comes before Draw, which
 * returns 0 for a mesh without a vertex array. The vertex arrays share one instance buffer, so a
 * Draw writes its instances over the previous ones just before drawing. The destructor deletes the
 * GL objects, so a built Meshes must go while its context is still current.
 */
#include "frontend/Meshes.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace suds {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Around and down: full detail for shapes seen big, low for those a few dozen pixels across,
// where the extra triangles cost setup time on a software rasteriser and show nothing. Light
// is worked out per vertex, so even the low mesh keeps rings enough for a round highlight.
constexpr int kSegments[kMeshDetailCount] = {16, 10};
// Keep these even: Sphere takes ring rings / 2 as the equator, which lies at 90 degrees only then
// (ring 3 of 6).
constexpr int kRings[kMeshDetailCount] = {10, 6};

MeshData Box() {
  MeshData m;
  // Six faces, each with its own normal: (axis, sign).
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      float n[3] = {0, 0, 0};
      n[axis] = static_cast<float>(sign);
      // The axis, u and w form a right-handed set (x goes with y and z), so the corners run
      // counter-clockwise seen from the positive side.
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      unsigned idx[4];
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int c = 0; c < 4; ++c) {
        float p[3];
        p[axis] = 0.5f * static_cast<float>(sign);
        p[u] = 0.5f * corners[c][0];
        // The sign mirrors w on the negative face, which reverses the winding so that it too is
        // counter-clockwise from outside.
        p[w] = 0.5f * corners[c][1] * static_cast<float>(sign);
        idx[c] = m.Add(p[0], p[1], p[2], n[0], n[1], n[2]);
      }
      m.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m;
  // One column more than there are segments: the last repeats the first's position, so the quads
  // need no wrap-around. 16 segments give 34 side vertices, and the last quad uses 30 to 33.
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / segments;
    const float x = std::cos(a), z = std::sin(a);
    m.Add(0.5f * x, -0.5f, 0.5f * z, x, 0, z);
    m.Add(0.5f * x, 0.5f, 0.5f * z, x, 0, z);
  }
  for (int s = 0; s < segments; ++s) {
    const unsigned b = static_cast<unsigned>(2 * s);
    m.Quad(b, b + 1, b + 3, b + 2);
  }
  for (int cap = -1; cap <= 1; cap += 2) {
    const float y = 0.5f * static_cast<float>(cap);
    // The caps need vertices of their own, as their normals point along y. Rim point s is at
    // centre + 1 + s.
    const unsigned centre = m.Add(0, y, 0, 0, static_cast<float>(cap), 0);
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / segments;
      m.Add(0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, static_cast<float>(cap), 0);
    }
    // The two caps face opposite ways, so their fans wind opposite ways.
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
      const unsigned a = centre + 1 + s, b = centre + 2 + s;
      if (cap < 0) m.i.insert(m.i.end(), {centre, a, b});
      else m.i.insert(m.i.end(), {centre, b, a});
    }
  }
  return m;
}

// A sphere of diameter 1; with `capsule`, rings above the equator get stretch +1 and those below
// -1, and the equator is doubled so the shader can pull the halves apart.
MeshData Sphere(bool capsule, int rings, int segments) {
  MeshData m;
  std::vector<int> ringStart;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / rings;  // 0 at the top
    const int copies = (capsule && r == rings / 2) ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
      // The first equator copy belongs to the top half, the second to the bottom. With 10 rings a
      // capsule gets 12 rows: 0 to 5 at +1, then 5 again to 10 at -1.
      const float stretch = !capsule ? 0.0f : (r < rings / 2 || (r == rings / 2 && c == 0)) ? 1.0f : -1.0f;
      ringStart.push_back(static_cast<int>(m.v.size()));
      for (int s = 0; s <= segments; ++s) {
        const float th = 2 * kPi * static_cast<float>(s) / segments;
        const float x = std::sin(phi) * std::cos(th), y = std::cos(phi), z = std::sin(phi) * std::sin(th);
        m.Add(0.5f * x, 0.5f * y, 0.5f * z, x, y, z, stretch);
      }
    }
  }
  // Joins each row to the next. In a capsule the strip between the two equator rows has no area
  // here and becomes the straight wall once the shader pulls them apart.
  for (size_t r = 0; r + 1 < ringStart.size(); ++r) {
    const unsigned a = static_cast<unsigned>(ringStart[r]), b = static_cast<unsigned>(ringStart[r + 1]);
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) m.Quad(a + s, a + s + 1, b + s + 1, b + s);
  }
  return m;
}

MeshData FlatQuad() {
  MeshData m;
  m.Add(-0.5f, 0, -0.5f, 0, 1, 0);
  m.Add(0.5f, 0, -0.5f, 0, 1, 0);
  m.Add(0.5f, 0, 0.5f, 0, 1, 0);
  m.Add(-0.5f, 0, 0.5f, 0, 1, 0);
  // Corners 0, 3, 2 go along +z and then +x, which is counter-clockwise seen from above.
  m.Quad(0, 3, 2, 1);
  return m;
}

// One mesh into GPU buffers, its vertex array reading instances from `instanceBuffer`.
MeshGpu Upload(const MeshData& m, unsigned instanceBuffer) {
  MeshGpu g;
  glGenVertexArrays(1, &g.vao);
  // Bound first, since the index buffer binding and the attribute pointers below are recorded in
  // the vertex array.
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.v.size() * sizeof(MeshVertex)), m.v.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.i.size() * sizeof(unsigned)), m.i.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<int>(m.i.size());
  const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, stretch)));
  // A pointer call captures the buffer bound at that moment, so the attributes from here on read
  // the instance data. The buffer needs no store yet.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Attributes 3..6: the model matrix columns; 7: size; 8: colour.
  for (int c = 0; c < 6; ++c) {
    const GLuint loc = static_cast<GLuint>(3 + c);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                          offset(static_cast<size_t>(c) * 4 * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  }
  return g;
}

}  // namespace

unsigned MeshData::Add(float x, float y, float z, float nx, float ny, float nz, float s) {
  v.push_back({{x, y, z}, {nx, ny, nz}, s});
  return static_cast<unsigned>(v.size() - 1);
}

// Takes the corners in order around the edge and splits along a-c; both triangles keep that
// winding.
void MeshData::Quad(unsigned a, unsigned b, unsigned c, unsigned d) { i.insert(i.end(), {a, b, c, a, c, d}); }

MeshData UnitMesh(ShapeKind kind, MeshDetail detail) {
  const int d = static_cast<int>(detail);
  switch (kind) {
    case ShapeKind::Box: return Box();
    case ShapeKind::Cylinder: return Cylinder(kSegments[d]);
    case ShapeKind::Sphere: return Sphere(false, kRings[d], kSegments[d]);
    case ShapeKind::Capsule: return Sphere(true, kRings[d], kSegments[d]);
    case ShapeKind::Quad: break;
  }
  return FlatQuad();
}

Meshes::~Meshes() {
  for (auto& level : _meshes)
    for (MeshGpu& g : level) {
      if (g.vao) glDeleteVertexArrays(1, &g.vao);
      if (g.vbo) glDeleteBuffers(1, &g.vbo);
      if (g.ebo) glDeleteBuffers(1, &g.ebo);
    }
  if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
}

void Meshes::Build() {
  glGenBuffers(1, &_instanceBuffer);
  for (int d = 0; d < kMeshDetailCount; ++d)
    for (int k = 0; k < kShapeKindCount; ++k)
      _meshes[static_cast<size_t>(d)][static_cast<size_t>(k)] =
          Upload(UnitMesh(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d)), _instanceBuffer);
  glBindVertexArray(0);
}

int Meshes::Draw(ShapeKind kind, MeshDetail detail, const ShapeInstance* instances, int count) {
  if (count <= 0) return 0;
  const MeshGpu& g = _meshes[static_cast<size_t>(detail)][static_cast<size_t>(KindIndex(kind))];
  if (!g.vao) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  // Orphan when the batch outgrows the store, else overwrite in place: no reallocation a draw.
  const size_t bytes = static_cast<size_t>(count) * sizeof(ShapeInstance);
  if (bytes > _instanceCapacity) {
    // An instance is 96 bytes: a first draw of 10 allocates 960, a later one of 15 (1440) doubles
    // that to 1920, and 20 then fit. The buffer keeps its name, so the vertex arrays stay valid.
    _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances);
  glBindVertexArray(g.vao);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
  return 1;
}

}  // namespace suds
