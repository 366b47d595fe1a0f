#pragma once
// GlShader: compiles and links one GLSL 330 core program. Read this before ShapeRenderer.h.
//
// The web build draws with WebGL2, whose shading language is GLSL ES 3.00: a source that opens
// with "#version 330 core" gets that line replaced by the ES one and default precisions, here and
// nowhere else, so every shader is written once, for the desktop.
//
// A shader that fails to build logs its compiler output once and yields program 0; drawing with
// it draws nothing, and the window goes on (a broken driver must not stop the game).
#include <string>

namespace suds {

// [in] source: GLSL 330 core. Returns it as this build's context compiles it (unchanged on desktop).
std::string ForThisContext(const char* source);

class GlShader {
 public:
  GlShader() = default;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  ~GlShader();

  // [in] vertex, fragment: GLSL sources. [in] name: for the log. True when the program linked.
  bool Build(const std::string& name, const char* vertex, const char* fragment);
  unsigned id() const { return _program; }
  // Uniform location by name; -1 when the program lacks it (GL ignores -1).
  int Uniform(const char* name) const;

 private:
  unsigned _program = 0;
};

}  // namespace suds
