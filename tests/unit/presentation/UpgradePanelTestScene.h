/*
 * Builds a small upgrade shop in a fresh world and lets tests drive it through its buttons, the
 * saved money and frame ticks. A test calls Start first, since the scene pointers are null until
 * then; it publishes the tables, creates and links the objects, and runs two frames. After that
 * the test shows the panel or clicks a button, advances with Frames where a change needs an
 * update, and reads the result through Shown, Item and PayButton. The data folder and the tables
 * are set on the shared GameSettings instance, so each test sets them anew before the game manager
 * is created.
 */
#pragma once
// A small shop for upgrade-panel tests: a player, the panel built as the level builds it (two
// lists, tab buttons, markers, a close button), a game manager that starts everything with the
// upgrade rows a test gives, and optionally upgrade desks. Items come from the shipped item prefab.
#include <gtest/gtest.h>

#include "common/SceneKit.h"
#include "common/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "carry/PlayerController.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"
#include "core/GameSettings.h"
#include "save/SaveSystem.h"
#include "machines/UpgradeMachine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/UIControls.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "presentation/UpgradePanel.h"
#include "presentation/BuyItem.h"

namespace suds::test {

// Makes one table row. `needs` lists the upgrade ids that must be bought before the row is shown,
// and a nullopt icon means the row names no picture. The description becomes the item's name
// label, so row 4 reads "Row 4".
inline UpgradeDataCell Row(int id, BuyType type, int price, int group, std::vector<int32_t> needs = {},
                           std::optional<std::string> icon = "UI/UpgradeIcon/PlayerCarry") {
  UpgradeDataCell r;
  r.Id = id;
  r.Type = type;
  r.Price = price;
  r.GroupId = group;
  r.UnlockUpgradeId = std::move(needs);
  r.IconPath = std::move(icon);
  r.Describe = "Row " + std::to_string(id);
  r.WorkerType = WorkerType::Player;
  return r;
}

class UpgradePanelScene : public ::testing::Test {
 protected:
  UpgradePanelScene() {
    world.MakeCurrent();
    folder = FreshTempDir("suds-panel");
    GameSettings::Instance().DataFolder = folder;
    // Components are registered with this world's own registry, so this is repeated for each
    // test's new world.
    RegisterGameComponents(Resources::Of(world).registry());
  }
  ~UpgradePanelScene() override {
    // The world is shut down before the folder goes, so nothing in it is still running when its
    // data folder is deleted.
    world.Shutdown();
    std::filesystem::remove_all(folder);
  }

  // Builds the shop and runs start-up. `deskAreas`: area of each upgrade desk to place (ids 900+).
  void Start(std::vector<UpgradeDataCell> rows, std::vector<int> deskAreas = {}) {
    auto tables = std::make_shared<GameTables>();
    tables->Upgrades.dataArray = std::move(rows);
    for (size_t i = 0; i < deskAreas.size(); ++i) {
      MachineDataCell m;
      // Ids count up from 900 in the order of the areas: {2, 0} gives desk 900 for area 2 and desk
      // 901 for area 0. `desks` keeps the same order.
      m.Id = 900 + static_cast<int>(i);
      m.Type = MachineType::UpgradeDesk;
      m.GroupId = deskAreas[i];
      tables->Machines.dataArray.push_back(m);
    }
    // The tables are in place before any object is created. The pointer is shared, so the desk
    // loop below can go on reading the same rows.
    GameSettings::Instance().Tables = tables;
    {
      // Components are added first and their fields set afterwards; the scope stays open until the
      // desks, the panel and the manager are all linked, and closes before the first tick.
      World::BuildScope scope(world);
      player = MakeCarrier<PlayerController>(world, "Player", "Player", {0, 0, 0}, kBoxBody);
      BuildPanel();
      GameObject* machines = world.CreateObject("Machines");
      for (const MachineDataCell& m : tables->Machines.dataArray) {
        auto* desk = world.CreateObject("Desk" + std::to_string(m.Id), machines)->AddComponent<UpgradeMachine>();
        // The desk is given only its id; its type and area stay in the machine row with the same
        // id.
        desk->Id = m.Id;
        desks.push_back(desk);
      }
      mgr = world.CreateObject("GameMgr")->AddComponent<GameMgr>();
      mgr->Player = player;
      mgr->UpgradePanel = panel;
      mgr->_MachineRoot = machines;
    }
    Frames(2);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60);
  }

  // Ids of the live items a list shows now, top to bottom.
  static std::vector<int> Shown(ScrollRect* list) {
    std::vector<int> ids;
    for (GameObject* entry : list->Entries()) {
      BuyItem* item = entry->GetComponent<BuyItem>();
      // An entry counts only if it is switched on itself and holds an initialised item. That
      // leaves out the filler, which is never initialised; the null check must come before
      // `inited` is read.
      if (entry->activeSelf() && item && item->inited) ids.push_back(item->data().Id);
    }
    return ids;
  }
  BuyItem* Item(int id) { return panel->Items().at(id).Get(); }
  Button* PayButton(int id) { return Item(id)->gameObject()->Find("Pay")->GetComponent<Button>(); }

  // Declared before the world and so destroyed after it, which keeps the capture in place while
  // the world is torn down.
  LogCapture quiet;
  World world;
  std::filesystem::path folder;
  PlayerController* player = nullptr;
  GameMgr* mgr = nullptr;
  UpgradePanel* panel = nullptr;
  ScrollRect* unlockList = nullptr;
  ScrollRect* upgradeList = nullptr;
  Button* unlockTab = nullptr;
  Button* upgradeTab = nullptr;
  Button* closeButton = nullptr;
  GameObject* unlockTip = nullptr;
  GameObject* upgradeTip = nullptr;
  std::vector<UpgradeMachine*> desks;

 private:
  ScrollRect* List(GameObject* parent, const char* name) {
    GameObject* o = world.CreateObject(name, parent);
    ScrollRect* list = o->AddComponent<ScrollRect>();
    list->content = world.CreateObject("Content", o);
    return list;
  }
  Button* PanelButton(GameObject* parent, const char* name, const char* method) {
    Button* b = world.CreateObject(name, parent)->AddComponent<Button>();
    // A click is stored as a target object and a method name, as in level data. The parent must
    // therefore be the object that holds the panel, and the name must match one of the panel's
    // methods exactly.
    b->onClick.push_back({parent, method});
    return b;
  }
  void BuildPanel() {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* root = world.CreateObject("Upgrades", canvas);
    panel = root->AddComponent<UpgradePanel>();
    unlockList = List(root, "UnLockList");
    upgradeList = List(root, "UpgradeList");
    unlockTab = PanelButton(root, "UnlockTab", "OnUnlockToggleBtnClick");
    upgradeTab = PanelButton(root, "UpgradeTab", "OnUpgradeToggleBtnClick");
    closeButton = PanelButton(root, "Close", "OnCloseBtnClick");
    unlockTip = world.CreateObject("UnLockPanelTip", root);
    upgradeTip = world.CreateObject("UpgradePanelTip", root);
    panel->UnLockCellRect = unlockList;
    panel->UpgradeCellRect = upgradeList;
    panel->UnlockToggle = unlockTab;
    panel->UpgradeToggle = upgradeTab;
    panel->UnLockPanelTip = unlockTip;
    panel->UpgradePanelTip = upgradeTip;
    // The path of the filler prefab that closes each list, seen as -1 in the test of the initial
    // order.
    panel->HideBuyItems = {"Prefab/UpgradePanel/BuyItemHide"};
  }
};

}  // namespace suds::test
