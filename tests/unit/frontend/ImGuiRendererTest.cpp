// The HUD's own GL renderer, offscreen: clip rectangles cut where ImGui put them (y down on screen,
// y up in GL), a draw list past what 16-bit indices reach draws whole, the buffers grow and shrink
// with the frames, the scissor test is off afterwards (the next frame's clear must reach every
// pixel), icons drawn between texts come from the text's texture, as the right picture in a
// copy fit for the size drawn, in one draw call, and input heard before ImGui starts reaches it.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <stb_image.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <imgui.h>

#include "frontend/Icons.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/Resources.h"

namespace suds {
namespace {

constexpr int kWidth = 560, kHeight = 240;

using Rgb = std::array<int, 3>;

Rgb PixelAt(const Picture& p, int x, int y) {
  uint8_t px[4];
  p.At(x, y, px);
  return {px[0], px[1], px[2]};
}

int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Which content folder the window packs its first atlas from, while it opens.
enum class FirstAtlas { NoFolder, IconSourceFolder, AnotherFolder };

class ImGuiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(FirstAtlas::NoFolder); }
  void Open(FirstAtlas first) {
    _window.reset();
    WindowOptions wo;
    wo.offscreen = true;
    wo.audio = false;
    wo.width = kWidth;
    wo.height = kHeight;
    if (first == FirstAtlas::IconSourceFolder) wo.contentDir = _resources.contentDir();
    if (first == FirstAtlas::AnotherFolder) wo.contentDir = ::testing::TempDir();
    _window = Window::Open(wo);
    if (!_window) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    SetIconSource(&_resources);
  }
  void TearDown() override {
    _window.reset();
    SetIconSource(nullptr);
  }

  // One HUD frame over a black screen: `draw` fills the foreground list. Returns the picture;
  // `draws` gets the renderer's draw calls.
  Picture Frame(const std::function<void(ImDrawList&)>& draw, int* draws = nullptr) {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _window->BeginUiFrame();
    draw(*ImGui::GetForegroundDrawList());
    const int made = _window->EndUiFrame();
    if (draws) *draws = made;
    Picture p = ReadFramebuffer(kWidth, kHeight);
    _window->Swap();
    return p;
  }

  // Icons drawn at `size` among texts, as the window's atlas holds them now.
  void ExpectIconsAmongTexts(int size);

  Resources _resources;
  std::unique_ptr<Window> _window;
};

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0};

TEST_F(ImGuiRendererTest, ClipRectanglesCutWhereImGuiPutThem) {
  struct Case {
    const char* what;
    ImVec2 min, max;  // the clip, in screen pixels from the top left
    int draws;
  } cases[] = {
      {"top left", {10, 20}, {60, 50}, 1},
      {"bottom right", {250, 190}, {300, 230}, 1},
      {"reaching off screen", {530, 200}, {700, 400}, 1},
      {"empty", {100, 100}, {100, 140}, 0},
      {"wholly off screen", {600, 10}, {700, 40}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int draws = -1;
    const Picture p = Frame(
        [&](ImDrawList& dl) {
          dl.PushClipRect(c.min, c.max);
          dl.AddRectFilled({0, 0}, {kWidth, kHeight}, IM_COL32(255, 0, 0, 255));
          dl.PopClipRect();
        },
        &draws);
    EXPECT_EQ(draws, c.draws);
    const int x0 = static_cast<int>(c.min.x), y0 = static_cast<int>(c.min.y);
    const int x1 = std::min(static_cast<int>(c.max.x), kWidth), y1 = std::min(static_cast<int>(c.max.y), kHeight);
    if (x1 > x0 && y1 > y0) {
      EXPECT_EQ(PixelAt(p, x0, y0), kRed);
      EXPECT_EQ(PixelAt(p, x1 - 1, y1 - 1), kRed);
    }
    // Just outside each side (where that is on screen) stays black.
    const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    for (auto [x, y] : {std::pair{x0 - 1, midY}, {midX, y0 - 1}, {x1, midY}, {midX, y1}})
      if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
        EXPECT_EQ(PixelAt(p, x, y), kBlack) << x << "," << y;
      }
  }
}

// Frames of growing and shrinking size: every one drawn whole, its first and last quads included,
// even past 65536 vertices in one list (16-bit indices then restart at a vertex offset).
TEST_F(ImGuiRendererTest, DrawListsOfAnySizeDrawWhole) {
  for (int quads : {10, 30000, 500, 60000}) {
    SCOPED_TRACE(quads);
    const Picture p = Frame([&](ImDrawList& dl) {
      for (int i = 0; i < quads; ++i) {
        const float x = static_cast<float>(i % kWidth), y = static_cast<float>((i / kWidth) % kHeight);
        const ImU32 colour = i == 0 ? IM_COL32(0, 0, 255, 255) : i == quads - 1 ? IM_COL32(0, 255, 0, 255) : IM_COL32(90, 90, 90, 255);
        dl.AddRectFilled({x, y}, {x + 1, y + 1}, colour);
      }
    });
    EXPECT_EQ(PixelAt(p, 0, 0), (Rgb{0, 0, 255}));
    const int last = quads - 1;
    EXPECT_EQ(PixelAt(p, last % kWidth, (last / kWidth) % kHeight), (Rgb{0, 255, 0}));
  }
}

