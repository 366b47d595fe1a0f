#pragma once
// ImGuiRenderer: draws Dear ImGui's frames with the window's GL 3.3 core context (WebGL2 in the
// browser, through GlShader). Read Window.h first; the Window owns one and renders every HUD frame
// through it. SDL's input side of ImGui stays ImGui's own backend.
//
// Written for a software GPU behind a browser, where every state read waits for the GPU:
// - it reads no GL state back. It sets what it needs each frame and leaves the scissor test off
//   (a later glClear must reach the whole frame); blending, depth, culling, program, vertex array
//   and texture bindings are left as it set them, for the scene to set its own;
// - one vertex array with one vertex and one index buffer, grown (by half again) only when a frame
//   needs more, filled with one upload each per frame;
// - at most one draw per ImGui command: indices are rebased to 32 bits on upload, so neighbouring
//   commands with the same texture and clip rectangle, even across draw lists, are one draw.
#include <cstdint>
#include <vector>

#include <imgui.h>

#include "frontend/GlShader.h"

namespace suds {

class ImGuiRenderer {
 public:
  ImGuiRenderer() = default;
  ImGuiRenderer(const ImGuiRenderer&) = delete;
  ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;
  // Call Shutdown() first, with the context still current.
  ~ImGuiRenderer() = default;

  // Needs the context current (no ImGui context: the window starts ImGui later). False (logged)
  // when the shader does not build; Render then draws nothing.
  bool Init();
  // Tells the current ImGui context what this renderer does.
  static void Attach();
  // Deletes the GL objects and the font texture; the context must be current.
  void Shutdown();

  // Uploads the built atlas's RGBA pixels as the font texture in place of the previous one, hands
  // its id to the atlas and frees the atlas's pixels.
  void UploadFontAtlas(ImFontAtlas& atlas);
  // Draws one frame into the bound framebuffer. Returns the draw calls made.
  int Render(const ImDrawData& data);

 private:
  struct Draw {
    ImTextureID texture = nullptr;
    int scissor[4] = {0, 0, 0, 0};  // x, y (from the bottom), width, height, in framebuffer pixels
    uint32_t firstIndex = 0, count = 0;
    const ImDrawList* list = nullptr;  // with `cmd`: a user callback instead of triangles
    const ImDrawCmd* cmd = nullptr;
  };

  void SetState(const ImDrawData& data, int fbWidth, int fbHeight) const;
  // Fills _vertices, _indices and _draws from the frame; false when it has nothing to draw.
  bool Collect(const ImDrawData& data, int fbWidth, int fbHeight);
  void Upload();

  GlShader _shader;
  int _transformAt = -1;  // uniform locations, looked up once
  unsigned _vao = 0, _vbo = 0, _ibo = 0, _fontTexture = 0;
  size_t _vboBytes = 0, _iboBytes = 0;  // buffer capacities
  // One frame's data, kept between frames so a steady frame allocates nothing.
  std::vector<ImDrawVert> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<Draw> _draws;
};

}  // namespace suds
