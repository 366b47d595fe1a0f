#pragma once
// HeadlessImGui: a Dear ImGui context with no window and no renderer, for tests that lay out and
// press the HUD. The font atlas is built (as the renderer would) so text has its real size.
#include <imgui.h>

namespace suds::test {

class HeadlessImGui {
 public:
  // [in] width, height: the screen in pixels.
  HeadlessImGui(float width, float height) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {width, height};
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~HeadlessImGui() { ImGui::DestroyContext(); }
  HeadlessImGui(const HeadlessImGui&) = delete;
  HeadlessImGui& operator=(const HeadlessImGui&) = delete;
};

}  // namespace suds::test
