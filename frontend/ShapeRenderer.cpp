#include "frontend/ShapeRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/CarryItem.h"
#include "frontend/CharacterPose.h"
#include "frontend/Motion.h"
#include "frontend/SceneCamera.h"
#include "frontend/SolidModels.h"
#include "platform/Animator.h"
#include "platform/LineRenderer.h"
#include "platform/Shape.h"
#include "platform/World.h"

namespace suds {

namespace {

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

// Which way the models wind their outside faces as seen through the camera.
constexpr GLenum kOutwardWinding = GL_CW;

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

// A solid of `size` (its effective extents) as model pieces: model-to-world of each, or none.
// A capsule's caps keep the width's radius; its band takes the rest of the height.
struct SolidPiece {
  SolidPart part;
  glm::mat4 model;
};
int SolidPieces(ShapeKind kind, const glm::mat4& at, const glm::vec3& size, SolidPiece out[3]) {
  if (kind != ShapeKind::Capsule) {
    out[0] = {SolidPart::Whole, glm::scale(at, size)};
    return 1;
  }
  const float band = std::max(size.y - size.x, 0.0f);
  const glm::vec3 cap{size.x, size.x, size.z};
  out[0] = {SolidPart::CapsuleTop, glm::scale(glm::translate(at, {0, 0.5f * band, 0}), cap)};
  out[1] = {SolidPart::CapsuleBottom, glm::scale(glm::translate(at, {0, -0.5f * band, 0}), cap)};
  if (band <= 0.0f) return 2;
  out[2] = {SolidPart::CapsuleBand, glm::scale(at, {size.x, band, size.z})};
  return 3;
}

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
  ModelLibrary models;
  if (!modelFolder.empty()) models.LoadFolder(modelFolder);
  return Init(std::move(models));
}

bool ShapeRenderer::Init(ModelLibrary library) {
  _library = std::move(library);
  AddSolidModels(_library);
  for (int d = 0; d < kMeshDetailCount; ++d)
    for (int k = 0; k < kShapeKindCount; ++k)
      for (int p = 0; p < 4; ++p)
        _solids[static_cast<size_t>(d)][static_cast<size_t>(k)][static_cast<size_t>(p)] = _library.Find(
            SolidModelName(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d), static_cast<SolidPart>(p)));
  const bool models = _models.Init(_library);
  _library.ReleaseVertices();  // the GPU holds them now
  _shadowMap.Init(kShadowMapSize);
  if (_shadowMap.ready()) return models;
  // The soft discs stand in only where the driver gives no shadow map: their meshes and program
  // are built then, not compiled at every window's start for nothing.
  _meshes.Build();
  return _shadow.Build("shadow", kShadowVertex, kShadowFragment) && models;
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
  _shadows.clear();
  _shadowCells.clear();
  _labels.clear();
  _models.Clear();
  _time = static_cast<float>(world.time().time);
  for (const GameObject* root : world.roots()) Visit(*root, glm::mat4(1.0f), motion);
  for (const MotionMap::Puff& p : motion.puffs()) {
    const float grey[4] = {0.45f, 0.45f, 0.47f, p.alpha};
    Push(ShapeKind::Sphere, glm::translate(glm::mat4(1.0f), p.position), glm::vec3(p.size), glm::vec3(p.size), grey);
  }
  _camera = nullptr;
}

void ShapeRenderer::Push(ShapeKind kind, const glm::mat4& model, const glm::vec3& size, const glm::vec3& extent,
                         const float rgba[4]) {
  const glm::vec3 centre = glm::vec3(model[3]);
  const float radius = 0.5f * glm::length(extent);
  if (_camera && !_camera->Sees(centre, radius)) return;
  const bool round = kind != ShapeKind::Box && kind != ShapeKind::Quad;
  const bool small = _camera && _camera->PixelsAcross(centre, 2.0f * radius) < kFullDetailPixels;
  const MeshDetail detail = round && small ? MeshDetail::Low : MeshDetail::Full;
  // Every solid is symmetric across its x = 0 plane: a mirroring transform is the same solid
  // mirrored back, with its faces wound outward again.
  glm::mat4 at = model;
  if (glm::determinant(glm::mat3(at)) < 0.0f) at[0] = -at[0];
  SolidPiece pieces[3];
  const int n = SolidPieces(kind, at, size, pieces);
  for (int i = 0; i < n; ++i)
    if (const Model* solid = _solids[static_cast<size_t>(detail)][static_cast<size_t>(KindIndex(kind))]
                                   [static_cast<size_t>(pieces[i].part)])
      _models.AddSolid(*solid, pieces[i].model, rgba);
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
  const glm::vec3 scale{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                        glm::length(glm::vec3(world[2]))};
  const glm::vec3 extent = size * scale;
  Push(shape.kind, model, size, extent, rgba);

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
  const auto tileAt = [&](int i, int j) {
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(nLong) * longSide - 0.5f * longSide;
    const float w = (static_cast<float>(j) + 0.5f) / static_cast<float>(nShort) * shortSide - 0.5f * shortSide;
    const glm::vec3 at = alongZ ? glm::vec3(w, bottom, u) : glm::vec3(u, bottom, w);
    return world * glm::translate(glm::mat4(1.0f), glm::vec3(shape.center.x, 0, shape.center.z) + at) * turn *
           glm::scale(glm::mat4(1.0f), scale);
  };
  const bool rows = ModelBatch::Repeats(model);
  // Flat tiles go a row along the long side at a time: the batch draws a row as a few instances.
  const glm::vec3 step = glm::vec3(tileAt(1, 0)[3] - tileAt(0, 0)[3]);
  for (int j = 0; j < nShort; ++j) {
    if (rows) {
      PushRun(model, tileAt(0, j), step, nLong, rgba);
      continue;
    }
    for (int i = 0; i < nLong; ++i) PushModel(model, tileAt(i, j), rgba, 0.0f, nullptr);
  }
}