// ImGui starts with the window's first UI frame: what the player typed or clicked before it is
// heard then, not lost.
TEST_F(ImGuiRendererTest, InputBeforeTheFirstFrameReachesImGui) {
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::strcpy(typed.text.text, "ab");
  EXPECT_FALSE(_window->ProcessUiEvent(typed));
  _window->BeginUiFrame();
  EXPECT_EQ(ImGui::GetIO().InputQueueCharacters.Size, 2);
  _window->EndUiFrame();
  _window->Swap();
}

TEST_F(ImGuiRendererTest, LeavesTheScissorTestOffForTheNextClear) {
  Frame([](ImDrawList& dl) {
    dl.PushClipRect({10, 10}, {20, 20});
    dl.AddRectFilled({0, 0}, {kWidth, kHeight}, IM_COL32(255, 0, 0, 255));
    dl.PopClipRect();
  });
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Picture p = ReadFramebuffer(kWidth, kHeight);
  _window->Swap();
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {15, 15}})
    EXPECT_EQ(PixelAt(p, x, y), (Rgb{0, 255, 0})) << x << "," << y;
}

// The mean colour of a PNG over black, as the screen shows it when drawn anywhere at any size.
Rgb MeanOverBlack(const Resources& resources, const std::string& path) {
  int w = 0, h = 0, channels = 0;
  unsigned char* rgba = stbi_load((resources.contentDir() / "sprites" / (path + ".png")).string().c_str(), &w, &h,
                                  &channels, 4);
  if (!rgba) return {-1000, -1000, -1000};
  double sum[3] = {0, 0, 0};
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += rgba[i * 4 + c] * (rgba[i * 4 + 3] / 255.0);
  stbi_image_free(rgba);
  return {static_cast<int>(sum[0] / (w * h)), static_cast<int>(sum[1] / (w * h)), static_cast<int>(sum[2] / (w * h))};
}

Rgb MeanOf(const Picture& p, int x0, int y0, int size) {
  long sum[3] = {0, 0, 0};
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x) {
      const Rgb px = PixelAt(p, x, y);
      for (int c = 0; c < 3; ++c) sum[c] += px[c];
    }
  const long n = static_cast<long>(size) * size;
  return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

// However the first atlas was packed (while the window opened, from the icon source's folder or
// from another that is then thrown away, or at the first UI frame), and after the icon source
// moved away and back (the atlas packed again, its pictures decoded anew).
TEST_F(ImGuiRendererTest, IconsAmongTextsAreTheRightPicturesAtEverySizeInOneDraw) {
  for (FirstAtlas first : {FirstAtlas::NoFolder, FirstAtlas::IconSourceFolder, FirstAtlas::AnotherFolder}) {
    SCOPED_TRACE(static_cast<int>(first));
    Open(first);
    for (int size : {128, 64, 40, 24}) ExpectIconsAmongTexts(size);
  }
  Resources elsewhere(::testing::TempDir());
  SetIconSource(&elsewhere);
  Frame([](ImDrawList&) {});
  EXPECT_FALSE(IconPicture(hud_icon::kCoin, 64)) << "a folder without pictures has none";
  SetIconSource(&_resources);
  for (int size : {128, 24}) ExpectIconsAmongTexts(size);
}

void ImGuiRendererTest::ExpectIconsAmongTexts(int size) {
  const char* icons[] = {hud_icon::kCoin, hud_icon::kGear, hud_icon::kHand, "UI/ItemIcon/CleanClothes"};
  {
    SCOPED_TRACE(size);
    int draws = -1;
    const Picture p = Frame(
        [&](ImDrawList& dl) {
          float x = 2;
          for (const char* icon : icons) {
            // Text between the icons, below them: a texture switch would split the draw here.
            dl.AddText({x, 200}, IM_COL32_WHITE, "12");
            const IconImage picture = IconPicture(icon, static_cast<float>(size));
            ASSERT_TRUE(picture) << icon;
            EXPECT_EQ(picture.texture, ImGui::GetIO().Fonts->TexID) << icon << " has a texture of its own";
            // The copy drawn is at least as large as shown (not blurred) and less than twice that
            // (not shimmering); the file's own size is the largest there is.
            const float texels = (picture.uv1.x - picture.uv0.x) * static_cast<float>(ImGui::GetIO().Fonts->TexWidth);
            EXPECT_GE(texels + 0.01f, static_cast<float>(std::min(size, 128))) << icon;
            if (size < 128) {
              EXPECT_LT(texels, 2.0f * static_cast<float>(size)) << icon;
            }
            dl.AddImage(picture.texture, {x, 2}, {x + static_cast<float>(size), 2.0f + static_cast<float>(size)},
                        picture.uv0, picture.uv1);
            x += static_cast<float>(size) + 4;
          }
        },
        &draws);
    EXPECT_EQ(draws, 1);
    int x = 2;
    for (const char* icon : icons) {
      const Rgb want = MeanOverBlack(_resources, icon), got = MeanOf(p, x, 2, size);
      EXPECT_LE(Distance(want, got), 15) << icon << ": mean " << got[0] << "," << got[1] << "," << got[2]
                                        << " for " << want[0] << "," << want[1] << "," << want[2];
      x += size + 4;
    }
  }
}

}  // namespace
}  // namespace suds
