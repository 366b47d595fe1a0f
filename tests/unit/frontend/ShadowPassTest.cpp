// The shadow pass, drawn offscreen: a post standing in the sun darkens the floor on its side away
// from the sun and nowhere on the sunny side. The shadow map is drawn with the same program as
// the picture (the window's start compiles one program, not two), so a pass that writes no depth
// or reads the map it is writing would show here as a floor lit alike on both sides.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "frontend/Motion.h"
#include "frontend/SceneCamera.h"
#include "frontend/Screenshot.h"
#include "frontend/ShadowMap.h"
#include "frontend/ShapeRenderer.h"
#include "frontend/Window.h"
#include "platform/Shape.h"
#include "platform/World.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

void AddBox(World& world, const char* name, glm::vec3 centre, glm::vec3 size, Color color) {
  auto* shape = world.CreateObject(name)->AddComponent<Shape>();
  shape->kind = ShapeKind::Box;
  shape->center = centre;
  shape->size = size;
  shape->color = color;
}

// A small offscreen window over a world seen straight down from 9 m.
class ShadowPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _window = Window::Open({.width = 320, .height = 240, .offscreen = true, .audio = false, .contentDir = {}});
    if (!_window) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    GameObject* camera = world.CreateObject("Main Camera");
    camera->transform().localPosition = {0, 9, 0};
    camera->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    size = _window->drawableSize();
  }

  // Blue behind everything, so a point that misses the floor is not taken for grey.
  Picture Draw(ShapeRenderer& renderer, const SceneCamera& view) {
    glViewport(0, 0, size.x, size.y);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.Collect(world, _motion, view);
    renderer.Draw(view);
    return ReadFramebuffer(size.x, size.y);
  }

  std::unique_ptr<Window> _window;  // first made, last gone: the world goes while the context lives
  MotionMap _motion;
  World world;
  glm::ivec2 size{};
};

int Brightness(const Picture& p, glm::vec2 at, bool* grey) {
  uint8_t px[4];
  p.At(static_cast<int>(at.x), static_cast<int>(at.y), px);
  *grey = std::abs(px[0] - px[1]) < 12 && std::abs(px[1] - px[2]) < 24;
  return px[0] + px[1] + px[2];
}

TEST_F(ShadowPassTest, APostShadesTheFloorAwayFromTheSunOnly) {
  AddBox(world, "Floor", {0, -0.05f, 0}, {12, 0.1f, 12}, {0.8f, 0.8f, 0.8f, 1});
  AddBox(world, "Post", {0, 1.5f, 0}, {1, 3, 1}, {0.9f, 0.1f, 0.1f, 1});

  ShapeRenderer renderer;
  ASSERT_TRUE(renderer.Init());
  const SceneCamera view = SceneCamera::FromWorld(world, size.x, size.y);
  const Picture picture = Draw(renderer, view);

  // Floor points two thirds of the way to where the post's top throws its shadow, and the same
  // distance towards the sun; both beyond what the post covers seen from above.
  const glm::vec3 sun = ShadowMap::LightDirection();
  const glm::vec3 reach = glm::vec3(sun.x, 0, sun.z) / sun.y * 2.0f;
  const auto shaded = view.ToScreen(-reach), sunny = view.ToScreen(reach);
  ASSERT_TRUE(shaded && sunny);
  bool shadedGrey = false, sunnyGrey = false;
  const int dark = Brightness(picture, *shaded, &shadedGrey), light = Brightness(picture, *sunny, &sunnyGrey);
  ASSERT_TRUE(shadedGrey && sunnyGrey) << "a point meant for the floor shows the post or nothing";
  EXPECT_LT(dark, light - 90) << "shaded " << dark << ", sunny " << light;
}

// A model just off screen is left out of the picture but still casts into it: a wall standing
// beyond the view's edge on the sun's side throws its shadow onto the floor in view, while a
// second one, as far beyond the other edge, shades nothing of it.
TEST_F(ShadowPassTest, AModelJustOffScreenStillCastsIntoTheView) {
  AddBox(world, "Floor", {0, -0.05f, 0}, {30, 0.1f, 30}, {0.8f, 0.8f, 0.8f, 1});
  ShapeRenderer renderer;
  ASSERT_TRUE(renderer.Init(fs::path(SUDS_SOURCE_DIR) / "content" / "models"));
  const SceneCamera view = SceneCamera::FromWorld(world, size.x, size.y);

  // The wall (2 m long, 2 m high) runs along x; the sun throws shadows towards +z.
  const glm::vec3 sun = ShadowMap::LightDirection();
  const float throwZ = -sun.z / sun.y * 2.0f;  // how far its top's shadow lands from it
  ASSERT_GT(throwZ, 0.5f);
  const auto firstUnseenZ = [&](float step) {  // the first wall position from the middle wholly out of view
    for (float z = 0;; z += step)
      if (!view.Sees({0, 1, z}, 1.5f)) return z;
  };
  const float before = firstUnseenZ(-0.05f), beyond = firstUnseenZ(0.05f);
  for (float z : {before, beyond}) {
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().localPosition = {0, 0, z};
    auto* shape = wall->AddComponent<Shape>();
    shape->kind = ShapeKind::Box;
    shape->size = {2, 2, 0.5f};
    shape->center = {0, 1, 0};
    shape->model = "Wall";
    shape->color = {0.9f, 0.1f, 0.1f, 1};
  }
  const Picture picture = Draw(renderer, view);

  // Just inside the view's edge on each side, where the wall's middle height throws its shadow
  // across (it falls a little to one side as well), and the middle of the view.
  const auto justInside = [&](float from, float step) {
    for (float z = from;; z += step)
      if (const auto p = view.ToScreen({-sun.x / sun.y * 1.0f, 0, z}); p && view.Sees({0, 0, z}, 0.0f))
        return glm::vec2(p->x, p->y + (step > 0 ? -1.5f : 1.5f));
  };
  const glm::vec2 inside = justInside(before, 0.01f), farInside = justInside(beyond, -0.01f);
  const glm::vec2 middle = *view.ToScreen({0, 0, 0});
  bool grey[3] = {};
  const int shaded = Brightness(picture, inside, &grey[0]), lit = Brightness(picture, middle, &grey[1]),
            far = Brightness(picture, farInside, &grey[2]);
  ASSERT_TRUE(grey[0] && grey[1] && grey[2]) << "a point meant for the floor shows a wall or nothing";
  EXPECT_LT(shaded, lit - 90) << "shaded " << shaded << ", lit " << lit;
  EXPECT_GT(far, lit - 30) << "beyond the far edge " << far << ", lit " << lit;
}

}  // namespace
}  // namespace suds
