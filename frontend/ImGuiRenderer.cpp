/*
 * Turns ImGui's draw data into a small number of OpenGL draws. Collect joins the vertices and
 * indices of the draw lists into two CPU arrays and a list of draws, folding neighbours that share
 * a texture and clip rectangle. Render then sets the GL state, uploads both arrays once and
 * replays the draws in order. Init must have succeeded before anything is drawn, and
 * UploadFontAtlas supplies the texture id that ImGui's text commands carry.
 */
#include "frontend/ImGuiRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>


namespace suds {

namespace {

// The attribute locations 0, 1 and 2 are the ones Init describes with glVertexAttribPointer;
// change them together.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uTransform;  // scale (xy) and offset (zw) from ImGui's pixels to clip space
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition * uTransform.xy + uTransform.zw, 0.0, 1.0);
}
)";

// The clamp changes nothing (both factors lie in 0..1), but it keeps llvmpipe from compiling a
// second, 8-bit fast path of this program at the first frame: 25-50 ms of the window's start,
// for no measurable cost in the HUD's few draws a frame.
const char* kFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = clamp(vColor * texture(uTexture, vUv), 0.0, 1.0); }
)";

// Starting room for the two buffers, as element counts; Init multiplies them by the element size.
constexpr size_t kFirstVertices = 16384, kFirstIndices = 49152;

// Undoes the cast that stored a GL name in an ImTextureID; null gives 0, which is no texture.
GLuint TextureOf(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<intptr_t>(id)); }

// Grows the bound buffer `target` to hold `bytes` when it holds less: half again, so a growing
// shop reallocates a few times, not every frame.
void Reserve(GLenum target, size_t& capacity, size_t bytes) {
  if (bytes <= capacity) return;
  // With 196608 bytes held, a need of 200000 gives 294912 (half again), while a need of 400000
  // gives exactly 400000. It never shrinks.
  capacity = std::max(bytes, capacity + capacity / 2);
  // New storage drops the old contents, which is fine because Upload rewrites everything from the
  // start of the buffer.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

}  // namespace

