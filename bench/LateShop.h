#pragma once
// LateShop: the shipped shop in a late state, for the frame benchmarks and the allocation test:
// every machine and upgrade the tables offer bought, the VIP counter open, a million credits.
// Built from a save, as a returning player's game is.
//
//   WriteLateSave(dir);  Game game(LateShopOptions(dir));  game.Start();
#include <filesystem>

#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"

namespace suds::bench {

// The game's options on `dataDir`, saves written by the writer thread as the app writes them.
inline GameOptions LateShopOptions(const std::filesystem::path& dataDir) {
  GameOptions options;
  options.dataDir = dataDir;
  options.savesOffTheFrame = true;
  return options;
}

// Writes the late-game save into `dataDir`. False if the shop did not start.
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
