// LookAtCamera: a label turns the way the main camera looks, whatever its parent's turn and the
// camera's place, follows the camera in the same frame it moves, and stays put without a camera.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "presentation/CameraFollow.h"
#include "presentation/LookAtCamera.h"

namespace suds {
namespace {

::testing::AssertionResult Near(const glm::vec3& got, const glm::vec3& want) {
  // The tolerance applies to x, y and z separately, so each may differ by up to 1e-4; a failure
  // prints both vectors.
  if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(1e-4f)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

// Each test gets a label held by a sign turned 90 degrees about y. Under that turn a local
// rotation and a world rotation differ, so a label that copied the camera's turn into its local
// rotation would fail.
class LookAtCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    GameObject* sign = world.CreateObject("Sign");
    sign->transform().SetEulerAngles({0, 90, 0});
    label = world.CreateObject("Label", sign);
    label->transform().localPosition = {1, 2, 3};
    label->AddComponent<LookAtCamera>();
  }
  void TearDown() override { world.Shutdown(); }
  // The camera is made by the tests that want one, not in SetUp, so that the last test can run
  // without any.
  GameObject* MakeCamera() {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().localPosition = {0, 12, -9};
    cam->transform().SetEulerAngles({50, 20, 0});
    return cam;
  }

  World world;
  GameObject* label = nullptr;
};

TEST_F(LookAtCameraTest, TheLabelFacesTheWayTheCameraLooksUnderATurnedParent) {
  GameObject* cam = MakeCamera();
  world.Tick(1.0f / 60);
  EXPECT_TRUE(Near(label->transform().forward(), cam->transform().forward()));
  // Equal forward vectors still leave the roll about that axis open; comparing the up vectors as
  // well pins the whole rotation.
  EXPECT_TRUE(Near(label->transform().rotation() * glm::vec3(0, 1, 0), cam->transform().rotation() * glm::vec3(0, 1, 0)));
  EXPECT_TRUE(Near(label->transform().position(), label->parent()->transform().position() +
                                                      label->parent()->transform().rotation() * glm::vec3(1, 2, 3)))
      << "only the turn changes";
}

TEST_F(LookAtCameraTest, ACameraThatMovesInLateUpdateIsFollowedInTheSameFrame) {
  GameObject* cam = MakeCamera();
  GameObject* target = world.CreateObject("Player");
  auto* follow = cam->AddComponent<CameraFollow>();
  follow->target = target;
  follow->rotationDamping = 1000;  // turns fully toward the target's heading in one frame
  // This tick handles the target's starting heading. The 120 degree turn comes after it, so the
  // next tick has to move both the camera and the label; a label turned before the camera would
  // still hold the old direction and fail.
  world.Tick(1.0f / 60);
  target->transform().SetEulerAngles({0, 120, 0});
  world.Tick(1.0f / 60);
  EXPECT_TRUE(Near(label->transform().forward(), cam->transform().forward()));
}

TEST_F(LookAtCameraTest, WithoutACameraTheLabelKeepsItsTurn) {
  // This is the world rotation, which includes the sign's 90 degrees. The expected forward
  // therefore points along x, and a label reset to no rotation, facing along z, would be caught.
  const glm::quat before = label->transform().rotation();
  world.Tick(1.0f / 60);
  EXPECT_TRUE(Near(label->transform().forward(), before * glm::vec3(0, 0, 1)));
}

}  // namespace
}  // namespace suds
