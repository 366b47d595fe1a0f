// The areas of the shipped shop: each is sealed off until its expansion is bought on its pad; then
// its floor and walls appear, the wall in the way goes, the camera shows the new area once, the
// area's counter opens and the player finds a way to it on the rebuilt navigation mesh. Until then
// a closed area shows only its floor, dimmed, and none of its floor pads; its decoration comes
// with it and blocks no one.
#include <string>

#include "ShopFixture.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Shape.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"
#include "save/SaveSystem.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

struct AreaCase {
  const char* expansion;  // object under Shop/Machines
  int expansionId;
  int counterId;
  const char* counterArea;  // a carry area of the new counter, under Shop/Machines
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.expansion; }

class ShopAreas : public ShopFixture, public ::testing::WithParamInterface<AreaCase> {
 protected:
  bool Reachable(const glm::vec3& target) {
    glm::vec3 points[64];
    int count = 0;
    return Navigation::Of(world()).mesh().FindPath(PlayerPos(), target, points, 64, &count) == NavStatus::Ok;
  }
};

TEST_P(ShopAreas, AnAreaOpensByItsExpansionAndItsCounterCanBeReached) {
  const AreaCase& area = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartGame());
  MachineMgr& mgr = MachineMgr::Instance();
  auto* expansion = mgr.GetMachine(area.expansionId);
  ASSERT_NE(expansion, nullptr);
  for (int before : expansion->UnlockId) ASSERT_NO_FATAL_FAILURE(ActivateWithPrerequisites(before));
  Idle(1);
  CloseTipPanels();
  Idle(6);  // earlier areas' shows end

  const std::string root = std::string("Shop/Machines/") + area.expansion;
  EXPECT_EQ(mgr.GetLockState(area.expansionId), MachineLockState::Locked);
  EXPECT_FALSE(Object(root + "/Area")->activeSelf());
  EXPECT_TRUE(Object(root + "/Seal")->activeSelf());
  EXPECT_TRUE(Object(root + "/Seal/ClosedFloor")->activeInHierarchy()) << "a closed area shows its floor";
  GameObject* decor = Object(root + "/Area/Decor");
  EXPECT_FALSE(decor->activeInHierarchy());
  EXPECT_EQ(mgr.GetLockState(area.counterId), MachineLockState::Disabled);
  const glm::vec3 counterArea = PositionOf(std::string("Shop/Machines/") + area.counterArea);
  EXPECT_FALSE(Reachable(counterArea)) << "sealed off before it is bought";

  player()->GetMoney(expansion->Price);
  ASSERT_TRUE(WalkPath(PositionOf(root + "/BuyArea")));
  bool shown = false;
  Idle(3, [&] { shown |= !GameMgr::Instance().PlayerOperability; });
  EXPECT_EQ(mgr.GetLockState(area.expansionId), MachineLockState::Active);
  EXPECT_TRUE(shown) << "the camera shows the new area";
  EXPECT_TRUE(Object(root + "/Area")->activeSelf());
  EXPECT_FALSE(Object(root + "/Seal")->activeSelf());
  EXPECT_TRUE(decor->activeInHierarchy()) << "the decoration comes with the area";
  EXPECT_GE(decor->children().size(), 3u);
  EXPECT_EQ(decor->GetComponentInChildren<Collider>(), nullptr) << "decoration blocks no walkway";
  EXPECT_EQ(mgr.GetLockState(area.counterId), MachineLockState::Active) << "the free counter opens with the area";

  Idle(5);
  EXPECT_TRUE(GameMgr::Instance().PlayerOperability) << "the show hands control back";
  EXPECT_TRUE(WalkPath(counterArea, 0.3f)) << "the player walks into the new area";
}

// A floor pad (a labelled quad, which the window marks with its icon) of a new game lies on an
// open floor: a closed area's counter keeps its money pad hidden with its model.
TEST_F(ShopFixture, EveryFloorPadOfANewGameLiesOnTheOpenFloor) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Idle(1);
  const auto onFloor = [this](glm::vec3 p) {
    bool on = false;
    world().ForEachOfClass<NavFloor>([&](const NavFloor& f) {
      const glm::vec3 c = f.gameObject()->transform().position();
      on |= std::abs(p.x - c.x) <= f.size.x / 2 && std::abs(p.z - c.z) <= f.size.z / 2;
    });
    return on;
  };
  std::vector<Shape*> shapes;
  world().FindObjectsOfType(shapes);
  int pads = 0;
  for (const Shape* s : shapes) {
    if (s->kind != ShapeKind::Quad || s->label.empty()) continue;
    ++pads;
    const glm::vec3 at = s->gameObject()->transform().TransformPoint(s->center);
    EXPECT_TRUE(onFloor(at)) << s->gameObject()->name() << " \"" << s->label << "\" at " << at.x << ", " << at.z;
  }
  EXPECT_GE(pads, 3);
}

INSTANTIATE_TEST_SUITE_P(
    EveryArea, ShopAreas,
    ::testing::Values(AreaCase{"Expansion2", 200, 201, "ReceptionB/CarryArea_Shoes"},
                      AreaCase{"Expansion3", 300, 304, "ReceptionC/CarryArea_Sew"},
                      AreaCase{"Expansion4", 400, 401, "MinivanCounter/CarryArea_Sheets"}),
    [](const ::testing::TestParamInfo<AreaCase>& param) { return std::string(param.param.expansion); });

}  // namespace
}  // namespace suds
