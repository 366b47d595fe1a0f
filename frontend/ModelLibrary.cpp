/*
 * Turns glTF binaries into flat triangle lists held in one vertex array shared by the models, and
 * keeps each model's node tree as ranges into that array. LoadFolder calls LoadFile for each file.
 * That walks the nodes, converts their transforms and appends their primitives, then runs RestPose
 * to measure the bounds. Positions, normals and node transforms are mirrored in x together, so
 * they must change together. A file that fails is rolled back by cutting the array to its old
 * length. Meshes built in code go through AddIndexedMesh, which also fills the index array.
 */
#include "frontend/ModelLibrary.h"

// tinygltf is header-only here: its JSON through nlohmann-json, parsed without throwing, and no image
// decoding (models carry vertex colours; stb_image stays the HUD's).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NOEXCEPTION
#include <tiny_gltf.h>  // a system include (frontend/CMakeLists.txt): its own warnings stay its own

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Log.h"

namespace suds {

namespace {

namespace fs = std::filesystem;

// glTF to our frame: x mirrored. Conjugating by the mirror keeps a node's rotation a rotation.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), {-1, 1, 1});

// Parts a character pose moves (CharacterPose.cpp names the same).
bool PosedName(const std::string& n) {
  // The match is exact and case-sensitive. One matching node is enough for LoadFile to mark the
  // whole model posable.
  return n == "ArmL" || n == "ArmR" || n == "LegL" || n == "LegR" || n == "Head" || n == "Body";
}

// The standard sRGB curve, needed because glTF colours are linear and ModelVertex holds sRGB.
// Linear 0.5 becomes about 0.735. The clamp comes first, since pow of a negative number would give
// NaN.
float ToSrgb(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Builds a node's transform from its matrix if it has one, else from translation, rotation and
// scale, then moves it into our frame. Parts the node leaves out count as identity.
glm::mat4 NodeLocal(const tinygltf::Node& n) {
  glm::mat4 m(1.0f);
  if (n.matrix.size() == 16) {
    // glTF and glm both store matrices column by column, so the sixteen numbers copy straight
    // across.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
  } else {
    // Each step multiplies on the right, so a point is scaled first, then rotated, then
    // translated, as glTF defines it.
    if (n.translation.size() == 3)
      m = glm::translate(m, {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                             static_cast<float>(n.translation[2])});
    // glTF stores a quaternion as x, y, z, w while this glm constructor takes w first, hence index
    // 3 in front.
    if (n.rotation.size() == 4)
      m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                    static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3)
      m = glm::scale(m, {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])});
  }
  // The mirror is its own inverse, so in a chain of parent times child the inner pairs cancel and
  // mirrored vertices land at the mirror of their glTF place. A translation of (2, 0, 0) becomes
  // (-2, 0, 0).
  return kMirror * m * kMirror;
}

// Reads accessor `index` as floats, `width` per element (normalised integers scaled to 0..1).
// False when the accessor is missing, of another width or runs past its buffer.
bool ReadFloats(const tinygltf::Model& gm, int index, int width, std::vector<float>& out) {
  if (index < 0 || static_cast<size_t>(index) >= gm.accessors.size()) return false;
  const tinygltf::Accessor& a = gm.accessors[static_cast<size_t>(index)];
  // The width must match exactly: a four-component colour asked for as three is refused, which is
  // why AppendPrimitive tries both.
  if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != width) return false;
  // An accessor with no buffer view has -1 here and counts as unreadable.
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gm.bufferViews.size()) return false;
  const tinygltf::BufferView& v = gm.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= gm.buffers.size()) return false;
  const std::vector<unsigned char>& data = gm.buffers[static_cast<size_t>(v.buffer)].data;
  const int componentBytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (componentBytes <= 0) return false;
  const size_t element = static_cast<size_t>(componentBytes * width);
  // A stride of 0 means the elements are tightly packed; interleaved data gives the distance from
  // one element to the next.
  const size_t stride = v.byteStride ? v.byteStride : element;
  const size_t start = v.byteOffset + a.byteOffset;
  // The last element needs its own bytes and not a full stride: 3 elements of 12 bytes at stride
  // 24 reach 24 * 2 + 12 = 60 bytes past the start. With a count of 0, count - 1 would wrap
  // around, so that case is tested first.
  if (a.count > 0 && start + stride * (a.count - 1) + element > std::min(data.size(), v.byteOffset + v.byteLength))
    return false;
  out.resize(a.count * static_cast<size_t>(width));
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < width; ++c) {
      const unsigned char* p = data.data() + start + i * stride + static_cast<size_t>(c * componentBytes);
      float f = 0;
      switch (a.componentType) {
        // Copied byte by byte because p need not be aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = static_cast<float>(*p) / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, p, 2);
          f = static_cast<float>(s) / 65535.0f;
          break;
        }
        // By now out has been resized, so callers must go by the return value and not by what out
        // holds.
        default: return false;
      }
      out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = f;
    }
  return true;
}

