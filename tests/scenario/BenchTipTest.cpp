// The bench tip panels of the shipped shop: the first opening of the ironing and of the sewing
// bench pops its panel and pauses the game until the player taps Close; a restart, which shows
// the bench already open, pops nothing. The other benches have no panel and never pause.
#include <string>

#include "ShopFixture.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

struct TipCase {
  int bench;
  const char* panel;  // under Shop/TipCanvas; empty: the bench has none
};

void PrintTo(const TipCase& c, std::ostream* os) { *os << c.bench; }

class BenchTip : public ShopFixture, public ::testing::WithParamInterface<TipCase> {
 protected:
  bool AnyTipOpen() {
    GameMgr& mgr = GameMgr::Instance();
    return (mgr.TipPanel_Iron && mgr.TipPanel_Iron->activeSelf()) || (mgr.TipPanel_Sew && mgr.TipPanel_Sew->activeSelf());
  }
};

TEST_P(BenchTip, TheFirstOpeningOfABenchPopsItsTipOnceAndCloseResumesTheGame) {
  const TipCase& tip = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartGame());
  MachineCell* bench = MachineMgr::Instance().GetMachine(tip.bench);
  ASSERT_NE(bench, nullptr);
  for (int before : bench->UnlockId) ASSERT_NO_FATAL_FAILURE(ActivateWithPrerequisites(before));
  Idle(1.0f);
  CloseTipPanels();  // the benches bought on the way popped theirs
  Idle(6.0f);
  MachineMgr::Instance().ActiveMachine(tip.bench);
  Idle(1.0f);
  if (std::string(tip.panel).empty()) {
    EXPECT_FALSE(AnyTipOpen());
    EXPECT_GT(world().time().timeScale, 0.0f) << "no panel, no pause";
    return;
  }
  GameObject* panel = Object(std::string("Shop/TipCanvas/") + tip.panel);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(world().time().timeScale, 0.0f) << "the game waits for the player";
  const double paused = world().time().time;
  Idle(1.0f);
  EXPECT_EQ(world().time().time, paused);

  ASSERT_TRUE(panel->Find("Close")->GetComponent<Button>()->Click());
  EXPECT_FALSE(AnyTipOpen());
  EXPECT_EQ(world().time().timeScale, 1.0f);
  Idle(6.0f);  // any camera show of the same opening ends
  EXPECT_TRUE(GameMgr::Instance().PlayerOperability);

  Restart();
  Idle(1.0f);
  EXPECT_FALSE(AnyTipOpen()) << "an open bench shown at start-up pops nothing";
  EXPECT_EQ(world().time().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Benches, BenchTip,
                         ::testing::Values(TipCase{107, "TipPanel_Iron"}, TipCase{305, "TipPanel_Sew"},
                                           TipCase{203, ""}, TipCase{206, ""}));

}  // namespace
}  // namespace suds
