// Fuzz target: the whole way of a save file into a running game: read and decode, check and
// mend, apply to the shipped shop, run a quarter of a second, close. The game must start (a
// damaged file falls back to a new game), never crash, hold no impossible value, and leave a
// file the next start loads. The content is copied, checked and its prefabs read once per
// process; each input starts a fresh shop on those tables and that cache.
//
// A start costs a thousand times a decode, and most inputs give a record an earlier one gave
// (every damaged file is the same new game; most mutations of a good one are damaged). So each
// input is first read and mended by the store alone, and the shop starts only for a record not
// yet applied in this process; a record's start is the same whichever file gave it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_set>

#include "FuzzScratch.h"
#include "Version.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "save/GameSaveDataJson.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveValueCheck.h"
#include "save/SaveSystem.h"
#include "shop/Game.h"

namespace fs = std::filesystem;

namespace {

struct Shared {
  fs::path content;
  int64_t now = 0;  // the clock of the mending that keys records: a record's key must not move
  std::shared_ptr<suds::Resources> resources;
  std::shared_ptr<const suds::GameTables> tables;
};

// A copy of the shipped content taken at the first input (a run lasts hours, and the source
// tree's content may change under it: a level naming a component this build does not know would
// then refuse every start), and one full start on it, which proves the content sound and fills
// the prefab cache.
const Shared& Kept() {
  static const Shared shared = [] {
    Shared s;
    s.content = suds::fuzz::Scratch("load") / "content";
    fs::copy(suds::DefaultContentDir(), s.content, fs::copy_options::recursive);
    s.resources = std::make_shared<suds::Resources>(s.content);
    suds::GameOptions options;
    options.contentDir = s.content;
    options.dataDir = suds::fuzz::Scratch("load") / "check";
    options.sharedResources = s.resources;
    suds::Game game(options);
    if (!game.Start()) std::abort();
    s.tables = game.tables();
    s.now = game.world().clock().NowUtcSeconds();
    return s;
  }();
  return shared;
}

// The file `data` put alone in `dir`, as a first start finds it.
void PutAlone(const fs::path& dir, const uint8_t* data, size_t size) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  suds::fuzz::WriteBytes(dir / suds::GameSaveDataStore::kFileName, data, size);
}

// True the first time the file reads and mends to its record (with how it was read).
bool FirstOfItsRecord(const fs::path& dir, int64_t now) {
  static std::unordered_set<size_t> applied;
  suds::GameSaveDataStore store(dir, 0);
  const suds::SaveLoadOutcome outcome = store.LoadGameSaveData();
  (void)suds::ClampImpossibleValues(store.saveData, now);
  const std::string key = std::to_string(static_cast<int>(outcome)) + suds::GameSaveDataToJson(store.saveData).dump();
  return applied.insert(std::hash<std::string>{}(key)).second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  suds::fuzz::Quiet();
  const fs::path dir = suds::fuzz::Scratch("load") / "data";
  const Shared& kept = Kept();
  PutAlone(dir, data, size);
  if (!FirstOfItsRecord(dir, kept.now)) return 0;
  PutAlone(dir, data, size);  // as it was before the read above moved a damaged one aside
  {
    suds::GameOptions options;
    options.dataDir = dir;
    options.contentDir = kept.content;
    options.checkedTables = kept.tables;
    options.sharedResources = kept.resources;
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
