#include "frontend/ShadowMap.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/GlShader.h"
#include "frontend/SceneCamera.h"
#include "platform/Log.h"

namespace suds {

namespace {

constexpr float kTallest = 4.0f;     // world units: what stands higher casts nothing we frame for
constexpr float kFarestFloor = 70.0f;  // rays that miss the floor stop this far from the camera
constexpr float kMargin = 2.5f;      // casters just outside the view still throw their shadow in

// Light is worked out per vertex: the models are flat-faced and low, so a face's sun, sky and rim
// hardly vary across it, and a software rasteriser pays for every instruction once a pixel. Only
// the shadow test stays per pixel; the light's projection is affine, so its coordinates
// interpolate exactly.
const char* kVertexLight = R"(
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uEye;

void Light(vec3 albedo, vec3 n, vec3 world, float rim, out vec3 ambient, out vec3 sun, out vec3 lightPos) {
  float sky = 0.5 + 0.5 * n.y;
  vec3 v = normalize(uEye - world);
  float q = 1.0 - max(dot(n, v), 0.0);
  float r = q * q * sqrt(q) * rim;  // q to the power 2.5
  ambient = albedo * mix(vec3(0.40, 0.38, 0.38), vec3(0.62, 0.66, 0.72), sky) + vec3(1.0, 0.97, 0.9) * r * 0.5;
  sun = albedo * vec3(0.44, 0.41, 0.37) * max(dot(n, uLightDir), 0.0);
  vec4 l = uLightViewProj * vec4(world + n * 0.03, 1.0);
  lightPos = l.xyz / l.w * 0.5 + 0.5;
}
)";

const char* kFragmentLight = R"(
uniform highp sampler2DShadow uShadow;
uniform float uShadowOn;

vec3 Lit(vec3 ambient, vec3 sun, vec3 p) {
  bool outside = uShadowOn < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
  return ambient + sun * (outside ? 1.0 : texture(uShadow, vec3(p.xy, p.z - 0.0015)));
}
)";

}  // namespace

ShadowMap::~ShadowMap() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_depth) glDeleteTextures(1, &_depth);
}

const char* ShadowMap::VertexLightGlsl() { return kVertexLight; }
const char* ShadowMap::FragmentLightGlsl() { return kFragmentLight; }

glm::vec3 ShadowMap::LightDirection() { return glm::normalize(glm::vec3(0.45f, 1.0f, -0.55f)); }

bool ShadowMap::Init(int size) {
  _size = std::clamp(size, 256, 4096);
  // Read once: a query each frame stalls a browser's GL, which runs in another process.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  _screenFbo = static_cast<unsigned>(bound);
  glGenTextures(1, &_depth);
  glBindTexture(GL_TEXTURE_2D, _depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _size, _size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // One comparison a pixel: filtered comparisons cost a software rasteriser four.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
  if (!complete) {
    Log::Warn("shadow map target refused by the driver; the shop is drawn without shadows");
    glDeleteFramebuffers(1, &_fbo);
    glDeleteTextures(1, &_depth);
    _fbo = _depth = 0;
  }
  return complete;
}

void ShadowMap::Fit(const SceneCamera& camera) {
  const glm::mat4 inverse = glm::inverse(camera.projection * camera.view);
  std::vector<glm::vec3> points;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      const glm::vec4 n = inverse * glm::vec4(x, y, -1, 1), f = inverse * glm::vec4(x, y, 1, 1);
      const glm::vec3 from = glm::vec3(n) / n.w, to = glm::vec3(f) / f.w;
      const glm::vec3 dir = glm::normalize(to - from);
      for (float h : {0.0f, kTallest}) {
        float t = kFarestFloor;
        if (std::abs(dir.y) > 1e-4f) {
          const float hit = (h - from.y) / dir.y;
          if (hit > 0) t = std::min(t, hit);
        }
        points.push_back(from + dir * t);
      }
    }
  glm::vec3 centre(0);
  for (const glm::vec3& p : points) centre += p / static_cast<float>(points.size());
  const glm::vec3 light = LightDirection();
  const glm::mat4 view = glm::lookAt(centre + light * 60.0f, centre, glm::vec3(0, 0, 1));
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& p : points) {
    const glm::vec3 q = glm::vec3(view * glm::vec4(p, 1));
    lo = glm::min(lo, glm::vec2(q));
    hi = glm::max(hi, glm::vec2(q));
  }
  lo -= kMargin;
  hi += kMargin;
  // Whole texels only: the shadows' edges stand still while the camera glides.
  const glm::vec2 texel = (hi - lo) / static_cast<float>(_size > 0 ? _size : 1);
  lo = glm::floor(lo / texel) * texel;
  hi = lo + texel * static_cast<float>(_size);
  _lightViewProj = glm::ortho(lo.x, hi.x, lo.y, hi.y, 1.0f, 140.0f) * view;
}

void ShadowMap::Begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glViewport(0, 0, _size, _size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Only the faces towards the sun: the light's view is not mirrored, so they wind the
  // other way from the camera's. Half the triangles to fill.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
}

void ShadowMap::End(int width, int height) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
  glViewport(0, 0, width, height);
}

void ShadowMap::Bind(const GlShader& program, int unit, const glm::vec3& eye) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, _depth);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(program.Uniform("uShadow"), unit);
  glUniformMatrix4fv(program.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(_lightViewProj));
  glUniform3fv(program.Uniform("uLightDir"), 1, glm::value_ptr(LightDirection()));
  glUniform3fv(program.Uniform("uEye"), 1, glm::value_ptr(eye));
  glUniform1f(program.Uniform("uShadowOn"), _fbo ? 1.0f : 0.0f);
}

}  // namespace suds