void ShapeRenderer::PushRun(const Model& model, const glm::mat4& first, const glm::vec3& step, int tiles,
                            const float rgba[4]) {
  const glm::vec3 span = step * static_cast<float>(tiles - 1);
  const glm::vec3 centre = glm::vec3(first * glm::vec4(0.5f * (model.lo + model.hi), 1.0f)) + 0.5f * span;
  const float scale = std::max({glm::length(glm::vec3(first[0])), glm::length(glm::vec3(first[1])),
                                glm::length(glm::vec3(first[2]))});
  const float radius = 0.5f * (glm::length(model.hi - model.lo) * scale + glm::length(span));  // runs cast nothing
  if (_camera && !_camera->Sees(centre, radius)) return;
  _models.AddRun(model, first, step, tiles, rgba);
}

void ShapeRenderer::PushModel(const Model& model, const glm::mat4& world, const float rgba[4], float rim,
                              const CharacterPose* pose) {
  const glm::vec3 centre = glm::vec3(world * glm::vec4(0.5f * (model.lo + model.hi), 1.0f));
  const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                glm::length(glm::vec3(world[2]))});
  // Posed parts reach out of the rest bounds; casters just off screen still shade what is on it.
  const float radius = 0.5f * glm::length(model.hi - model.lo) * scale + (pose ? 0.5f : 0.0f);
  if (_camera && !_camera->Sees(centre, radius + kShadowReach)) return;
  const bool offScreen = _camera && !_camera->Sees(centre, radius);
  const float across = glm::length(model.hi - model.lo) * scale;
  const bool small = _camera && _camera->PixelsAcross(centre, across) < kModelLowDetailPixels;
  _models.Add(model, world, rgba, rim, pose, small, offScreen);
}

// A line's points are already in world space: the object's own transform and motion do not move it.
// It casts no shadow (a blob under a long pipe would mark only its middle) and has no label.
void ShapeRenderer::AddLine(const LineRenderer& line) {
  const std::optional<LineBox> box = LineAsBox(line.GetPosition(0), line.GetPosition(1), line.width);
  if (!box) return;
  const Color& c = line.color;
  const float rgba[4] = {c.r, c.g, c.b, c.a};
  Push(ShapeKind::Box, box->model, box->size, box->size, rgba);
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

int ShapeRenderer::instanceCount() const { return _models.instanceCount(); }

int ShapeRenderer::Draw(const SceneCamera& camera) {
  const glm::mat4 viewProj = camera.projection * camera.view;
  int draws = 0;
  _models.Upload();
  const bool shadows = _shadowMap.ready();
  if (shadows) {
    _shadowMap.Fit(camera);
    _shadowMap.Begin();
    draws += _models.DrawDepth(_shadowMap.lightViewProj());
    _shadowMap.End(camera.width, camera.height);
  }
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Back faces of closed solids and models are always hidden: skipping them halves the
  // triangles to fill.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(kOutwardWinding);
  draws += _models.Draw(viewProj, _shadowMap, camera.position, false);
  glFrontFace(GL_CCW);  // GL's default, for whoever draws next
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!shadows) {  // soft discs stand in where the driver gives no shadow map
    glUseProgram(_shadow.id());
    glUniformMatrix4fv(_shadow.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    draws += _meshes.Draw(ShapeKind::Quad, MeshDetail::Full, _shadows.data(), static_cast<int>(_shadows.size()));
  }
  // Smoke and glass keep their far side showing through.
  draws += _models.Draw(viewProj, _shadowMap, camera.position, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUseProgram(0);
  return draws;
}

}  // namespace suds
