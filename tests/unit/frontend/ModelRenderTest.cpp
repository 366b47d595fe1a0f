// The shipped shop rendered offscreen with its models: every station standing at the start is
// drawn (the pixels inside its projected box are not the floor's), drawn as its model (the
// same box looks different when the renderer has only the plain solids), and the whole frame,
// shadow pass included, stays inside the draw-call budget.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "shop/Game.h"
#include "frontend/FrameRenderer.h"
#include "frontend/FrontendMain.h"
#include "frontend/ModelLibrary.h"
#include "frontend/SceneCamera.h"
#include "frontend/Window.h"
#include "platform/Shape.h"
#include "platform/World.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

struct Box2 {
  // Starts inside out, so the first corner that projects replaces both ends under min and max. If
  // none does, Projected returns lo at 5e8 and hi at -5e8, the pixel loops never run, and the test
  // fails on its pixel count.
  glm::vec2 lo{1e9f}, hi{-1e9f};
};

// Screen rectangle of `model` standing on `object`, shrunk to its middle half (edges may show floor).
Box2 Projected(const SceneCamera& camera, const GameObject& object, const Model& model) {
  Box2 b;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z.
    const glm::vec3 local{i & 1 ? model.hi.x : model.lo.x, i & 2 ? model.hi.y : model.lo.y, i & 4 ? model.hi.z : model.lo.z};
    // A corner with no screen position is left out instead of stretching the box.
    if (auto s = camera.ToScreen(object.transform().TransformPoint(local))) {
      b.lo = glm::min(b.lo, *s);
      b.hi = glm::max(b.hi, *s);
    }
  }
  // A quarter of the extent on each side of the centre: a span of 100 to 300 has mid 200 and half
  // 50, giving 150 to 250.
  const glm::vec2 mid = (b.lo + b.hi) * 0.5f, half = (b.hi - b.lo) * 0.25f;
  return {mid - half, mid + half};
}

// Sums the red, green and blue differences, so the result runs from 0 to 765; alpha is ignored.
int Diff(const Picture& a, const Picture& b, int x, int y) {
  uint8_t p[4], q[4];
  a.At(x, y, p);
  b.At(x, y, q);
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

int DiffToColour(const Picture& a, int x, int y, const Color& c) {
  uint8_t p[4];
  a.At(x, y, p);
  // The colour's 0..1 channels are scaled to bytes and truncated, so 0.5 compares as 127.
  return std::abs(p[0] - static_cast<int>(c.r * 255)) + std::abs(p[1] - static_cast<int>(c.g * 255)) +
         std::abs(p[2] - static_cast<int>(c.b * 255));
}

TEST(ModelRenderTest, StationsAreDrawnWithTheirModels) {
  // The process id keeps test processes running at the same time out of each other's data.
  const fs::path dataDir = fs::temp_directory_path() / ("suds_model_render_" + std::to_string(::getpid()));
  fs::create_directories(dataDir);
  {
    GameOptions options;
    options.dataDir = dataDir;
    Game game(options);
    ASSERT_TRUE(game.Start()) << game.report().Text();
    WindowOptions wo;
    wo.offscreen = true;
    wo.audio = false;
    wo.width = 960;
    wo.height = 540;
    std::unique_ptr<Window> window = Window::Open(wo);
    if (!window) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    game.RunSeconds(1);
    World& world = game.world();
    const glm::ivec2 size = window->drawableSize();
    PlayerSettings settings;

    // Stats and picture both come from the second of two renders. The pixels are read before Swap,
    // because OpenGL leaves the back buffer undefined after it.
    const auto render = [&](FrameRenderer& r, FrameStats* stats) {
      FrameStats s;
      for (int i = 0; i < 2; ++i) s = r.Render(*window, world, settings);
      Picture p = ReadFramebuffer(size.x, size.y);
      window->Swap();
      if (stats) *stats = s;
      return p;
    };
    FrameRenderer withModels, solidsOnly;
    ASSERT_TRUE(withModels.Init(ModelFolder(game)));
    ASSERT_TRUE(solidsOnly.Init());
    FrameStats stats;
    // The game does not tick between the two pictures, so both show the same world state.
    const Picture modelled = render(withModels, &stats);
    const Picture plain = render(solidsOnly, nullptr);
    EXPECT_LE(stats.draws(), 40);

    ModelLibrary lib;
    lib.LoadFolder(ModelFolder(game));
    const SceneCamera camera = SceneCamera::FromWorld(world, size.x, size.y);
    const Color floor = world.FindPath("Shop/Floor")->GetComponent<Shape>()->color;
    int stations = 0;
    for (const char* path : {"Shop/Machines/ReceptionA/Model", "Shop/Machines/Basket/Model", "Shop/Machines/Washer1/Model",
                             "Shop/Machines/UpgradeDeskA/Model", "Shop/DeliveryPoint"}) {
      const GameObject* o = world.FindPath(path);
      ASSERT_NE(o, nullptr) << path;
      // An inactive station is passed over here; the count after the loop lets at most one of the
      // five be missing.
      if (!o->activeInHierarchy()) continue;
      const Shape* shape = o->GetComponent<Shape>();
      ASSERT_NE(shape, nullptr) << path;
      const Model* model = lib.Find(shape->model);
      ASSERT_NE(model, nullptr) << path << " names " << shape->model;
      const Box2 box = Projected(camera, *o, *model);
      int pixels = 0, notFloor = 0, changed = 0;
      for (int y = static_cast<int>(box.lo.y); y <= static_cast<int>(box.hi.y); ++y)
        for (int x = static_cast<int>(box.lo.x); x <= static_cast<int>(box.hi.x); ++x) {
          // Pixels off the screen are not counted, so the shares below are of the visible part
          // only.
          if (x < 0 || y < 0 || x >= size.x || y >= size.y) continue;
          ++pixels;
          notFloor += DiffToColour(modelled, x, y, floor) > 60;
          changed += Diff(modelled, plain, x, y) > 30;
        }
      ASSERT_GT(pixels, 20) << path << " is not on screen";
      // With 21 pixels, integer division asks for at least 11 unlike the floor and 3 unlike the
      // plain solid.
      EXPECT_GT(notFloor, pixels / 2) << path;
      EXPECT_GT(changed, pixels / 10) << path << " looks the same as its plain solid";
      ++stations;
    }
    EXPECT_GE(stations, 4);
    game.Shutdown();
  }
  fs::remove_all(dataDir);
}

}  // namespace
}  // namespace suds
