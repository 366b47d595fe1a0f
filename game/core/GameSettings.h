#pragma once
// GameSettings: what the app decides before the shop starts, one per World: where the player's
// files live, where the content is, the random seed. GameMgr reads it at start-up.
//
// Read first: set these before the level is built (the app from its command line, tests in their
// fixture). An empty DataFolder means "resolve it the usual way" (platform/DataDir.h); an empty
// ContentFolder means the content shipped beside the sources.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "data/TableBuild.h"

namespace suds {

struct GameSettings {
  std::filesystem::path DataFolder;     // the persistent data folder (save file lives here)
  std::filesystem::path ContentFolder;  // holds tables/, prefabs/, levels/, audio/
  uint64_t Seed = 1;                    // seeds the world's random source at start-up
  bool SavesOffTheFrame = false;        // saves are written by a writer thread (the app; tests write at once)
  bool Unseen = false;                  // nothing draws the shop (the headless app): looks that only
                                        // move what is drawn are skipped
  // Tables to use instead of reading ContentFolder/tables (tests, tools). Null: read the files.
  std::shared_ptr<const GameTables> Tables;

  // The current world's settings.
  static GameSettings& Instance();

  // DataFolder, or the resolved default when it is empty.
  std::filesystem::path ResolvedDataFolder() const;
  // ContentFolder, or the source tree's content/ when it is empty.
  std::filesystem::path ResolvedContentFolder() const;
};

}  // namespace suds
