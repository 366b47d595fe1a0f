/*
 * Keeps one save record per world, held by a store that is made on first use. Reading the record,
 * loading it and queueing a write go through Store(), so each of them may create the store;
 * Flush() and DamageReport() test the pointer and leave it unmade. The free functions at the end
 * forward to the current world's instance.
 */
#include "save/SaveSystem.h"

#include "save/SaveValueCheck.h"

#include "shop/GameMgr.h"
#include "core/GameSettings.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

SaveSystem& SaveSystem::Instance() { return World::Current().Singleton<SaveSystem>(); }

GameSaveDataStore& SaveSystem::Store() {
  if (!_store) {
    const GameSettings& settings = GameSettings::Instance();
    _store = std::make_unique<GameSaveDataStore>(settings.ResolvedDataFolder(), GameMgr::Config().DefaultCredit,
                                                 DiskFiles(), settings.SavesOffTheFrame);
    _store->SetClock(World::Current().clock());
  }
  return *_store;
}

GameSaveData& SaveSystem::Data() { return Store().saveData; }

SaveLoadOutcome SaveSystem::Load() {
  // The first load makes the store afresh, so it takes the DefaultCredit of the tables loaded by now.
  const bool first = !_loaded;
  // Destroys a store that earlier calls to Data() may have made, so references to the record taken
  // before the first load must not be kept.
  if (first) _store.reset();
  _lastOutcome = Store().LoadGameSaveData();
  // Said once per start: a second load of the same start-up reads the same file again.
  if (std::string mended = ClampImpossibleValues(Store().saveData, World::Current().clock().NowUtcSeconds());
      !mended.empty() && first) {
    // Mending sits in the condition's initialiser and so runs on every load; only this message is
    // held to the first.
    Log::Warn("save: impossible values in the save were mended: %s", mended.c_str());
  }
  if (first) _startOutcome = _lastOutcome;
  _loaded = true;
  if (_lastOutcome == SaveLoadOutcome::RestoredFromBackup || _lastOutcome == SaveLoadOutcome::NewGameAfterDamage) {
    Log::Warn("save: the save file was damaged; %s", _lastOutcome == SaveLoadOutcome::RestoredFromBackup
                                                         ? "the last backup was loaded"
                                                         : "a new game was started");
  }
  return _lastOutcome;
}

bool SaveSystem::Write() { return Store().QueueGameSaveData(); }

// With no store nothing has been queued, so there is nothing to wait for and the answer is true.
bool SaveSystem::Flush() { return _store ? _store->FlushGameSaveData() : true; }

std::string SaveSystem::DamageReport() const { return _store ? _store->DamageReport() : std::string(); }

GameSaveData& SaveData() { return SaveSystem::Instance().Data(); }
SaveLoadOutcome LoadGameSaveData() { return SaveSystem::Instance().Load(); }
bool WriteGameSaveData() { return SaveSystem::Instance().Write(); }
bool FlushGameSaveData() {
  World* world = World::CurrentOrNull();
  return world ? world->Singleton<SaveSystem>().Flush() : true;
}

}  // namespace suds
