/*
 * Builds a GL program from two sources. Each source passes through ForThisContext, is compiled,
 * and the pair is linked; the program id is stored only once linking succeeds. Failures are
 * logged, and their GL objects deleted, on the way out.
 */
#include "frontend/GlShader.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace suds {

namespace {

#ifdef __EMSCRIPTEN__
constexpr std::string_view kDesktopVersion = "#version 330 core";
// ES has no default float precision in fragment shaders, nor any for the samplers.
constexpr const char* kEsPrologue =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#endif

GLuint Compile(const std::string& name, GLenum kind, const char* desktopSource) {
  const std::string mapped = ForThisContext(desktopSource);
  const char* source = mapped.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint length = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so the log call below gets a terminated string even when the driver reports
  // length 0.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
  Log::Error("shader %s does not compile: %s", name.c_str(), text.data());
  glDeleteShader(s);
  return 0;
}

}  // namespace

std::string ForThisContext(const char* source) {
  std::string text = source ? source : "";
#ifdef __EMSCRIPTEN__
  // Matches only at the very start of the text. The 17 characters go, plus a following newline if
  // there is one (18), since the prologue ends with its own.
  if (text.compare(0, kDesktopVersion.size(), kDesktopVersion) == 0)
    text.replace(0, kDesktopVersion.size() + (text.size() > kDesktopVersion.size() && text[kDesktopVersion.size()] == '\n'),
                 kEsPrologue);
#endif
  return text;
}

GlShader::~GlShader() {
  if (_program) glDeleteProgram(_program);
}

bool GlShader::Build(const std::string& name, const char* vertex, const char* fragment) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
  // Checked after both stages have compiled, so errors in both reach the log in one run.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(p, sizeof text, nullptr, text);
    Log::Error("shader %s does not link: %s", name.c_str(), text);
    glDeleteProgram(p);
    return false;
  }
  _program = p;
  return true;
}

int GlShader::Uniform(const char* name) const {
  // Before a successful Build there is no program to ask, so the answer is -1.
  return _program ? glGetUniformLocation(_program, name) : -1;
}

}  // namespace suds
