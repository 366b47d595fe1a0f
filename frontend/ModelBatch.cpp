/*
 * Collects a frame's models as small placement records, packs them into one float texture and
 * draws them in a few plain draws whose shader looks everything up by vertex number. Init fills
 * the vertex texture and creates the batches: the fixed lists first, then an opaque and a
 * translucent one for each indexed solid. The Add methods append to CPU vectors. Upload lays the
 * batches end to end and gives each its base, which both passes read, so it belongs after the last
 * Add and before the first draw.
 */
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

// The shader's Texel has this width built in as & 2047 and >> 11; change them together.
constexpr int kTextureWidth = 2048;  // texels; WebGL2's guaranteed minimum size
constexpr float kFlatHeight = 0.05f;  // world units: a model this thin lies on the floor
constexpr int kShadowUnit = 1;        // texture units: 0 the vertices, 1 the shadow map
constexpr int kInstanceUnit = 2;

// uPer splits gl_VertexID into instance and vertex: with 30 an instance, 65 gives local 2 and id
// 5. The added half keeps a rounded quotient from slipping below a whole number. Ids past a
// chunk's vertices count as further tiles: in a 12-vertex chunk, ids 12 to 29 are tiles 1 and 2,
// so with one tile keep is 0 and they collapse to one point. They still read the chunk's own
// vertices, so no fetch strays outside it.
const char* kVertexBody = R"(
uniform highp sampler2D uVerts;
uniform highp sampler2D uInstances;
uniform mat4 uViewProj;
uniform int uBase;    // the list's first instance in uInstances
uniform float uPer;   // vertices an instance
out vec3 vAmbient;
out vec3 vSun;
out vec4 vLight;  // xyz: shadow map coordinates; w: alpha
// Both textures are 2048 wide; shifts, as lanes divide integers one by one.
vec4 Texel(highp sampler2D s, int t) { return texelFetch(s, ivec2(t & 2047, t >> 11), 0); }
void main() {
  // In floats, for the same reason.
  float local = floor((float(gl_VertexID) + 0.5) / uPer);
  float id = float(gl_VertexID) - local * uPer;
  int at = (uBase + int(local)) * 5;
  vec4 r0 = Texel(uInstances, at), r1 = Texel(uInstances, at + 1), r2 = Texel(uInstances, at + 2);
  vec4 chunk = Texel(uInstances, at + 3);  // packed tint, alpha, first vertex, vertex count
  vec4 run = Texel(uInstances, at + 4);
  float tiles = floor(run.w);
  // A run repeats the chunk once a tile.
  float tile = floor((id + 0.5) / chunk.w);
  int t = (int(chunk.z) + int(id - tile * chunk.w)) * 2;
  vec4 a = Texel(uVerts, t);
  vec4 p = vec4(a.xyz, 1.0);
  vec4 world = vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0) + vec4(run.xyz * tile, 0.0);
  // Past the run's (or the chunk's) end: a point outside the view. Blended by a 0-or-1 factor,
  // not chosen: llvmpipe compiles a branch around the texture reads many times slower, and a
  // select still a quarter slower than this (at the window's start, where it compiles it).
  float keep = step(tile + 0.5, max(tiles, 1.0));
  gl_Position = mix(vec4(2.0, 2.0, 2.0, 1.0), uViewProj * world, keep);
  vec4 b = Texel(uVerts, t + 1);
  // Rotation times scale: dividing by the squared scales (of the columns) is the inverse transpose.
  vec3 s2 = max(r0.xyz * r0.xyz + r1.xyz * r1.xyz + r2.xyz * r2.xyz, vec3(1e-8));
  vec3 q = b.xyz / s2;
  vec3 n = normalize(vec3(dot(r0.xyz, q), dot(r1.xyz, q), dot(r2.xyz, q)));
  int pc = int(a.w), tc = int(chunk.x);
  vec3 own = vec3(float((pc >> 16) & 255), float((pc >> 8) & 255), float(pc & 255)) / 255.0;
  vec3 tint = vec3(float((tc >> 16) & 255), float((tc >> 8) & 255), float(tc & 255)) / 255.0;
  Light(own * mix(vec3(1.0), tint, b.w), n, world.xyz, (run.w - tiles) * 2.0, vAmbient, vSun, vLight.xyz);
  vLight.w = chunk.y;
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

