#pragma once
// LateShop: the shipped shop in a late state, for the benchmarks that play it (shop_tick_bench,
// frame_bench) and the steady-play allocation test (tests/alloc): a save with every machine and
// upgrade of the tables bought, a million credits and the VIP counter open, written as a closing
// game writes it, so the shop starts from it as a returning player's does.
#include <filesystem>

#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"

namespace suds::bench {

// Saves go to the writer thread, as the app runs them.
inline GameOptions LateShopOptions(const std::filesystem::path& dataDir) {
  GameOptions options;
  options.dataDir = dataDir;
  options.savesOffTheFrame = true;
  return options;
}

// Writes the late-game save into `dataDir`. False when the shop does not start.
inline bool WriteLateSave(const std::filesystem::path& dataDir) {
  Game game(LateShopOptions(dataDir));
  if (!game.Start()) return false;
  GameMgr* mgr = GameMgr::Current();
  if (!mgr) return false;
  GameSaveData& save = SaveData();
  for (const MachineDataCell& m : mgr->Tables().Machines.dataArray)
    if (!save.ActiveMachineIds.Contains(m.Id)) save.ActiveMachineIds.Add(m.Id);
  for (const UpgradeDataCell& u : mgr->Tables().Upgrades.dataArray)
    if (!save.ActiveUpgradeIds.Contains(u.Id)) save.ActiveUpgradeIds.Add(u.Id);
  save.Money = 1000000;
  save.VIPAppear = true;
  game.Shutdown();  // the closing game writes the record
  return true;
}

}  // namespace suds::bench
