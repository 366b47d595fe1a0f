// Fuzz target: the level and prefab loader on arbitrary text, given as a level and as a prefab
// beside the shipped ones (so references to real prefabs and components resolve). Loading must
// never crash or hang; a level refused must leave nothing in the world.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzScratch.h"
#include "Version.h"
#include "core/GameSettings.h"
#include "shop/Game.h"
#include "platform/Level.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

fs::path Content() {
  static const fs::path dir = [] {
    fs::path d = suds::fuzz::Scratch("level") / "content";
    fs::copy(suds::DefaultContentDir(), d, fs::copy_options::recursive);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  suds::fuzz::Quiet();
  const fs::path content = Content();
  suds::fuzz::WriteBytes(content / "levels" / "fuzz.json", data, size);
  suds::fuzz::WriteBytes(content / "prefabs" / "Prefab" / "Fuzz.json", data, size);
  suds::World world;
  world.MakeCurrent();
  suds::GameSettings::Instance().DataFolder = suds::fuzz::Scratch("level") / "data";
  suds::Resources& resources = suds::Resources::Of(world);
  resources.SetContentDir(content);
  suds::RegisterGameComponents(resources.registry());
  const size_t before = world.roots().size();
  suds::LevelReport level = suds::LoadLevel(world, resources, "fuzz");
  if (!level.ok() && world.roots().size() != before) std::abort();
  if (const suds::Prefab* prefab = resources.LoadPrefab("Prefab/Fuzz")) resources.Instantiate(world, *prefab);
  return 0;
}