// Colour as one float: 8 bits a channel, exact in a float's 24-bit mantissa.
float PackColour(const glm::vec3& c) {
  // Clamping keeps a channel from spilling into its neighbour. (1, 0.5, 0) becomes 255, 128 and 0,
  // packed as 16744448.
  const auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return static_cast<float>((byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b));
}

static_assert(sizeof(ModelInstance) == ModelBatch::kInstanceTexels * 4 * sizeof(float), "the shader reads 5 texels");

// [in] world: an affine chunk-to-world matrix. [in] rgba: tint and alpha.
ModelInstance MakeInstance(const glm::mat4& world, const float rgba[4], uint32_t first, uint32_t count) {
  ModelInstance inst{};
  // glm indexes by column, so this transposes into rows the shader can dot with a point. run stays
  // zero from the initialiser: one tile, no rim light.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) inst.rows[r * 4 + c] = world[c][r];
  inst.tint[0] = PackColour({rgba[0], rgba[1], rgba[2]});
  inst.tint[1] = rgba[3];
  inst.tint[2] = static_cast<float>(first);
  inst.tint[3] = static_cast<float>(count);
  return inst;
}

void Translate(ModelInstance& inst, const glm::vec3& by) {
  inst.rows[3] += by.x;
  inst.rows[7] += by.y;
  inst.rows[11] += by.z;
}

}  // namespace

ModelBatch::~ModelBatch() {
  if (_vertexTexture) glDeleteTextures(1, &_vertexTexture);
  if (_instanceTexture) glDeleteTextures(1, &_instanceTexture);
  for (Batch& b : _batches) {
    if (b.indexBuffer) glDeleteBuffers(1, &b.indexBuffer);
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
  }
}

bool ModelBatch::Program::Build(const char* name, const std::string& vertex, const char* fragment) {
  if (!shader.Build(name, vertex.c_str(), fragment)) return false;
  viewProj = shader.Uniform("uViewProj");
  verts = shader.Uniform("uVerts");
  instances = shader.Uniform("uInstances");
  base = shader.Uniform("uBase");
  per = shader.Uniform("uPer");
  return true;
}

namespace {

// A float texture of kTextureWidth x rows texels, nearest, for texelFetch.
unsigned FloatTexture(int rows, const float* data) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTextureWidth, rows, 0, GL_RGBA, GL_FLOAT, data);
  // The default minifying filter wants mipmaps; without them the texture would be incomplete and
  // its fetches undefined.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

}  // namespace

