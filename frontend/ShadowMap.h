#pragma once
// ShadowMap: one directional light's depth picture of the part of the shop the camera sees,
// and the shading every lit shader shares (soft sky ambient, the sun with its shadows, a rim
// light that lifts characters off the floor). Read ShapeRenderer.h first.
//
// Per frame: Fit() frames the light's view around the camera's view of the floor, Begin()
// binds the depth target (the casters are drawn with depth-only programs), End() restores the
// screen; Bind() hands the depth picture and the light to a lit program.
// Everything here maps onto WebGL2: a 24-bit depth texture with compare mode, no colour target.
#include <glm/glm.hpp>

namespace suds {

struct SceneCamera;
class GlShader;

class ShadowMap {
 public:
  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  // [in] size: texels on a side [Limits: 256..4096]. False (logged) when the driver refuses
  // the target; drawing then goes on unshadowed. The framebuffer bound now is the one End()
  // returns to.
  bool Init(int size);
  bool ready() const { return _fbo != 0; }

  // Direction towards the sun, normalised.
  static glm::vec3 LightDirection();
  // Frames the light on what `camera` sees of the floor and of things up to 4 units tall.
  void Fit(const SceneCamera& camera);
  const glm::mat4& lightViewProj() const { return _lightViewProj; }

  void Begin();
  // [in] width, height: the screen's viewport to restore.
  void End(int width, int height);
  // Sets uShadow (texture unit `unit`), uLightViewProj, uLightDir, uEye and uShadowOn on the bound program.
  void Bind(const GlShader& program, int unit, const glm::vec3& eye) const;

  // Vertex GLSL (after the #version line) declaring void Light(vec3 albedo, vec3 n, vec3 world,
  // float rim, out vec3 ambient, out vec3 sun, out vec3 lightPos); n normalised.
  static const char* VertexLightGlsl();
  // Fragment GLSL declaring vec3 Lit(vec3 ambient, vec3 sun, vec3 lightPos): Light's outputs,
  // interpolated, with the sun's share shadowed.
  static const char* FragmentLightGlsl();

 private:
  unsigned _fbo = 0, _depth = 0;
  unsigned _screenFbo = 0;  // the target to return to, as bound at Init
  int _size = 0;
  glm::mat4 _lightViewProj{1};
};

}  // namespace suds
