// The overlay's pills, bubbles, discs and rings drawn from the white pictures (WidgetLook.h) look as
// ImGui's own anti-aliased shapes do, at every size and proportion a label uses, and cost a few
// triangles each instead of hundreds. Offscreen, through the window's own ImGui renderer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <imgui.h>

#include "frontend/Icons.h"
#include "frontend/Screenshot.h"
#include "frontend/WidgetLook.h"
#include "frontend/Window.h"
#include "platform/Resources.h"

namespace suds {
namespace {

constexpr int kWidth = 400, kHeight = 240;

class OverlayShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions wo;
    wo.offscreen = true;
    wo.audio = false;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.contentDir = _resources.contentDir();
    _window = Window::Open(wo);
    if (!_window) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    SetIconSource(&_resources);
  }
  void TearDown() override {
    _window.reset();
    SetIconSource(nullptr);
  }

  // One UI frame over a mid-grey screen; `triangles` gets what ImGui drew.
  Picture Frame(const std::function<void(ImDrawList&)>& draw, int& triangles) {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.4f, 0.45f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    _window->BeginUiFrame();
    draw(*ImGui::GetForegroundDrawList());
    _window->EndUiFrame();
    triangles = ImGui::GetDrawData()->TotalIdxCount / 3;
    Picture p = ReadFramebuffer(kWidth, kHeight);
    _window->Swap();
    return p;
  }

  Resources _resources;
  std::unique_ptr<Window> _window;
};

// 4x4-pixel blocks whose mean colours differ: an edge one pixel softer or a corner a pixel
// rounder shifts a block's mean a little, a missing or misplaced part shifts it a lot.
int Differing(const Picture& a, const Picture& b) {
  constexpr int kBlock = 4;
  int n = 0;
  for (int by = 0; by + kBlock <= a.height; by += kBlock)
    for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
      int d[3] = {0, 0, 0};
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x) {
          uint8_t pa[4], pb[4];
          a.At(x, y, pa);
          b.At(x, y, pb);
          for (int c = 0; c < 3; ++c) d[c] += pa[c] - pb[c];
        }
      n += (std::abs(d[0]) + std::abs(d[1]) + std::abs(d[2])) / (kBlock * kBlock) > 40;
    }
  return n;
}

// ImGui strokes a circle's outline half a pixel inside its radius: the references below ask for
// half a pixel more.

// The same pill as ImGui draws it: a circle at each end and a box between.
void ImGuiPill(ImDrawList& dl, ImVec2 min, ImVec2 max, ImU32 color) {
  const float r = 0.5f * (max.y - min.y);
  dl.AddCircleFilled({min.x + r, min.y + r}, r, color, 96);
  dl.AddCircleFilled({max.x - r, min.y + r}, r, color, 96);
  dl.AddRectFilled({min.x + r, min.y}, {max.x - r, max.y}, color);
}

TEST_F(OverlayShapesTest, PicturedShapesMatchImGuisShapesInAFewTriangles) {
  ASSERT_TRUE(IconPicture(hud_icon::kDisc) && IconPicture(hud_icon::kRing)) << "the white pictures are not packed";
  const ImU32 white = IM_COL32_WHITE, dark = IM_COL32(43, 45, 66, 255);
  struct Case {
    const char* what;
    ImVec2 min, max;  // a pill's
    ImU32 color;
  } pills[] = {
      {"a wish bubble's pill", {40, 60}, {190, 112}, white},
      {"a price's pill", {40, 60}, {150, 92}, dark},
      {"a pill as round as it is wide", {40, 60}, {92, 112}, white},
      {"a tall pill, past the largest picture", {20, 20}, {380, 220}, white},
      {"a thin pill", {40, 60}, {240, 72}, white},
  };
  for (const Case& c : pills) {
    SCOPED_TRACE(c.what);
    int cheap = 0, full = 0;
    const Picture pictured = Frame([&](ImDrawList& dl) { DrawPill(&dl, c.min, c.max, c.color); }, cheap);
    const Picture imgui = Frame([&](ImDrawList& dl) { ImGuiPill(dl, c.min, c.max, c.color); }, full);
    EXPECT_LE(Differing(pictured, imgui), 2);
    EXPECT_LE(cheap, 6);  // three quads
  }
  struct Other {
    const char* what;
    std::function<void(ImDrawList&)> pictured, imgui;
    int triangles;  // at most, of the pictured one
  } others[] = {
      {"a disc", [](ImDrawList& dl) { DrawDisc(&dl, {200, 120}, 26, IM_COL32(255, 255, 255, 150)); },
       [](ImDrawList& dl) { dl.AddCircleFilled({200, 120}, 26, IM_COL32(255, 255, 255, 150), 64); }, 2},
      {"a bubble over its shadow, of which only what shows is drawn",
       [](ImDrawList& dl) { DrawBubble(&dl, {40, 60}, {190, 112}, false); },
       [](ImDrawList& dl) {
         ImGuiPill(dl, {40, 63.12f}, {190, 115.12f}, IM_COL32(20, 24, 28, 70));
         ImGuiPill(dl, {40, 60}, {190, 112}, IM_COL32_WHITE);
       },
       12},
      {"a trail's dot", [](ImDrawList& dl) {
         DrawDisc(&dl, {200, 120}, 7, IM_COL32(255, 214, 10, 200));
         DrawRing(&dl, {200, 120}, 7, IM_COL32(43, 45, 66, 120));
       },
       [](ImDrawList& dl) {
         dl.AddCircleFilled({200, 120}, 7, IM_COL32(255, 214, 10, 200), 48);
         dl.AddCircle({200, 120}, 7.5f, IM_COL32(43, 45, 66, 120), 48, 7 * 0.28f);
       },
       4},
      {"a ring", [](ImDrawList& dl) { DrawRing(&dl, {200, 120}, 40, IM_COL32(255, 255, 255, 255)); },
       [](ImDrawList& dl) { dl.AddCircle({200, 120}, 40.5f, IM_COL32(255, 255, 255, 255), 96, 40 * 0.28f); }, 2},
      {"an empty fill ring", [](ImDrawList& dl) { DrawFillRing(&dl, {200, 120}, 60, 0.0f, IM_COL32_WHITE); },
       [](ImDrawList& dl) { dl.AddCircle({200, 120}, 60.5f, IM_COL32(20, 24, 28, 110), 96, 60 * 0.28f); }, 2},
  };
  for (const Other& c : others) {
    SCOPED_TRACE(c.what);
    int cheap = 0, full = 0;
    const Picture pictured = Frame(c.pictured, cheap);
    const Picture imgui = Frame(c.imgui, full);
    EXPECT_LE(Differing(pictured, imgui), 2);
    EXPECT_LE(cheap, c.triangles);
  }
}

}  // namespace
}  // namespace suds
