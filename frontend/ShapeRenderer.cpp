#include "frontend/ShapeRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/CarryItem.h"
#include "frontend/CharacterPose.h"
#include "frontend/Motion.h"
#include "frontend/SceneCamera.h"
#include "platform/Animator.h"
#include "platform/LineRenderer.h"
#include "platform/Shape.h"
#include "platform/World.h"

namespace suds {

namespace {

const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aStretch;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iSize;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vAmbient;
out vec3 vSun;
out vec4 vLight;  // xyz: shadow map coordinates; w: alpha
void main() {
  mat4 model = mat4(iM0, iM1, iM2, iM3);
  vec3 s = iSize.xyz;
  vec3 p = aPos * s;
  vec3 ns = s;
  if (aStretch != 0.0) {  // capsule: round caps of the width, pulled apart to the height
    p = vec3(aPos.x * s.x, aPos.y * s.x + aStretch * max(s.y - s.x, 0.0) * 0.5, aPos.z * s.z);
    ns = vec3(s.x, s.x, s.z);
  }
  vec4 world = model * vec4(p, 1.0);
  gl_Position = uViewProj * world;
#ifndef DEPTH_ONLY
  vec3 n = normalize(mat3(model) * (aNormal / max(ns, vec3(1e-4))));
  Light(iColor.rgb, n, world.xyz, 0.0, vAmbient, vSun, vLight.xyz);
  vLight.w = iColor.a;
#else
  vAmbient = vSun = vec3(0.0);
  vLight = vec4(0.0);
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

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iSize;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vAlpha;
void main() {
  vLocal = aPos.xz * 2.0;
  vAlpha = iColor.a;
  gl_Position = uViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos * iSize.xyz, 1.0);
}
)";

const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vAlpha;
out vec4 fragColor;
void main() {
  float d = length(vLocal);
  fragColor = vec4(0.0, 0.0, 0.0, vAlpha * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

// Which way the unit meshes wind their outside faces as seen through the camera.
constexpr GLenum kOutwardWinding = GL_CW;
constexpr GLenum kInwardWinding = GL_CCW;

constexpr float kShadowFootprintMax = 3.0f;  // walls and floors cast none
constexpr float kShadowFadeHeight = 3.0f;
constexpr float kShadowCell = 0.5f;          // world units
constexpr float kLabelMinExtent = 0.7f;      // item labels would only clutter the view
constexpr float kFullDetailPixels = 64.0f;   // round shapes smaller on screen use the low mesh
constexpr int kShadowMapSize = 1024;         // texels; a few centimetres each over the view
constexpr float kShadowReach = 1.5f;         // world units a caster's shadow reaches beyond it
constexpr float kCharacterRim = 0.8f;        // rim light that lifts characters off the floor
constexpr float kModelLowDetailPixels = 28.0f;  // models smaller on screen show their main solids only

glm::vec3 EffectiveSize(ShapeKind kind, const glm::vec3& s) {
  switch (kind) {
    case ShapeKind::Sphere: return {s.x, s.x, s.x};
    case ShapeKind::Cylinder:
    case ShapeKind::Capsule: return {s.x, s.y, s.x};
    case ShapeKind::Quad: return {s.x, 1.0f, s.z};
    case ShapeKind::Box: break;
  }
  return s;
}

glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
         glm::scale(glm::mat4(1.0f), t.localScale);
}

size_t BatchIndex(ShapeKind kind, ShapeMaterial material, MeshDetail detail, bool mirrored) {
  const int km = KindIndex(kind) * kShapeMaterialCount + static_cast<int>(material);
  return static_cast<size_t>((km * kMeshDetailCount + static_cast<int>(detail)) * 2 + (mirrored ? 1 : 0));
}

// Closed meshes show only their outside; a flat quad may be seen from either side.
bool Closed(ShapeKind kind) { return kind != ShapeKind::Quad; }

}  // namespace

std::optional<LineBox> LineAsBox(const glm::vec3& from, const glm::vec3& to, float width) {
  const glm::vec3 along = to - from;
  const float length = glm::length(along);
  if (!(length > 1e-5f) || !std::isfinite(length) || !(width > 0.0f) || !std::isfinite(width)) return std::nullopt;
  const glm::vec3 z = along / length;
  // Any side axis will do for a square box; world up unless the line itself stands upright.
  const glm::vec3 up = std::abs(z.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 x = glm::normalize(glm::cross(up, z));
  const glm::vec3 y = glm::cross(z, x);
  LineBox box;
  box.model = glm::mat4(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4((from + to) * 0.5f, 1));
  box.size = {width, width, length};
  return box;
}

bool ShapeRenderer::Init(const std::filesystem::path& modelFolder) {
  _meshes.Build();
  const std::string vertex = std::string("#version 330 core\n") + ShadowMap::VertexLightGlsl() + kLitVertexBody;
  const std::string depthVertex = std::string("#version 330 core\n#define DEPTH_ONLY\n") + kLitVertexBody;
  const std::string fragment = std::string("#version 330 core\n") + ShadowMap::FragmentLightGlsl() + kLitFragmentBody;
  const bool lit = _lit.Build("lit", vertex.c_str(), fragment.c_str());
  const bool depth = _depth.Build("lit depth", depthVertex.c_str(), kDepthFragment);
  const bool shadow = _shadow.Build("shadow", kShadowVertex, kShadowFragment);
  if (!modelFolder.empty() && _library.LoadFolder(modelFolder) > 0) _models.Init(_library);
  _shadowMap.Init(kShadowMapSize);
  return lit && depth && shadow;
}

ShapeInstance ShapeRenderer::MakeInstance(const glm::mat4& model, const glm::vec3& size, const float rgba[4]) {
  ShapeInstance inst{};
  std::memcpy(inst.model, glm::value_ptr(model), sizeof inst.model);
  inst.size[0] = size.x;
  inst.size[1] = size.y;
  inst.size[2] = size.z;
  std::memcpy(inst.color, rgba, sizeof inst.color);
  return inst;
}

void ShapeRenderer::Collect(const World& world, const MotionMap& motion, const SceneCamera& camera) {
  _camera = &camera;
  for (auto& b : _batches) b.clear();
  _shadows.clear();
  _shadowCells.clear();
  _labels.clear();
  _models.Clear();
  _time = static_cast<float>(world.time().time);
  for (const GameObject* root : world.roots()) Visit(*root, glm::mat4(1.0f), motion);
  for (const MotionMap::Puff& p : motion.puffs()) {
    const float grey[4] = {0.45f, 0.45f, 0.47f, p.alpha};
    Push(ShapeKind::Sphere, ShapeMaterial::Translucent, glm::translate(glm::mat4(1.0f), p.position),
         glm::vec3(p.size), glm::vec3(p.size), grey);
  }
  _camera = nullptr;
}

void ShapeRenderer::Push(ShapeKind kind, ShapeMaterial material, const glm::mat4& model, const glm::vec3& size,
                         const glm::vec3& extent, const float rgba[4]) {
  const glm::vec3 centre = glm::vec3(model[3]);
  const float radius = 0.5f * glm::length(extent);
  if (_camera && !_camera->Sees(centre, radius)) return;
  const bool round = kind != ShapeKind::Box && kind != ShapeKind::Quad;
  const bool small = _camera && _camera->PixelsAcross(centre, 2.0f * radius) < kFullDetailPixels;
  const MeshDetail detail = round && small ? MeshDetail::Low : MeshDetail::Full;
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  _batches[BatchIndex(kind, material, detail, mirrored)].push_back(MakeInstance(model, size, rgba));
}

void ShapeRenderer::Visit(const GameObject& object, const glm::mat4& parentWorld, const MotionMap& motion) {
  if (!object.activeSelf() || object.destroyed()) return;
  glm::mat4 world = parentWorld * LocalMatrix(object.transform());
  if (const glm::mat4* extra = motion.Find(&object)) world = world * *extra;
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (const auto* shape = dynamic_cast<const Shape*>(c.get())) AddShape(object, *shape, world);
    else if (const auto* line = dynamic_cast<const LineRenderer*>(c.get())) AddLine(*line);
  }
  for (const GameObject* child : object.children()) Visit(*child, world, motion);
}

void ShapeRenderer::AddShape(const GameObject& object, const Shape& shape, const glm::mat4& world) {
  if (!shape.model.empty() && _models.ready())
    if (const Model* m = _library.Find(shape.model)) {
      AddModel(object, shape, *m, world);
      return;
    }
  const glm::vec3 size = EffectiveSize(shape.kind, shape.size);
  const glm::mat4 model = world * glm::translate(glm::mat4(1.0f), shape.center);
  const float rgba[4] = {shape.color.r, shape.color.g, shape.color.b, shape.color.a};
  const ShapeMaterial material = shape.color.a < 1.0f ? ShapeMaterial::Translucent : ShapeMaterial::Opaque;
  const glm::vec3 scale{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                        glm::length(glm::vec3(world[2]))};
  const glm::vec3 extent = size * scale;
  Push(shape.kind, material, model, size, extent, rgba);

  const float footprint = std::max(extent.x, extent.z);
  const glm::vec3 centre = glm::vec3(model[3]);
  if (shape.kind != ShapeKind::Quad && footprint < kShadowFootprintMax) AddShadow(centre, footprint);
  if (!shape.label.empty() && std::max({extent.x, extent.y, extent.z}) >= kLabelMinExtent)
    _labels.push_back({centre + glm::vec3(0, extent.y * 0.5f + 0.15f, 0), shape.label});
}

// A tiled model covers the solid's x/z extent in whole tiles (stretched a little to fit), its x
// along the longer side, standing on the solid's bottom; a single model stands on the origin.
void ShapeRenderer::AddModel(const GameObject& object, const Shape& shape, const Model& model, const glm::mat4& world) {
  Color c = shape.color;
  // Clothes wear the material the game picked for them (one of four looks), else the Shape's colour.
  if (const auto* clothes = object.GetComponent<Clothes>();
      clothes && clothes->MaterialIndex >= 0 && static_cast<size_t>(clothes->MaterialIndex) < clothes->Materials.size()) {
    Color picked;
    if (ParseHexColor(clothes->Materials[static_cast<size_t>(clothes->MaterialIndex)], picked))
      c = {picked.r, picked.g, picked.b, shape.color.a};
  }
  const float rgba[4] = {c.r, c.g, c.b, c.a};
  if (shape.tile.x <= 0.0f || shape.tile.y <= 0.0f) {
    CharacterPose pose;
    const CharacterPose* posed = nullptr;
    if (model.posable) {
      const Animator* a = object.GetComponent<Animator>();
      if (!a && object.parent()) a = object.parent()->GetComponent<Animator>();
      // A stable phase per character, so a crowd does not step in step.
      const float phase = static_cast<float>(reinterpret_cast<uintptr_t>(&object) % 997) / 997.0f;
      pose = CharacterPose::From(a, _time, phase);
      posed = &pose;
    }
    PushModel(model, world, rgba, model.posable ? kCharacterRim : 0.0f, posed);
    return;
  }
  const bool alongZ = shape.size.z > shape.size.x;
  const float longSide = alongZ ? shape.size.z : shape.size.x, shortSide = alongZ ? shape.size.x : shape.size.z;
  const int nLong = std::max(1, static_cast<int>(std::lround(longSide / shape.tile.x)));
  const int nShort = std::max(1, static_cast<int>(std::lround(shortSide / shape.tile.y)));
  const glm::vec3 scale{longSide / (static_cast<float>(nLong) * shape.tile.x), 1.0f,
                        shortSide / (static_cast<float>(nShort) * shape.tile.y)};
  const glm::mat4 turn = alongZ ? glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}) : glm::mat4(1.0f);
  const float bottom = shape.center.y - 0.5f * shape.size.y;
  for (int i = 0; i < nLong; ++i)
    for (int j = 0; j < nShort; ++j) {
      const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(nLong) * longSide - 0.5f * longSide;
      const float w = (static_cast<float>(j) + 0.5f) / static_cast<float>(nShort) * shortSide - 0.5f * shortSide;
      const glm::vec3 at = alongZ ? glm::vec3(w, bottom, u) : glm::vec3(u, bottom, w);
      const glm::mat4 m = world * glm::translate(glm::mat4(1.0f), glm::vec3(shape.center.x, 0, shape.center.z) + at) *
                          turn * glm::scale(glm::mat4(1.0f), scale);
      PushModel(model, m, rgba, 0.0f, nullptr);
    }
}

