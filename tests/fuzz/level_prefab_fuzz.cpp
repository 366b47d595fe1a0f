// Fuzz target: the level and prefab loader on arbitrary text, beside the shipped content (so
// references to real prefabs and components resolve). A text that names "objects" is loaded as
// a level, any other as a prefab: parsing is most of an input's cost, and a prefab with a list of
// objects or a level without one is refused at its first key. Loading must never crash or hang;
// a level refused must leave nothing in the world. The shipped content is read once per
// process, as a running game caches it; each input reads only its own document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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

// A copy of the shipped content (the source tree may change under a run of hours), with every
// prefab read and checked once.
suds::Resources& Shared() {
  static suds::Resources* const resources = [] {
    const fs::path content = suds::fuzz::Scratch("level") / "content";
    fs::copy(suds::DefaultContentDir(), content, fs::copy_options::recursive);
    auto* r = new suds::Resources(content);
    suds::RegisterGameComponents(r->registry());
    suds::World world;
    world.MakeCurrent();
    for (const std::string& path : r->PrefabPaths())
      if (!r->LoadPrefab(path)) std::abort();  // the shipped content is sound
    return r;
  }();
  return *resources;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  suds::fuzz::Quiet();
  suds::Resources& resources = Shared();
  const fs::path scratch = suds::fuzz::Scratch("level");
  // Outside the content's folders: the cache never holds the fuzzed document, and a document that
  // names its own prefab path meets the loader's check for a prefab including itself.
  const fs::path file = scratch / "fuzz.json";
  suds::fuzz::WriteBytes(file, data, size);
  suds::World world;
  world.MakeCurrent();
  suds::GameSettings::Instance().DataFolder = scratch / "data";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find("\"objects\"") != std::string_view::npos) {
    const size_t before = world.roots().size();
    suds::LevelReport level = suds::LoadLevelFile(world, resources, file);
    if (!level.ok() && world.roots().size() != before) std::abort();
    return 0;
  }
  std::vector<std::string> problems;
  if (auto prefab = resources.ReadPrefab("Prefab/Fuzz", file, problems)) {
    if (!problems.empty()) std::abort();  // a prefab read says why it is not one, or is one
    resources.Instantiate(world, *prefab);
  } else if (problems.empty()) {
    std::abort();
  }
  return 0;
}