bool ModelBatch::Init(const ModelLibrary& library) {
  const std::string vertex = std::string("#version 330 core\n") + ShadowMap::VertexLightGlsl() + kVertexBody;
  const std::string fragment = std::string("#version 330 core\n") + ShadowMap::FragmentLightGlsl() + kLitFragmentBody;
  const bool lit = _lit.Build("model", vertex, fragment.c_str());
  const std::vector<ModelVertex>& v = library.vertices();
  if (!lit || v.empty()) return false;

  const size_t texels = v.size() * 2;
  // Rounds up to whole rows: 3000 vertices take 6000 texels, so 3 rows. The rest of the last row
  // is zero padding, since the upload reads full rows.
  const int rows = static_cast<int>((texels + kTextureWidth - 1) / kTextureWidth);
  std::vector<float> data(static_cast<size_t>(rows) * kTextureWidth * 4, 0.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    float* a = &data[i * 8];
    a[0] = v[i].p.x, a[1] = v[i].p.y, a[2] = v[i].p.z, a[3] = PackColour(v[i].color);
    a[4] = v[i].n.x, a[5] = v[i].n.y, a[6] = v[i].n.z, a[7] = v[i].tint;
  }
  _vertexTexture = FloatTexture(rows, data.data());
  _solidIndices = library.indices();

  // These must be the first batches made: Add and AddRun use the List value as the index into
  // _batches.
  for (int l = 0; l < kListCount; ++l) {
    Batch& b = NewBatch();
    const bool run = l == ShowRun || l == ClearRun, large = l == CastLarge || l == ShowLarge || l == ClearLarge ||
                                                            l == ShadowLarge;
    b.vertices = run ? kRunChunk : large ? kLargeChunk : kSmallChunk;
    // The Shadow lists cast without being shown, the Show lists are shown without casting, and the
    // Cast lists do both. No translucent list casts.
    b.casts = l == CastSmall || l == CastLarge || l == ShadowSmall || l == ShadowLarge;
    b.clear = l == ClearSmall || l == ClearLarge || l == ClearRun;
    b.shown = l != ShadowSmall && l != ShadowLarge;
  }
  // In name order, so that every run draws the solids in the same order.
  std::vector<const Model*> solids;
  for (const auto& [name, model] : library.models())
    if (model.indexCount > 0) solids.push_back(&model);
  std::sort(solids.begin(), solids.end(), [](const Model* a, const Model* b) { return a->name < b->name; });
  for (const Model* m : solids) {
    // The loop below makes the opaque batch at this index and the translucent one right after it,
    // where AddSolid finds it at + 1.
    _solidBatch[m] = _batches.size();
    for (bool clear : {false, true}) {
      Batch& b = NewBatch();
      b.solid = m;
      b.vertices = static_cast<int>(m->nodes.front().count);
      b.clear = clear;
      b.casts = !clear && m->hi.y - m->lo.y >= kFlatHeight;
      glGenBuffers(1, &b.indexBuffer);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);  // into the batch's vertex array
    }
  }
  glBindVertexArray(0);
  _ready = true;
  return true;
}

// A vertex array with no attributes: the core profile draws only with one bound. A solid's
// keeps its index buffer.
ModelBatch::Batch& ModelBatch::NewBatch() {
  // The reference holds only until the next NewBatch, which may move the vector's elements. The
  // vertex array stays bound so that Init can attach an index buffer to it.
  Batch& b = _batches.emplace_back();
  glGenVertexArrays(1, &b.vao);
  glBindVertexArray(b.vao);
  return b;
}

void ModelBatch::Clear() {
  for (Batch& b : _batches) b.instances.clear();
}

void ModelBatch::Add(const Model& model, const glm::mat4& world, const float rgba[4], float rim,
                     const CharacterPose* pose, bool lowDetail, bool shadowOnly) {
  if (!_ready) return;
  const bool clear = rgba[3] < 1.0f;
  const bool flat = model.hi.y - model.lo.y < kFlatHeight;
  if (shadowOnly && (clear || flat)) return;  // it casts nothing
  _nodeWorld.resize(model.nodes.size());
  // A child reads its parent's finished matrix, so parents must come before their children in
  // model.nodes.
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& node = model.nodes[i];
    glm::mat4 local = node.local;
    // Multiplied on the right, so the pose moves the part in its own space before the rest
    // placement applies.
    if (pose) local = local * pose->PartMotion(node.name.c_str());
    _nodeWorld[i] = (node.parent < 0 ? world : _nodeWorld[static_cast<size_t>(node.parent)]) * local;
    // Tested after the matrix is stored, because a node without triangles may still be a parent.
    if (node.count == 0) continue;
    ModelInstance inst = MakeInstance(_nodeWorld[i], rgba, 0, 0);
    // At most 0.5, so the shader's floor still finds zero tiles and the fraction carries the rim:
    // 0.8 is stored as 0.4 and doubled again there.
    inst.run[3] = 0.5f * std::clamp(rim, 0.0f, 1.0f);
    // Large chunks while a node has that many vertices left, small ones for the rest.
    for (uint32_t done = 0; done < node.count;) {
      const uint32_t left = node.count - done;
      // From 451 vertices on, 16 small chunks would run 480 ids, as many as one large chunk. A
      // node of 1000 vertices becomes chunks of 480, 480, 30 and 10.
      const bool large = left >= static_cast<uint32_t>(kLargeChunk) - kSmallChunk;
      const uint32_t take = std::min<uint32_t>(left, large ? kLargeChunk : kSmallChunk);
      inst.tint[2] = static_cast<float>(node.first + done);
      inst.tint[3] = static_cast<float>(take);
      const bool casts = !flat && done == 0;
      const List list = clear        ? (large ? ClearLarge : ClearSmall)
                        : shadowOnly ? (large ? ShadowLarge : ShadowSmall)
                        : casts      ? (large ? CastLarge : CastSmall)
                                     : (large ? ShowLarge : ShowSmall);
      _batches[list].instances.push_back(inst);
      done += take;
      // Without this, later chunks of a shadowOnly model would join the Shadow lists too, although
      // only a node's first chunk casts.
      if (lowDetail || shadowOnly) break;
    }
  }
}

