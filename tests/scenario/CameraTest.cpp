// The camera on the shipped level: it trails the player at its placed offset while the player is
// steered, and a show of a place freezes the steering until the camera is back on the player.
#include "ShopFixture.h"
#include "shop/GameMgr.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "presentation/CameraFollow.h"

namespace suds {
namespace {

constexpr const char* kCamera = "Shop/Main Camera";

class ShopCamera : public ShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Idle(3.0f);  // the placed camera settles onto the player
  }
  glm::vec3 CameraPos() { return Object(kCamera)->transform().position(); }
  glm::vec3 Offset() { return CameraPos() - PlayerPos(); }
};

TEST_F(ShopCamera, TheWindowsCameraFollowsThePlayerAtItsPlacedOffset) {
  GameObject* cam = Object(kCamera);
  EXPECT_EQ(cam->tag(), "MainCamera");
  const CameraFollow* follow = cam->GetComponent<CameraFollow>();
  ASSERT_NE(follow, nullptr);
  ASSERT_EQ(follow->target.Get(), player()->gameObject());
  EXPECT_EQ(GameMgr::Instance()._cameraFollow.Get(), follow);

  const glm::vec3 settled = Offset();
  EXPECT_NEAR(settled.x, 0.0f, 1e-3f);
  EXPECT_NEAR(settled.y, follow->height, 1e-2f);
  EXPECT_NEAR(settled.z, -follow->distance, 1e-3f);

  const glm::vec3 startCam = CameraPos(), startPlayer = PlayerPos();
  Drag({1, 0}, 60);
  ASSERT_GT(PlayerPos().x - startPlayer.x, 1.0f) << "the drag did not steer the player";
  EXPECT_NEAR(CameraPos().x - startCam.x, PlayerPos().x - startPlayer.x, 1e-3f);
  const glm::vec3 after = Offset();
  EXPECT_NEAR(after.x, settled.x, 1e-3f);
  EXPECT_NEAR(after.y, settled.y, 1e-2f);
  EXPECT_NEAR(after.z, settled.z, 1e-3f);
  EXPECT_NEAR(glm::dot(cam->transform().forward(), glm::normalize(-after)), 1.0f, 1e-4f) << "it looks at the player";
}

TEST_F(ShopCamera, DuringAShowADragDoesNotMoveThePlayerAndAfterTheReturnItDoes) {
  const glm::vec3 washer = PositionOf("Shop/Machines/Washer3");
  GameMgr::Instance().MoveCameraToMachine(washer);
  const glm::vec3 before = PlayerPos();
  Drag({1, 0}, 60);
  EXPECT_NEAR(glm::distance(PlayerPos(), before), 0.0f, 1e-4f);
  EXPECT_GT(glm::distance(CameraPos(), before), 3.0f) << "the camera went to the washer";

  Idle(3.5f);  // the hold and the return flight: about 4 s in all
  ASSERT_TRUE(GameMgr::Instance().PlayerOperability);
  EXPECT_NEAR(Offset().x, 0.0f, 1e-3f);
  Drag({1, 0}, 60);
  EXPECT_GT(PlayerPos().x - before.x, 1.0f);
  EXPECT_NEAR(Offset().x, 0.0f, 1e-3f) << "and the camera follows again";
}

}  // namespace
}  // namespace suds
