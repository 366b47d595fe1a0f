#pragma once
// SaveSystem: the world's save record and its file. Read core/GameSaveData.h first (the record),
// then core/GameSaveDataStore.h (loading, writing, backups, damaged files).
//
//   SaveData().Money += 5;        // every Part changes the record in memory
//   WriteGameSaveData();          // only at the save points, always the whole record
//
// The store is made on first use with GameSettings' data folder and GameMgr::Config()'s
// DefaultCredit, which is why start-up loads the tuning record before the save. Until the first
// load the record is a fresh one. Failed writes are logged by the store; the game goes on.
#include <memory>
#include <string>

#include "save/GameSaveData.h"
#include "save/GameSaveDataStore.h"

namespace suds {

class SaveSystem {
 public:
  static SaveSystem& Instance();

  GameSaveData& Data();
  // Reads the file (or starts a new game, or falls back to the backup). Safe to call again: a
  // second read yields the same record.
  SaveLoadOutcome Load();
  // Saves the whole record: encoded now, written by the store's writer thread when the game
  // runs with saves off the frame (GameSettings::SavesOffTheFrame), else written now. False when
  // it cannot be written (logged); a failure on disk is logged and told by Flush().
  bool Write();
  // Waits until every record saved is on disk. False if a write since the last flush failed.
  // Closing the game, pausing it and losing the window's focus flush.
  bool Flush();

  bool loaded() const { return _loaded; }
  SaveLoadOutcome lastOutcome() const { return _lastOutcome; }
  // What the first load of this run found: the one to tell the player about (a later read of the
  // same start-up finds the file that first load wrote or kept).
  SaveLoadOutcome startOutcome() const { return _startOutcome; }
  // Why the last load fell back to the backup or a new game; empty when it did not.
  std::string DamageReport() const;
  GameSaveDataStore& Store();

 private:
  std::unique_ptr<GameSaveDataStore> _store;
  bool _loaded = false;
  SaveLoadOutcome _lastOutcome = SaveLoadOutcome::NewGame;
  SaveLoadOutcome _startOutcome = SaveLoadOutcome::NewGame;
};

// The current world's record (GameSaveData.saveData of the rules).
GameSaveData& SaveData();
SaveLoadOutcome LoadGameSaveData();
bool WriteGameSaveData();
// Flushes the current world's saves, if it has a save system (see SaveSystem::Flush).
bool FlushGameSaveData();

}  // namespace suds