bool ModelBatch::Repeats(const Model& model) {
  if (model.hi.y - model.lo.y >= kFlatHeight) return false;  // casters: each tile throws its shadow
  // This limit keeps perInstance in AddRun at 1 or more; at 0 its tile loop would not advance.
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
    // Whole copies that fit: a 6-vertex tile gives 510 / 6 = 85, so 100 tiles take two instances,
    // of 85 and 15. Empty nodes are skipped before this division.
    const int perInstance = kRunChunk / static_cast<int>(node.count);
    ModelInstance inst = MakeInstance(_nodeWorld[i], rgba, node.first, node.count);
    inst.run[0] = step.x, inst.run[1] = step.y, inst.run[2] = step.z;
    for (int done = 0; done < tiles; done += perInstance) {
      ModelInstance at = inst;
      // Measured from the first tile each time, so rounding does not build up along the row.
      Translate(at, step * static_cast<float>(done));
      at.run[3] = static_cast<float>(std::min(perInstance, tiles - done));
      _batches[list].instances.push_back(at);
    }
  }
}

void ModelBatch::AddSolid(const Model& solid, const glm::mat4& world, const float rgba[4]) {
  auto it = _solidBatch.find(&solid);
  if (!_ready || it == _solidBatch.end()) return;
  const ModelNode& node = solid.nodes.front();
  // `world` is used as it is, without the node's local matrix. The vertex count equals the batch's
  // uPer, so each id falls in tile 0 and is kept.
  _batches[it->second + (rgba[3] < 1.0f ? 1 : 0)].instances.push_back(MakeInstance(world, rgba, node.first, node.count));
}

void ModelBatch::FitIndices(Batch& b) {
  const int want = static_cast<int>(b.instances.size());
  // The buffer only grows. DrawBatch draws as many copies as there are instances and ignores the
  // rest.
  if (want <= b.indexedInstances) return;
  const int n = std::max(want, 2 * b.indexedInstances);
  const auto* first = _solidIndices.data() + b.solid->firstIndex;
  const uint32_t count = b.solid->indexCount, stride = b.solid->nodes.front().count;
  std::vector<uint32_t> repeated(static_cast<size_t>(n) * count);
  // Indices count from the solid's own first vertex, and the offset is how the shader tells the
  // copies apart: with 50 vertices, index 7 in copy 2 becomes 107, which splits into local 2 and
  // id 7.
  for (int i = 0; i < n; ++i)
    for (uint32_t k = 0; k < count; ++k) repeated[static_cast<size_t>(i) * count + k] = first[k] + static_cast<uint32_t>(i) * stride;
  glBindVertexArray(b.vao);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(repeated.size() * sizeof(uint32_t)), repeated.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  b.indexedInstances = n;
}