void ShapeRenderer::PushModel(const Model& model, const glm::mat4& world, const float rgba[4], float rim,
                              const CharacterPose* pose) {
  const glm::vec3 centre = glm::vec3(world * glm::vec4(0.5f * (model.lo + model.hi), 1.0f));
  const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                glm::length(glm::vec3(world[2]))});
  // Posed parts reach out of the rest bounds; casters just off screen still shade what is on it.
  const float radius = 0.5f * glm::length(model.hi - model.lo) * scale + (pose ? 0.5f : 0.0f) + kShadowReach;
  if (_camera && !_camera->Sees(centre, radius)) return;
  const float across = glm::length(model.hi - model.lo) * scale;
  const bool small = _camera && _camera->PixelsAcross(centre, across) < kModelLowDetailPixels;
  _models.Add(model, world, rgba, rim, pose, small);
}

// A line's points are already in world space: the object's own transform and motion do not move it.
// It casts no shadow (a blob under a long pipe would mark only its middle) and has no label.
void ShapeRenderer::AddLine(const LineRenderer& line) {
  const std::optional<LineBox> box = LineAsBox(line.GetPosition(0), line.GetPosition(1), line.width);
  if (!box) return;
  const Color& c = line.color;
  const float rgba[4] = {c.r, c.g, c.b, c.a};
  const ShapeMaterial material = c.a < 1.0f ? ShapeMaterial::Translucent : ShapeMaterial::Opaque;
  Push(ShapeKind::Box, material, box->model, box->size, box->size, rgba);
}

