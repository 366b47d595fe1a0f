#include "frontend/ModelBatch.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "frontend/CharacterPose.h"
#include "frontend/ModelLibrary.h"
#include "frontend/ShadowMap.h"
#include "platform/Log.h"

namespace suds {

namespace {

constexpr int kTextureWidth = 2048;  // texels; WebGL2's guaranteed minimum size
constexpr float kFlatHeight = 0.05f;  // world units: a model this thin lies on the floor

const char* kVertexBody = R"(
layout(location = 0) in vec4 iM0;
layout(location = 1) in vec4 iM1;
layout(location = 2) in vec4 iM2;
layout(location = 3) in vec4 iM3;
layout(location = 4) in vec4 iTint;
layout(location = 5) in vec4 iChunk;
layout(location = 6) in vec4 iRun;
uniform highp sampler2D uVerts;
uniform mat4 uViewProj;
out vec3 vAmbient;
out vec3 vSun;
out vec4 vLight;  // xyz: shadow map coordinates; w: alpha
void main() {
  vAmbient = vec3(0.0);
  vSun = vec3(0.0);
  vLight = vec4(0.0);
  // A run repeats the chunk once a tile; in floats, as lanes divide integers one by one.
  float tile = floor((float(gl_VertexID) + 0.5) / iChunk.y);
  int t = (int(iChunk.x) + gl_VertexID - int(tile * iChunk.y)) * 2;
  ivec2 at = ivec2(t & 2047, t >> 11);  // the texture is 2048 wide; shifts, as lanes divide one by one
  vec4 a = texelFetch(uVerts, at, 0);
  mat4 model = mat4(iM0, iM1, iM2, iM3);
  vec4 world = model * vec4(a.xyz, 1.0) + vec4(iRun.xyz * tile, 0.0);
  // Past the run's (or the chunk's) end: a point outside the view. A select, not an early
  // return: the driver compiles a branch around the texture reads many times slower.
  gl_Position = tile < max(iRun.w, 1.0) ? uViewProj * world : vec4(2.0, 2.0, 2.0, 1.0);
#ifndef DEPTH_ONLY
  vec4 b = texelFetch(uVerts, at + ivec2(1, 0), 0);
  mat3 m = mat3(model);
  // Rotation times scale: dividing by the squared scales is the inverse transpose.
  vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
  vec3 n = normalize(m * (b.xyz / s2));
  int pc = int(a.w);
  vec3 own = vec3(float((pc >> 16) & 255), float((pc >> 8) & 255), float(pc & 255)) / 255.0;
  Light(own * mix(vec3(1.0), iTint.rgb, b.w), n, world.xyz, iChunk.z, vAmbient, vSun, vLight.xyz);
  vLight.w = iTint.a;
#endif
}
)";

const char* kLitFragmentBody = R"(
in vec3 vAmbient;
in vec3 vSun;
in vec4 vLight;
out vec4 fragColor;
void main() {
  fragColor = vec4(Lit(vAmbient, vSun, vLight.xyz), vLight.w);
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Colour as one float: 8 bits a channel, exact in a float's 24-bit mantissa.
float PackColour(const glm::vec3& c) {
  const auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return static_cast<float>((byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b));
}

}  // namespace

ModelBatch::~ModelBatch() {
  if (_vertexTexture) glDeleteTextures(1, &_vertexTexture);
  for (Batch& b : _batches) {
    if (b.buffer) glDeleteBuffers(1, &b.buffer);
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
  }
  if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

bool ModelBatch::Init(const ModelLibrary& library) {
  const std::string vertex = std::string("#version 330 core\n") + ShadowMap::VertexLightGlsl() + kVertexBody;
  const std::string depthVertex = std::string("#version 330 core\n#define DEPTH_ONLY\n") + kVertexBody;
  const std::string fragment = std::string("#version 330 core\n") + ShadowMap::FragmentLightGlsl() + kLitFragmentBody;
  const bool lit = _lit.Build("model", vertex.c_str(), fragment.c_str());
  const bool depth = _depth.Build("model depth", depthVertex.c_str(), kDepthFragment);
  const std::vector<ModelVertex>& v = library.vertices();
  if (!lit || !depth || v.empty()) return false;

  const size_t texels = v.size() * 2;
  const int rows = static_cast<int>((texels + kTextureWidth - 1) / kTextureWidth);
  std::vector<float> data(static_cast<size_t>(rows) * kTextureWidth * 4, 0.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    float* a = &data[i * 8];
    a[0] = v[i].p.x, a[1] = v[i].p.y, a[2] = v[i].p.z, a[3] = PackColour(v[i].color);
    a[4] = v[i].n.x, a[5] = v[i].n.y, a[6] = v[i].n.z, a[7] = v[i].tint;
  }
  glGenTextures(1, &_vertexTexture);
  glBindTexture(GL_TEXTURE_2D, _vertexTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTextureWidth, rows, 0, GL_RGBA, GL_FLOAT, data.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  const std::vector<uint32_t>& indices = library.indices();
  if (!indices.empty()) glGenBuffers(1, &_indexBuffer);
  const bool flat[kListCount] = {false, false, true, true, true, true, true, true};  // which lists do not cast
  for (int l = 0; l < kListCount; ++l) {
    Batch& b = NewBatch();
    if (l == 0 && _indexBuffer)  // bound to the first batch's vertex array, as every one binds it
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    b.vertices = l >= ShowRun ? kRunChunk : l % 2 == 0 ? kSmallChunk : kLargeChunk;
    b.casts = !flat[l];
    b.clear = l == ClearSmall || l == ClearLarge || l == ClearRun;
  }
  // In name order, so that every run draws the solids in the same order.
  std::vector<const Model*> solids;
  for (const auto& [name, model] : library.models())
    if (model.indexCount > 0) solids.push_back(&model);
  std::sort(solids.begin(), solids.end(), [](const Model* a, const Model* b) { return a->name < b->name; });
  for (const Model* m : solids) {
    _solidBatch[m] = _batches.size();
    for (bool clear : {false, true}) {
      Batch& b = NewBatch();
      b.solid = m;
      b.clear = clear;
      b.casts = !clear && m->hi.y - m->lo.y >= kFlatHeight;
    }
  }
  glBindVertexArray(0);
  _ready = true;
  return true;
}

ModelBatch::Batch& ModelBatch::NewBatch() {
  Batch& b = _batches.emplace_back();
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.buffer);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
  for (GLuint loc = 0; loc < 7; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                          reinterpret_cast<const void*>(static_cast<size_t>(loc) * 4 * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  }
  if (_indexBuffer) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  return b;
}

void ModelBatch::Clear() {
  for (Batch& b : _batches) b.instances.clear();
}

void ModelBatch::Add(const Model& model, const glm::mat4& world, const float rgba[4], float rim,
                     const CharacterPose* pose, bool lowDetail) {
  if (!_ready) return;
  _nodeWorld.resize(model.nodes.size());
  const bool clear = rgba[3] < 1.0f;
  const bool flat = model.hi.y - model.lo.y < kFlatHeight;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& node = model.nodes[i];
    glm::mat4 local = node.local;
    if (pose) local = local * pose->PartMotion(node.name.c_str());
    _nodeWorld[i] = (node.parent < 0 ? world : _nodeWorld[static_cast<size_t>(node.parent)]) * local;
    if (node.count == 0) continue;
    ModelInstance inst{};
    std::memcpy(inst.model, glm::value_ptr(_nodeWorld[i]), sizeof inst.model);
    std::memcpy(inst.tint, rgba, sizeof inst.tint);
    inst.chunk[2] = rim;
    // Large chunks while a node has that many vertices left, small ones for the rest.
    for (uint32_t done = 0; done < node.count;) {
      const uint32_t left = node.count - done;
      const bool large = left >= static_cast<uint32_t>(kLargeChunk) - kSmallChunk;
      const uint32_t take = std::min<uint32_t>(left, large ? kLargeChunk : kSmallChunk);
      inst.chunk[0] = static_cast<float>(node.first + done);
      inst.chunk[1] = static_cast<float>(take);
      const bool casts = !flat && done == 0;
      const List list = clear   ? (large ? ClearLarge : ClearSmall)
                        : casts ? (large ? CastLarge : CastSmall)
                                : (large ? ShowLarge : ShowSmall);
      _batches[list].instances.push_back(inst);
      done += take;
      if (lowDetail) break;
    }
  }
}

bool ModelBatch::Repeats(const Model& model) {
  if (model.hi.y - model.lo.y >= kFlatHeight) return false;  // casters: each tile throws its shadow
  for (const ModelNode& node : model.nodes)
    if (node.count > static_cast<uint32_t>(kRunChunk)) return false;
  return true;
}

void ModelBatch::AddRun(const Model& model, const glm::mat4& first, const glm::vec3& step, int tiles,
                        const float rgba[4]) {
  if (!_ready || tiles <= 0 || !Repeats(model)) return;
  _nodeWorld.resize(model.nodes.size());
  const List list = rgba[3] < 1.0f ? ClearRun : ShowRun;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& node = model.nodes[i];
    _nodeWorld[i] = (node.parent < 0 ? first : _nodeWorld[static_cast<size_t>(node.parent)]) * node.local;
    if (node.count == 0) continue;
    const int perInstance = kRunChunk / static_cast<int>(node.count);
    ModelInstance inst{};
    std::memcpy(inst.tint, rgba, sizeof inst.tint);
    inst.chunk[0] = static_cast<float>(node.first);
    inst.chunk[1] = static_cast<float>(node.count);
    inst.run[0] = step.x, inst.run[1] = step.y, inst.run[2] = step.z;
    for (int done = 0; done < tiles; done += perInstance) {
      glm::mat4 at = _nodeWorld[i];
      at[3] += glm::vec4(step * static_cast<float>(done), 0.0f);
      std::memcpy(inst.model, glm::value_ptr(at), sizeof inst.model);
      inst.run[3] = static_cast<float>(std::min(perInstance, tiles - done));
      _batches[list].instances.push_back(inst);
    }
  }
}

void ModelBatch::AddSolid(const Model& solid, const glm::mat4& world, const float rgba[4]) {
  auto it = _solidBatch.find(&solid);
  if (!_ready || it == _solidBatch.end()) return;
  ModelInstance inst{};
  std::memcpy(inst.model, glm::value_ptr(world), sizeof inst.model);
  std::memcpy(inst.tint, rgba, sizeof inst.tint);
  inst.chunk[0] = static_cast<float>(solid.nodes.front().first);
  inst.chunk[1] = static_cast<float>(solid.nodes.front().count);
  _batches[it->second + (rgba[3] < 1.0f ? 1 : 0)].instances.push_back(inst);
}

void ModelBatch::Upload() {
  if (!_ready) return;
  for (Batch& b : _batches) {
    if (b.instances.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    const size_t bytes = b.instances.size() * sizeof(ModelInstance);
    // Grow when the frame outgrows the store, else overwrite in place.
    if (bytes > b.capacity) {
      b.capacity = std::max(bytes, b.capacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), b.instances.data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

int ModelBatch::DrawBatch(const Batch& b) {
  if (b.instances.empty()) return 0;
  const auto count = static_cast<GLsizei>(b.instances.size());
  glBindVertexArray(b.vao);
  if (b.solid)
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.solid->indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(b.solid->firstIndex) * sizeof(uint32_t)),
                            count);
  else
    glDrawArraysInstanced(GL_TRIANGLES, 0, b.vertices, count);
  glBindVertexArray(0);
  return 1;
}

int ModelBatch::DrawDepth(const glm::mat4& lightViewProj) {
  if (!_ready) return 0;
  glUseProgram(_depth.id());
  glUniformMatrix4fv(_depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _vertexTexture);
  glUniform1i(_depth.Uniform("uVerts"), 0);
  int draws = 0;
  for (const Batch& b : _batches)
    if (b.casts) draws += DrawBatch(b);
  return draws;
}

int ModelBatch::Draw(const glm::mat4& viewProj, const ShadowMap& shadows, const glm::vec3& eye, bool translucent) {
  if (!_ready) return 0;
  bool any = false;
  for (const Batch& b : _batches) any = any || (b.clear == translucent && !b.instances.empty());
  if (!any) return 0;
  glUseProgram(_lit.id());
  glUniformMatrix4fv(_lit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _vertexTexture);
  glUniform1i(_lit.Uniform("uVerts"), 0);
  shadows.Bind(_lit, 1, eye);
  int draws = 0;
  for (const Batch& b : _batches)
    if (b.clear == translucent) draws += DrawBatch(b);
  return draws;
}

int ModelBatch::instanceCount() const {
  size_t n = 0;
  for (const Batch& b : _batches) n += b.instances.size();
  return static_cast<int>(n);
}

}  // namespace suds
