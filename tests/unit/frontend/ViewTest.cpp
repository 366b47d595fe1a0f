// The window's view of the world and its pointer, without a GL context: the camera keeps screen
// right as world +x (what the drag steering assumes), and mouse and touch events become the
// game's pointer in pixels with y up.
#include <gtest/gtest.h>

#include <SDL.h>

#include "frontend/PointerFeed.h"
#include "frontend/SceneCamera.h"
#include "frontend/WidgetLook.h"
#include "platform/World.h"

namespace suds {
namespace {

TEST(SceneCameraTest, WorldRightIsScreenRightAndUpIsUp) {
  World world;
  GameObject* cam = world.CreateObject("Main Camera");
  cam->transform().localPosition = {0, 10, -10};
  cam->transform().SetEulerAngles({45, 0, 0});
  const SceneCamera c = SceneCamera::FromWorld(world, 800, 600);
  const auto centre = c.ToScreen({0, 0, 0});
  const auto right = c.ToScreen({2, 0, 0});
  const auto far = c.ToScreen({0, 0, 2});
  ASSERT_TRUE(centre && right && far);
  EXPECT_NEAR(centre->x, 400, 1);
  EXPECT_GT(right->x, centre->x + 10);
  EXPECT_LT(far->y, centre->y);  // further along +z is higher on the screen (y down here)
  EXPECT_FALSE(c.ToScreen({0, 10, -20}).has_value());  // behind the camera
}

TEST(SceneCameraTest, WithoutCameraTrailsThePlayer) {
  World world;
  GameObject* player = world.CreateObject("Player");
  player->SetTag("Player");
  player->transform().localPosition = {5, 0, 3};
  const SceneCamera c = SceneCamera::FromWorld(world, 640, 480);
  const auto at = c.ToScreen({5, 0, 3});
  ASSERT_TRUE(at.has_value());
  EXPECT_NEAR(at->x, 320, 1);
  EXPECT_NEAR(at->y, 240, 1);
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class PointerFeedTest : public ::testing::Test {
 protected:
  void Send(const SDL_Event& e, bool ui = false) { feed.OnEvent(e, {400, 300}, drawable, ui); }
  void Frame() {
    feed.Feed(input, drawable);
    input.EndFrame();
  }
  PointerFeed feed;
  Input input;
  glm::ivec2 drawable{800, 600};  // a HiDPI window: two pixels per window point
};

TEST_F(PointerFeedTest, MouseDragBecomesPixelsWithYUp) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  feed.Feed(input, drawable);
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_EQ(input.mousePosition(), glm::vec2(200, 500));
  EXPECT_EQ(input.screenWidth(), 800);
  input.EndFrame();
  Send(Mouse(SDL_MOUSEMOTION, 150, 25));
  Frame();
  EXPECT_TRUE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), glm::vec2(300, 550));
  Send(Mouse(SDL_MOUSEBUTTONUP, 150, 25));
  Frame();
  EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(PointerFeedTest, FirstFingerSteersOthersAndTouchCopiesAreIgnored) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                  // a second finger
  Frame();
  EXPECT_TRUE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), glm::vec2(200, 450));
  Send(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f));
  Frame();
  EXPECT_TRUE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), glm::vec2(200, 450));
  Send(Finger(SDL_FINGERUP, 7, 0.25f, 0.25f));
  Frame();
  EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(PointerFeedTest, PressOnTheHudDoesNotSteer) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), /*ui=*/true);
  Frame();
  EXPECT_FALSE(input.GetMouseButton());
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 50));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  Frame();
  EXPECT_TRUE(input.GetMouseButton());
}

TEST_F(PointerFeedTest, LosingFocusLiftsTheDrag) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(e);
  Frame();
  EXPECT_FALSE(input.GetMouseButton());
}

TEST(WidgetLookTest, SpriteCaptions) {
  const std::pair<const char*, const char*> cases[] = {
      {"UI/DemandIcon/CleanShoes", "Clean Shoes"}, {"UI/DemandIcon/IroningClothes", "Ironing Clothes"},
      {"Icon_Porter", "Icon Porter"},              {"UI/BuyProgress", "Buy Progress"},
      {"", ""},                                    {"UI/VIP", "VIP"}};
  for (const auto& [path, caption] : cases) EXPECT_EQ(SpriteCaption(path), caption) << path;
}

}  // namespace
}  // namespace suds

namespace suds {
namespace {

// A finger trembling inside the dead zone does not move the reported pointer, so the player stands
// still; once it leaves the zone the pointer follows it exactly.
TEST(PointerDeadZoneTest, SmallMovesStayAtThePressPointLargerOnesFollow) {
  PointerFeed feed;
  Input input;
  const glm::ivec2 window{400, 300}, drawable{800, 600};
  feed.OnEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), window, drawable, false);
  feed.Feed(input, drawable);
  const glm::vec2 pressed = input.mousePosition();
  struct Case {
    int dx, dy;
    bool moves;
  };
  for (const Case c : {Case{2, 0, false}, Case{0, -3, false}, Case{2, 2, false}, Case{12, 0, true}, Case{0, 9, true},
                       Case{-10, -10, true}}) {
    feed.OnEvent(Mouse(SDL_MOUSEMOTION, 100 + c.dx, 50 + c.dy), window, drawable, false);
    feed.Feed(input, drawable);
    if (c.moves) EXPECT_EQ(input.mousePosition(), glm::vec2(200 + 2 * c.dx, 500 - 2 * c.dy)) << c.dx << "," << c.dy;
    else EXPECT_EQ(input.mousePosition(), pressed) << c.dx << "," << c.dy;
  }
}

}  // namespace
}  // namespace suds