// Index list of a primitive: its indices, or 0..count-1 when it has none.
bool ReadIndices(const tinygltf::Model& gm, int index, size_t vertexCount, std::vector<uint32_t>& out) {
  out.clear();
  // tinygltf leaves the index at -1 for a primitive without indices; its vertices are then taken
  // in order, three to a triangle.
  if (index < 0) {
    for (size_t i = 0; i < vertexCount; ++i) out.push_back(static_cast<uint32_t>(i));
    return true;
  }
  if (static_cast<size_t>(index) >= gm.accessors.size()) return false;
  const tinygltf::Accessor& a = gm.accessors[static_cast<size_t>(index)];
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gm.bufferViews.size()) return false;
  const tinygltf::BufferView& v = gm.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= gm.buffers.size()) return false;
  const std::vector<unsigned char>& data = gm.buffers[static_cast<size_t>(v.buffer)].data;
  const int bytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (bytes != 1 && bytes != 2 && bytes != 4) return false;
  const size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(bytes);
  const size_t start = v.byteOffset + a.byteOffset;
  if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(bytes) > data.size()) return false;
  for (size_t i = 0; i < a.count; ++i) {
    uint32_t k = 0;
    // k starts at zero and one, two or four bytes fill its low end, so the three index sizes share
    // this line.
    std::memcpy(&k, data.data() + start + i * stride, static_cast<size_t>(bytes));  // little-endian
    // AppendPrimitive looks up positions with these indices unchecked, so one out of range refuses
    // the whole list.
    if (k >= vertexCount) return false;
    out.push_back(k);
  }
  return true;
}

// The result is still linear; AppendPrimitive converts it. A missing material gives a light grey,
// 0.8 linear or about 0.91 in sRGB.
glm::vec3 MaterialColour(const tinygltf::Model& gm, int material) {
  if (material < 0 || static_cast<size_t>(material) >= gm.materials.size()) return glm::vec3(0.8f);
  const std::vector<double>& f = gm.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorFactor;
  if (f.size() < 3) return glm::vec3(0.8f);
  return {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2])};
}

// Appends a primitive's triangles (mirrored into our frame, winding turned back) to `out`.
// Returns false, with `why`, when its data cannot be read.
bool AppendPrimitive(const tinygltf::Model& gm, const tinygltf::Primitive& prim, std::vector<ModelVertex>& out,
                     std::string& why) {
  // Returning true skips the primitive without failing its file. A mode of -1 is tinygltf's unset
  // value and is read as triangles.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines: nothing to fill
  // A missing attribute gives -1, which ReadFloats refuses. That fails the primitive for
  // positions, but merely switches off normals, colours or tint.
  const auto attr = [&](const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  std::vector<float> pos, nrm, col, tint;
  if (!ReadFloats(gm, attr("POSITION"), 3, pos)) {
    why = "positions unreadable";
    return false;
  }
  const size_t n = pos.size() / 3;
  // Optional attributes must have one entry per position, because they are looked up with the same
  // index. One of another length is ignored.
  const bool hasNormals = ReadFloats(gm, attr("NORMAL"), 3, nrm) && nrm.size() == pos.size();
  int colourWidth = 4;
  bool hasColours = ReadFloats(gm, attr("COLOR_0"), 4, col);
  // COLOR_0 may have four components or three. colourWidth records which was read, so that vertex
  // steps correctly through col; a fourth component is skipped.
  if (!hasColours) {
    colourWidth = 3;
    hasColours = ReadFloats(gm, attr("COLOR_0"), 3, col);
  }
  hasColours = hasColours && col.size() == n * static_cast<size_t>(colourWidth);
  const bool hasTint = ReadFloats(gm, attr("_TINT"), 1, tint) && tint.size() == n;
  std::vector<uint32_t> idx;
  if (!ReadIndices(gm, prim.indices, n, idx) || idx.size() % 3 != 0) {
    why = "indices unreadable";
    return false;
  }
  const glm::vec3 base = MaterialColour(gm, prim.material);
  const auto vertex = [&](uint32_t k) {
    ModelVertex v;
    // Negating x here is the same mirror that NodeLocal applies to the transforms. The normal
    // below is mirrored likewise.
    v.p = {-pos[k * 3], pos[k * 3 + 1], pos[k * 3 + 2]};
    v.n = hasNormals ? glm::vec3(-nrm[k * 3], nrm[k * 3 + 1], nrm[k * 3 + 2]) : glm::vec3(0);
    const size_t c = k * static_cast<size_t>(colourWidth);
    const glm::vec3 linear = hasColours ? glm::vec3(col[c], col[c + 1], col[c + 2]) : base;
    v.color = {ToSrgb(linear.r), ToSrgb(linear.g), ToSrgb(linear.b)};
    v.tint = hasTint ? std::clamp(tint[k], 0.0f, 1.0f) : 0.0f;
    return v;
  };
  // Indices 5, 6, 7 are written out as corners 5, 7, 6. Shared vertices are copied for each
  // triangle, so the array needs no index list.
  for (size_t t = 0; t < idx.size(); t += 3) {
    // The mirror turned the winding over: swapping two corners turns it back.
    ModelVertex a = vertex(idx[t]), b = vertex(idx[t + 2]), c = vertex(idx[t + 1]);
    // Taken from the corners after the swap, so the normal agrees with the final winding. All
    // three corners share it, which makes the triangle look flat.
    if (!hasNormals) a.n = b.n = c.n = glm::normalize(glm::cross(b.p - a.p, c.p - a.p));
    out.insert(out.end(), {a, b, c});
  }
  return true;
}

}  // namespace