void ShapeRenderer::AddShadow(const glm::vec3& centre, float footprint) {
  const float alpha = 0.35f * (1.0f - std::clamp(centre.y / kShadowFadeHeight, 0.0f, 1.0f));
  if (alpha <= 0.01f) return;
  // A stack (items, notes, a head over its body) casts one shadow: the widest and darkest of
  // its cell. Hundreds of blended discs on one spot would cost fill for no visible change.
  const auto cell = [](float v) { return static_cast<int64_t>(std::floor(v / kShadowCell)); };
  const uint64_t key = (static_cast<uint64_t>(cell(centre.x)) << 32) ^ (static_cast<uint64_t>(cell(centre.z)) & 0xffffffffu);
  const float size = footprint * 1.2f;
  const float black[4] = {0, 0, 0, alpha};
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), {centre.x, 0.012f, centre.z});
  auto [it, fresh] = _shadowCells.try_emplace(key, _shadows.size());
  if (fresh) {
    _shadows.push_back(MakeInstance(m, glm::vec3(size, 1.0f, size), black));
    return;
  }
  ShapeInstance& kept = _shadows[it->second];
  kept.size[0] = kept.size[2] = std::max(kept.size[0], size);
  kept.color[3] = std::max(kept.color[3], alpha);
}

int ShapeRenderer::instanceCount() const {
  size_t n = static_cast<size_t>(_models.instanceCount());
  for (const auto& b : _batches) n += b.size();
  return static_cast<int>(n);
}

