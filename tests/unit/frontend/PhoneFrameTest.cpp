// An upright phone screen frames the shop: rendered offscreen at 720x1280 as a new game starts,
// every station of the first area (bought or still a buy pad) lies inside the picture, and no row
// of the picture is the empty backdrop beyond the shop. The framing is the lens's, so the same
// check holds wherever the level puts the stations.
#include <gtest/gtest.h>


#include <filesystem>
#include <vector>

#include "frontend/FrontendMain.h"
#include "frontend/SceneCamera.h"
#include "machines/MachineCell.h"
#include "platform/World.h"
#include "common/ShippedGame.h"
#include "shop/Game.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

class PhoneFrameTest : public test::ShippedGameTest<> {};

// The backdrop's colour, as the frame is cleared to it.
bool IsBackdrop(const uint8_t px[4]) {
  return std::abs(px[0] - 41) <= 3 && std::abs(px[1] - 51) <= 3 && std::abs(px[2] - 61) <= 3;
}

TEST_F(PhoneFrameTest, UprightFrameShowsEveryFirstAreaStationAndNoBackdropRows) {
  const Picture pic = RenderScreenshot(*_game, {.file = {}, .seconds = 1.0f, .width = 720, .height = 1280});
  if (pic.width == 0) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
  World& world = _game->world();
  const SceneCamera camera = SceneCamera::FromWorld(world, pic.width, pic.height);

  std::vector<MachineCell*> machines;
  world.FindObjectsOfType(machines, true);
  int checked = 0;
  for (const MachineCell* m : machines) {
    if (m->GroupId != 1) continue;
    ++checked;
    const auto at = camera.ToScreen(m->transform().position());
    ASSERT_TRUE(at.has_value()) << m->gameObject()->name();
    EXPECT_TRUE(at->x >= 0 && at->x < pic.width && at->y >= 0 && at->y < pic.height)
        << m->gameObject()->name() << " at " << at->x << "," << at->y;
  }
  EXPECT_GE(checked, 4);

  for (int y = 0; y < pic.height; ++y) {
    int backdrop = 0;
    for (int x = 0; x < pic.width; ++x) {
      uint8_t px[4];
      pic.At(x, y, px);
      backdrop += IsBackdrop(px);
    }
    EXPECT_LT(backdrop, pic.width * 9 / 10) << "row " << y << " is the backdrop";
    if (backdrop >= pic.width * 9 / 10) break;  // one row says it; the rest would repeat it
  }
}

}  // namespace
}  // namespace suds
