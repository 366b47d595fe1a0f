// The shipped shop's upgrade panel: built at start-up from the shipped rows, hidden, wired to the
// game manager, and its buttons reach the panel through their data-wired calls.
#include <gtest/gtest.h>

#include "common/TempDir.h"

#include <filesystem>

#include "analytics/SdkInit.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"
#include "platform/Log.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "presentation/UpgradePanel.h"
#include "presentation/BuyItem.h"

namespace suds::test {
namespace {

TEST(UpgradePanelInTheShop, StartsHiddenWithAnItemPerRowAndItsButtonsWork) {
  // The capture is declared outside the inner block, so it outlives the game and covers its
  // shutdown too.
  LogCapture quiet;
  const std::filesystem::path dir = FreshTempDir("suds-panel-shop");
  {
    // The game lives only inside this block, so it is shut down and destroyed before its data
    // folder is deleted below.
    GameOptions options;
    options.dataDir = dir;
    Game game(options);
    ASSERT_TRUE(game.Start()) << game.report().Text();
    game.RunSeconds(0.1f);
    GameMgr* mgr = GameMgr::Current();
    ASSERT_NE(mgr, nullptr);
    UpgradePanel* panel = mgr->UpgradePanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(mgr->PlayerOperability);
    // The items are reached by row id, so a row left without an item makes the count fall short of
    // the table.
    EXPECT_EQ(panel->Items().size(), mgr->Tables().Upgrades.dataArray.size());
    for (const auto& [id, item] : panel->Items()) {
      ASSERT_TRUE(item.Get());
      EXPECT_FALSE(item->activeIcon().empty()) << "row " << id << " has a picture in the shipped content";
    }

    panel->Show(1);
    EXPECT_FALSE(mgr->PlayerOperability);
    GameObject* root = panel->gameObject();
    // The buttons are found by name and clicked, and no panel method is called directly; a wrong
    // target or method name in the shipped data would show up in the checks after each click.
    ASSERT_TRUE(root->Find("UpgradeTab")->GetComponent<Button>()->Click());
    EXPECT_EQ(panel->panelType(), BuyType::Upgrade);
    ASSERT_TRUE(root->Find("Close")->GetComponent<Button>()->Click());
    EXPECT_TRUE(mgr->PlayerOperability);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(SdkInit::Analytics().initialized()) << "the placed starter ran on the first frame";
    game.Shutdown();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace suds::test