void ImGuiRenderer::Attach() {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "suds_gl";
  // Lets ImGui emit commands with a nonzero VtxOffset, so a list with 16-bit indices can pass
  // 65536 vertices. Collect adds that offset itself.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

bool ImGuiRenderer::Init() {
  if (!_shader.Build("imgui", kVertex, kFragment)) return false;
  _transformAt = _shader.Uniform("uTransform");
  // glUniform1i writes to the program in use, so it is bound first. Sampler 0 matches the
  // GL_TEXTURE0 unit that SetState selects.
  glUseProgram(_shader.id());
  glUniform1i(_shader.Uniform("uTexture"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);  // the vertex array keeps this binding
  _vboBytes = _iboBytes = 0;
  Reserve(GL_ARRAY_BUFFER, _vboBytes, kFirstVertices * sizeof(ImDrawVert));
  Reserve(GL_ELEMENT_ARRAY_BUFFER, _iboBytes, kFirstIndices * sizeof(uint32_t));
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the four colour bytes from 0..255 to 0..1 for the vec4 in the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// Needs the GL context still current. Names and capacities go back to 0, so a second call deletes
// nothing twice and a later Init starts afresh.
void ImGuiRenderer::Shutdown() {
  if (_fontTexture) glDeleteTextures(1, &_fontTexture);
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_ibo) glDeleteBuffers(1, &_ibo);
  _fontTexture = _vao = _vbo = _ibo = 0;
  _vboBytes = _iboBytes = 0;
  // The atlas would otherwise keep the id of a deleted texture. The ImGui context may already be
  // gone, hence the test.
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

// Replaces the font texture with the atlas's current pixels. Whatever FillIconPack writes must be
// there before this call, since the CPU copy is dropped at the end.
void ImGuiRenderer::UploadFontAtlas(ImFontAtlas& atlas) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  if (_fontTexture) glDeleteTextures(1, &_fontTexture);
  _fontTexture = 0;
  // Cleared before the early return, so an atlas without pixels is not left pointing at the
  // texture just deleted.
  atlas.SetTexID(nullptr);
  if (!pixels || width <= 0 || height <= 0) return;
  glGenTextures(1, &_fontTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // No mip levels: text oversampled across the line would blur; the icons bring smaller copies.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_fontTexture)));
  atlas.ClearTexData();  // the texture holds them: 10 MB less for the window at 1280x720
}

void ImGuiRenderer::SetState(const ImDrawData& data, int fbWidth, int fbHeight) const {
  glViewport(0, 0, fbWidth, fbHeight);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so the target's coverage adds up: half-transparent ink over an
  // opaque pixel gives 0.5 + 1 * 0.5 = 1, leaving it opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(_shader.id());
  // The y scale is negative because ImGui counts down from the top. On a 1280x720 display at
  // position 0, (0, 0) maps to (-1, 1) and (1280, 720) to (1, -1).
  const float sx = 2.0f / data.DisplaySize.x, sy = -2.0f / data.DisplaySize.y;
  glUniform4f(_transformAt, sx, sy, -1.0f - data.DisplayPos.x * sx, 1.0f - data.DisplayPos.y * sy);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(_vao);
}

// Rebuilds the three arrays from nothing each frame; false means there is nothing to draw or call
// back.
bool ImGuiRenderer::Collect(const ImDrawData& data, int fbWidth, int fbHeight) {
  _vertices.clear();
  _indices.clear();
  _draws.clear();
  const ImVec2 at = data.DisplayPos, scale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    const auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), list.VtxBuffer.Data, list.VtxBuffer.Data + list.VtxBuffer.Size);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {
        // A callback gets its own entry, which also stops draws on either side of it from being
        // merged.
        _draws.push_back({nullptr, {}, 0, 0, &list, &cmd});
        continue;
      }
      // The clip rectangle in framebuffer pixels, inside the framebuffer; nothing left: no draw.
      const float x0 = std::max((cmd.ClipRect.x - at.x) * scale.x, 0.0f);
      const float y0 = std::max((cmd.ClipRect.y - at.y) * scale.y, 0.0f);
      const float x1 = std::min((cmd.ClipRect.z - at.x) * scale.x, static_cast<float>(fbWidth));
      const float y1 = std::min((cmd.ClipRect.w - at.y) * scale.y, static_cast<float>(fbHeight));
      if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
      const int sx = static_cast<int>(x0), sy = static_cast<int>(y0);
      // GL's scissor box counts from the bottom, and edges round outwards so no partly covered
      // pixel is lost. With a height of 720, y from 10.5 to 100.2 becomes rows 10 to 101: bottom
      // 619, height 91.
      const int scissor[4] = {sx, fbHeight - static_cast<int>(std::ceil(y1)), static_cast<int>(std::ceil(x1)) - sx,
                              static_cast<int>(std::ceil(y1)) - sy};
      const auto first = static_cast<uint32_t>(_indices.size());
      // Indices become absolute in the joined array, so draws from different lists can merge. With
      // 1000 vertices before this list and a VtxOffset of 200, index 5 becomes 1205.
      const uint32_t offset = base + cmd.VtxOffset;
      const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
      for (unsigned i = 0; i < cmd.ElemCount; ++i) _indices.push_back(offset + idx[i]);
      Draw* last = _draws.empty() ? nullptr : &_draws.back();
      // Only the directly preceding draw is a candidate, which keeps ImGui's back-to-front order.
      if (last && !last->cmd && last->texture == cmd.TextureId && std::equal(scissor, scissor + 4, last->scissor)) {
        last->count += cmd.ElemCount;  // its indices follow the last draw's
        continue;
      }
      Draw d{cmd.TextureId, {}, first, cmd.ElemCount, nullptr, nullptr};
      std::copy(scissor, scissor + 4, d.scissor);
      _draws.push_back(d);
    }
  }
  return !_draws.empty();
}

// Call after SetState: the element buffer calls act on whichever vertex array is bound.
void ImGuiRenderer::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);  // the element buffer is bound with the vertex array
  const size_t vertexBytes = _vertices.size() * sizeof(ImDrawVert), indexBytes = _indices.size() * sizeof(uint32_t);
  Reserve(GL_ARRAY_BUFFER, _vboBytes, vertexBytes);
  Reserve(GL_ELEMENT_ARRAY_BUFFER, _iboBytes, indexBytes);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), _vertices.data());
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), _indices.data());
}

// Returns the number of draw calls issued, callbacks not counted.
int ImGuiRenderer::Render(const ImDrawData& data) {
  const int fbWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int fbHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (!_shader.id() || fbWidth <= 0 || fbHeight <= 0 || !Collect(data, fbWidth, fbHeight)) return 0;
  SetState(data, fbWidth, fbHeight);
  Upload();
  int draws = 0;
  GLuint texture = 0;
  const int* scissor = nullptr;
  for (const Draw& d : _draws) {
    if (d.cmd) {
      // ImDrawCallback_ResetRenderState is a marker value, not a function, so it must be compared
      // and never called.
      if (d.cmd->UserCallback == ImDrawCallback_ResetRenderState) SetState(data, fbWidth, fbHeight);
      else d.cmd->UserCallback(d.list, d.cmd);
      texture = 0;  // whatever the callback bound, bind ours again
      scissor = nullptr;
      continue;
    }
    if (!scissor || !std::equal(d.scissor, d.scissor + 4, scissor))
      glScissor(d.scissor[0], d.scissor[1], d.scissor[2], d.scissor[3]);
    // Points into _draws, which must not change during this loop.
    scissor = d.scissor;
    if (TextureOf(d.texture) != texture) glBindTexture(GL_TEXTURE_2D, texture = TextureOf(d.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
    ++draws;
  }
  // A scissor test left on would also clip later clears. Blending, the viewport and the program
  // are not restored here.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return draws;
}

}  // namespace suds
