#include "frontend/ModelBatch.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <span>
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
uniform highp sampler2D uVerts;
uniform mat4 uViewProj;
out vec3 vAmbient;
out vec3 vSun;
out vec4 vLight;  // xyz: shadow map coordinates; w: alpha
void main() {
  vAmbient = vec3(0.0);
  vSun = vec3(0.0);
  vLight = vec4(0.0);
  if (float(gl_VertexID) >= iChunk.y) {  // past this chunk's end: a point outside the view
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  int t = (int(iChunk.x) + gl_VertexID) * 2;
  ivec2 at = ivec2(t % 2048, t / 2048);
  vec4 a = texelFetch(uVerts, at, 0);
  mat4 model = mat4(iM0, iM1, iM2, iM3);
  vec4 world = model * vec4(a.xyz, 1.0);
  gl_Position = uViewProj * world;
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
  if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
  if (_vao) glDeleteVertexArrays(1, &_vao);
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

  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_instanceBuffer);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  for (GLuint loc = 0; loc < 6; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  _ready = true;
  return true;
}

void ModelBatch::Clear() {
  for (auto& l : _lists) l.clear();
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
      _lists[list].push_back(inst);
      done += take;
      if (lowDetail) break;
    }
  }
}

void ModelBatch::Upload() {
  if (!_ready) return;
  size_t total = 0;
  for (int l = 0; l < kListCount; ++l) {
    _offsets[static_cast<size_t>(l)] = total;
    total += _lists[static_cast<size_t>(l)].size();
  }
  if (total == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  const size_t bytes = total * sizeof(ModelInstance);
  // Orphan when the frame outgrows the store, else overwrite in place.
  if (bytes > _instanceCapacity) {
    _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  for (int l = 0; l < kListCount; ++l) {
    const auto& list = _lists[static_cast<size_t>(l)];
    if (list.empty()) continue;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_offsets[static_cast<size_t>(l)] * sizeof(ModelInstance)),
                    static_cast<GLsizeiptr>(list.size() * sizeof(ModelInstance)), list.data());
  }
}

void ModelBatch::PointInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  const size_t base = firstInstance * sizeof(ModelInstance);
  for (GLuint loc = 0; loc < 6; ++loc)
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(ModelInstance),
                          reinterpret_cast<const void*>(base + loc * 4 * sizeof(float)));
}

int ModelBatch::DrawList(List list, int vertices) {
  const auto& l = _lists[static_cast<size_t>(list)];
  if (l.empty()) return 0;
  glBindVertexArray(_vao);
  PointInstances(_offsets[static_cast<size_t>(list)]);
  glDrawArraysInstanced(GL_TRIANGLES, 0, vertices, static_cast<GLsizei>(l.size()));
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
  return DrawList(CastSmall, kSmallChunk) + DrawList(CastLarge, kLargeChunk);
}

int ModelBatch::Draw(const glm::mat4& viewProj, const ShadowMap& shadows, const glm::vec3& eye, bool translucent) {
  if (!_ready) return 0;
  static constexpr std::array<List, 4> kOpaque{CastSmall, CastLarge, ShowSmall, ShowLarge};
  static constexpr std::array<List, 2> kClear{ClearSmall, ClearLarge};
  const std::span<const List> lists = translucent ? std::span<const List>(kClear) : std::span<const List>(kOpaque);
  bool any = false;
  for (List l : lists) any = any || !_lists[l].empty();
  if (!any) return 0;
  glUseProgram(_lit.id());
  glUniformMatrix4fv(_lit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _vertexTexture);
  glUniform1i(_lit.Uniform("uVerts"), 0);
  shadows.Bind(_lit, 1, eye);
  int draws = 0;
  for (List l : lists) draws += DrawList(l, l == CastSmall || l == ShowSmall || l == ClearSmall ? kSmallChunk : kLargeChunk);
  return draws;
}

int ModelBatch::instanceCount() const {
  size_t n = 0;
  for (const auto& l : _lists) n += l.size();
  return static_cast<int>(n);
}

}  // namespace suds