int ShapeRenderer::DrawMaterial(ShapeMaterial material, bool cullBack) {
  int draws = 0;
  for (int k = 0; k < kShapeKindCount; ++k) {
    const auto kind = static_cast<ShapeKind>(k);
    const bool cull = cullBack && Closed(kind);
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    for (int d = 0; d < kMeshDetailCount; ++d)
      for (int mirrored = 0; mirrored < 2; ++mirrored) {
        const auto& batch = _batches[BatchIndex(kind, material, static_cast<MeshDetail>(d), mirrored != 0)];
        if (batch.empty()) continue;
        // A mirroring transform turns the mesh inside out: its outside winds the other way.
        glFrontFace(mirrored ? kInwardWinding : kOutwardWinding);
        draws += _meshes.Draw(kind, static_cast<MeshDetail>(d), batch.data(), static_cast<int>(batch.size()));
      }
  }
  glFrontFace(GL_CCW);  // GL's default, for whoever draws next
  glDisable(GL_CULL_FACE);
  return draws;
}

int ShapeRenderer::DrawDepth() {
  int draws = 0;
  _shadowMap.Begin();
  glUseProgram(_depth.id());
  glUniformMatrix4fv(_depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_shadowMap.lightViewProj()));
  // Floors and pads lie on the floor: they would only shade themselves.
  for (int k = 0; k < kShapeKindCount; ++k) {
    const auto kind = static_cast<ShapeKind>(k);
    if (kind == ShapeKind::Quad) continue;
    for (int d = 0; d < kMeshDetailCount; ++d)
      for (int mirrored = 0; mirrored < 2; ++mirrored) {
        const auto& batch = _batches[BatchIndex(kind, ShapeMaterial::Opaque, static_cast<MeshDetail>(d), mirrored != 0)];
        draws += _meshes.Draw(kind, static_cast<MeshDetail>(d), batch.data(), static_cast<int>(batch.size()));
      }
  }
  draws += _models.DrawDepth(_shadowMap.lightViewProj());
  return draws;
}

int ShapeRenderer::Draw(const SceneCamera& camera) {
  const glm::mat4 viewProj = camera.projection * camera.view;
  int draws = 0;
  _models.Upload();
  const bool shadows = _shadowMap.ready();
  if (shadows) {
    _shadowMap.Fit(camera);
    draws += DrawDepth();
    _shadowMap.End(camera.width, camera.height);
  }
  glEnable(GL_DEPTH_TEST);
  glCullFace(GL_BACK);
  glUseProgram(_lit.id());
  glUniformMatrix4fv(_lit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  _shadowMap.Bind(_lit, 1, camera.position);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Back faces of solid shapes are always hidden: skipping them halves the triangles to fill.
  draws += DrawMaterial(ShapeMaterial::Opaque, true);
  glEnable(GL_CULL_FACE);
  glFrontFace(kOutwardWinding);
  draws += _models.Draw(viewProj, _shadowMap, camera.position, false);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!shadows) {  // soft discs stand in where the driver gives no shadow map
    glUseProgram(_shadow.id());
    glUniformMatrix4fv(_shadow.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    draws += _meshes.Draw(ShapeKind::Quad, MeshDetail::Full, _shadows.data(), static_cast<int>(_shadows.size()));
  }
  glUseProgram(_lit.id());
  // Smoke and glass keep their far side showing through.
  draws += DrawMaterial(ShapeMaterial::Translucent, false);
  draws += _models.Draw(viewProj, _shadowMap, camera.position, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUseProgram(0);
  return draws;
}

}  // namespace suds