void RestPose(const Model& model, std::vector<glm::mat4>& out) {
  out.resize(model.nodes.size());
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& node = model.nodes[i];
    // One pass is enough because a parent stands before its children in nodes, so its matrix is
    // already finished here.
    out[i] = node.parent < 0 ? node.local : out[static_cast<size_t>(node.parent)] * node.local;
  }
}

int ModelLibrary::LoadFolder(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> files;
  // If the folder cannot be opened the iterator starts at its end, the loop does nothing and ec is
  // tested after it. The extension is compared exactly, so ".GLB" is passed over.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".glb") files.push_back(entry.path());
  if (ec) {
    Log::Warn("models: cannot read %s; the shop is drawn from plain shapes", folder.string().c_str());
    return 0;
  }
  std::sort(files.begin(), files.end());  // the same vertex order on every machine
  int loaded = 0;
  for (const fs::path& f : files) loaded += LoadFile(f, f.stem().string()) ? 1 : 0;
  return loaded;
}

bool ModelLibrary::LoadFile(const fs::path& file, const std::string& name) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model gm;
  std::string err, warn;
  if (!loader.LoadBinaryFromFile(&gm, &err, &warn, file.string())) {
    Log::Warn("model %s does not load: %s", file.string().c_str(), err.c_str());
    return false;
  }
  Model model;
  model.name = name;
  // Primitives are appended straight to the shared array, so this length is what a failed load
  // cuts it back to.
  const size_t undo = _vertices.size();
  std::string why;
  // A node is read once: a file whose nodes share children or loop is not a tree.
  std::vector<bool> seen(gm.nodes.size(), false);
  // Walks the tree depth first so that parents come before children.
  // Deeper than kMaxDepth is no model of ours, and would only risk the stack.
  constexpr int kMaxDepth = 64;
  // A lambda cannot name itself, so it is handed to itself as self in order to recurse.
  const auto visit = [&](auto& self, int nodeIndex, int parent, int depth) -> bool {
    if (nodeIndex < 0 || static_cast<size_t>(nodeIndex) >= gm.nodes.size() || seen[static_cast<size_t>(nodeIndex)] ||
        depth > kMaxDepth) {
      why = "broken node tree";
      return false;
    }
    // Marked before the children are visited, so a node that turns up again below itself is
    // caught.
    seen[static_cast<size_t>(nodeIndex)] = true;
    const tinygltf::Node& gn = gm.nodes[static_cast<size_t>(nodeIndex)];
    ModelNode node;
    node.name = gn.name;
    node.parent = parent;
    node.local = NodeLocal(gn);
    // The node's own triangles are appended before its children are visited, which keeps first and
    // count one unbroken range without the children's triangles. A node without a mesh stays in
    // the tree with a count of 0.
    node.first = static_cast<uint32_t>(_vertices.size());
    if (gn.mesh >= 0 && static_cast<size_t>(gn.mesh) < gm.meshes.size())
      for (const tinygltf::Primitive& prim : gm.meshes[static_cast<size_t>(gn.mesh)].primitives)
        if (!AppendPrimitive(gm, prim, _vertices, why)) return false;
    node.count = static_cast<uint32_t>(_vertices.size()) - node.first;
    model.posable = model.posable || PosedName(node.name);
    model.nodes.push_back(node);
    // Children are given an index and not a pointer, since nodes may move in memory as it grows.
    // Pushing before recursing is what puts parents first.
    const int selfIndex = static_cast<int>(model.nodes.size()) - 1;
    for (int child : gn.children)
      if (!self(self, child, selfIndex, depth + 1)) return false;
    return true;
  };
  // The default scene is used if the index is valid, else the first scene. With no scene roots
  // stays empty, and the file is refused below for having no triangles.
  std::vector<int> roots;
  if (gm.defaultScene >= 0 && static_cast<size_t>(gm.defaultScene) < gm.scenes.size())
    roots = gm.scenes[static_cast<size_t>(gm.defaultScene)].nodes;
  else if (!gm.scenes.empty())
    roots = gm.scenes[0].nodes;
  bool ok = true;
  // Once one root fails, ok stops the remaining roots from being visited.
  for (int r : roots) ok = ok && visit(visit, r, -1, 0);
  if (!ok || _vertices.size() == undo) {
    _vertices.resize(undo);
    Log::Warn("model %s does not load: %s", file.string().c_str(), ok ? "no triangles" : why.c_str());
    return false;
  }
  std::vector<glm::mat4> pose;
  RestPose(model, pose);
  // Starts inside out, so the first vertex sets both corners. At least one vertex exists, as an
  // empty model was refused above.
  model.lo = glm::vec3(1e30f);
  model.hi = glm::vec3(-1e30f);
  for (size_t i = 0; i < model.nodes.size(); ++i)
    for (uint32_t k = 0; k < model.nodes[i].count; ++k) {
      // Vertices are stored in their node's frame, so each goes through the node's rest matrix
      // before it is measured.
      const glm::vec3 p = glm::vec3(pose[i] * glm::vec4(_vertices[model.nodes[i].first + k].p, 1.0f));
      model.lo = glm::min(model.lo, p);
      model.hi = glm::max(model.hi, p);
    }
  // A second model of the same name replaces the entry, while the earlier one's vertices stay in
  // the array.
  _models[name] = std::move(model);
  return true;
}