void ModelBatch::Upload() {
  if (!_ready) return;
  int total = 0;
  for (Batch& b : _batches) {
    b.base = total;
    total += static_cast<int>(b.instances.size());
    if (b.solid) FitIndices(b);
  }
  if (total == 0) return;
  constexpr int kFloatsPerInstance = kInstanceTexels * 4;
  const int rows = (total * kInstanceTexels + kTextureWidth - 1) / kTextureWidth;
  // Grow when the frame outgrows the texture, else overwrite in place.
  if (rows > _instanceRows) {
    if (_instanceTexture) glDeleteTextures(1, &_instanceTexture);
    _instanceRows = std::max(rows, 2 * _instanceRows);
    _instanceTexture = FloatTexture(_instanceRows, nullptr);
  }
  // Covers whole rows, as the upload reads them. Values after the last instance may be an earlier
  // frame's; no batch's range reaches them.
  _staging.resize(static_cast<size_t>(rows) * kTextureWidth * 4);
  // Empty batches are skipped, as one at the end could have a base just past the staging data.
  for (const Batch& b : _batches)
    if (!b.instances.empty())
      std::memcpy(&_staging[static_cast<size_t>(b.base) * kFloatsPerInstance], b.instances.data(),
                  b.instances.size() * sizeof(ModelInstance));
  glBindTexture(GL_TEXTURE_2D, _instanceTexture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTextureWidth, rows, GL_RGBA, GL_FLOAT, _staging.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

int ModelBatch::DrawBatch(const Batch& b, const Program& p) {
  if (b.instances.empty()) return 0;
  const auto count = static_cast<GLsizei>(b.instances.size());
  // gl_VertexID starts from 0 in each draw, so the base is what leads the shader to this batch's
  // part of the instance texture.
  glUniform1i(p.base, b.base);
  glUniform1f(p.per, static_cast<float>(b.vertices));
  glBindVertexArray(b.vao);
  if (b.solid)
    glDrawElements(GL_TRIANGLES, count * static_cast<GLsizei>(b.solid->indexCount), GL_UNSIGNED_INT, nullptr);
  else
    glDrawArrays(GL_TRIANGLES, 0, count * b.vertices);
  glBindVertexArray(0);
  return 1;
}

void ModelBatch::BindCommon(const Program& p, const glm::mat4& viewProj) const {
  glUseProgram(p.shader.id());
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _vertexTexture);
  glUniform1i(p.verts, 0);
  // Unit kShadowUnit is left to the callers: DrawDepth empties it, and Draw hands it to the shadow
  // map.
  glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
  glBindTexture(GL_TEXTURE_2D, _instanceTexture);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(p.instances, kInstanceUnit);
}

// The shadow pass draws with the lit program: a software driver compiles each program's vertex
// stage at its first draw, and a second program of its own cost the window's start more than its
// lighter vertices ever saved (its colour is written nowhere, so the driver drops that work in
// the pixel stage). The map it writes is unbound meanwhile: WebGL refuses a draw that could read it.
int ModelBatch::DrawDepth(const glm::mat4& lightViewProj) {
  if (!_ready) return 0;
  BindCommon(_lit, lightViewProj);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  int draws = 0;
  for (const Batch& b : _batches)
    if (b.casts) draws += DrawBatch(b, _lit);
  return draws;
}

int ModelBatch::Draw(const glm::mat4& viewProj, const ShadowMap& shadows, const glm::vec3& eye, bool translucent) {
  if (!_ready) return 0;
  bool any = false;
  for (const Batch& b : _batches) any = any || (b.shown && b.clear == translucent && !b.instances.empty());
  if (!any) return 0;
  BindCommon(_lit, viewProj);
  shadows.Bind(_lit.shader, kShadowUnit, eye);
  int draws = 0;
  for (const Batch& b : _batches)
    if (b.shown && b.clear == translucent) draws += DrawBatch(b, _lit);
  return draws;
}

// Counts chunks, run pieces and solids rather than models, without those drawn only in the shadow
// pass.
int ModelBatch::instanceCount() const {
  size_t n = 0;
  for (const Batch& b : _batches)
    if (b.shown) n += b.instances.size();
  return static_cast<int>(n);
}

}  // namespace suds
