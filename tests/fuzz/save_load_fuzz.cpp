// Fuzz target: the whole way of a save file into a running game: read and decode, check and
// mend, apply to the shipped shop, run a quarter of a second, close. The game must start (a
// damaged file falls back to a new game), never crash, hold no impossible value, and leave a
// file the next start loads. The content is copied and checked once per process; each input
// starts on those tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzScratch.h"
#include "Version.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveSystem.h"
#include "shop/Game.h"

namespace fs = std::filesystem;

namespace {

// A copy of the shipped content taken at the first input: a run lasts hours, and the source
// tree's content may change under it (a level naming a component this build does not know would
// then refuse every start).
fs::path Content() {
  static const fs::path dir = [] {
    fs::path d = suds::fuzz::Scratch("load") / "content";
    fs::copy(suds::DefaultContentDir(), d, fs::copy_options::recursive);
    return d;
  }();
  return dir;
}

// The content's tables, from one full start (which also proves the content sound).
std::shared_ptr<const suds::GameTables> CheckedTables() {
  static const std::shared_ptr<const suds::GameTables> tables = [] {
    suds::GameOptions options;
    options.contentDir = Content();
    options.dataDir = suds::fuzz::Scratch("load") / "check";
    suds::Game game(options);
    if (!game.Start()) std::abort();
    return game.tables();
  }();
  return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  suds::fuzz::Quiet();
  const fs::path dir = suds::fuzz::Scratch("load") / "data";
  const std::shared_ptr<const suds::GameTables> tables = CheckedTables();
  fs::remove_all(dir);
  fs::create_directories(dir);
  suds::fuzz::WriteBytes(dir / suds::GameSaveDataStore::kFileName, data, size);
  {
    suds::GameOptions options;
    options.dataDir = dir;
    options.contentDir = Content();
    options.checkedTables = tables;
    suds::Game game(options);
    if (!game.Start()) std::abort();
    game.RunSeconds(0.25f);
    const suds::GameSaveData& record = suds::SaveData();
    if (record.Money < 0 || record.DonationCredit < 0) std::abort();
    game.Shutdown();
  }
  suds::GameSaveDataStore again(dir, 0);
  if (again.LoadGameSaveData() != suds::SaveLoadOutcome::Loaded) std::abort();
  return 0;
}