void ModelLibrary::AddIndexedMesh(const std::string& name, const std::vector<ModelVertex>& vertices,
                                  const std::vector<uint32_t>& indices) {
  // Integer division drops an unfinished triangle: 7 indices give 6.
  const size_t whole = indices.size() / 3 * 3;
  // Every index is tested before anything is appended, so a refused mesh leaves the library as it
  // was.
  if (whole == 0 || std::any_of(indices.begin(), indices.end(), [&](uint32_t i) { return i >= vertices.size(); }))
    return;
  Model model;
  model.name = name;
  ModelNode node;
  node.name = name;
  node.first = static_cast<uint32_t>(_vertices.size());
  node.count = static_cast<uint32_t>(vertices.size());
  // The indices are stored as given, counted from the mesh's first vertex and not from the start
  // of the shared array. A draw must therefore add node.first.
  model.firstIndex = static_cast<uint32_t>(_indices.size());
  model.indexCount = static_cast<uint32_t>(whole);
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
  _indices.insert(_indices.end(), indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(whole));
  model.lo = glm::vec3(1e30f);
  model.hi = glm::vec3(-1e30f);
  for (const ModelVertex& v : vertices) {
    model.lo = glm::min(model.lo, v.p);
    model.hi = glm::max(model.hi, v.p);
  }
  // The node is a root with an identity transform, so the bounds above could be taken from the
  // vertices directly.
  model.nodes.push_back(node);
  _models[name] = std::move(model);
}

// Swapping with an empty vector gives the memory back, where clear would keep the capacity. Ranges
// in models loaded before this no longer point into the CPU arrays, and anything added later
// starts again at 0.
void ModelLibrary::ReleaseVertices() {
  std::vector<ModelVertex>().swap(_vertices);
  std::vector<uint32_t>().swap(_indices);
}

// The pointer stays good while other models are added, since unordered_map does not move its
// elements. Loading the same name again overwrites the model it points to.
const Model* ModelLibrary::Find(const std::string& name) const {
  auto it = _models.find(name);
  return it == _models.end() ? nullptr : &it->second;
}

}  // namespace suds
