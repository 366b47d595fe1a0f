#include "platform/Level.h"

#include <algorithm>
#include <set>

#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace suds {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The list of top objects, or null with the problem recorded.
const json* TopObjects(const json& doc, const std::string& display, std::vector<std::string>& problems) {
  if (!doc.is_object()) {
    problems.push_back(display + ": expected {\"objects\": [...]}");
    return nullptr;
  }
  for (const auto& [key, value] : doc.items())
    if (key != "objects") problems.push_back(display + ": unknown field \"" + key + "\"");
  auto it = doc.find("objects");
  if (it == doc.end() || !it->is_array()) {
    problems.push_back(display + ": \"objects\": expected a list of objects");
    return nullptr;
  }
  return &*it;
}

// The file, parsed once for `resources` while its text stays the same; null with the problem
// recorded. Reading it again is cheap; parsing and checking it are not.
LevelSource* ReadLevel(Resources& resources, const fs::path& file, const std::string& display,
                       std::vector<std::string>& problems) {
  std::string text;
  if (!ReadTextFile(file, text)) {
    problems.push_back(display + ": cannot read the file");
    return nullptr;
  }
  if (LevelSource* kept = resources.KeptLevel(file); kept && kept->text == text) return kept;
  auto level = std::make_unique<LevelSource>();
  std::string why;
  if (!ParseJsonText(text, level->doc, why)) {
    problems.push_back(display + ": " + why);
    return nullptr;
  }
  level->text = std::move(text);
  return &resources.KeepLevel(file, std::move(level));
}

// Reads and checks a level file in a scratch world; `objects` is its list of top objects. Null
// when it has any problem. A file already found sound is not built again: the same file, registry
// and prefabs would give the same answer.
LevelSource* CheckLevel(Resources& resources, const fs::path& file, const json*& objects,
                        std::vector<std::string>& problems) {
  const std::string display = resources.DisplayName(file);
  LevelSource* level = ReadLevel(resources, file, display, problems);
  if (!level) return nullptr;
  objects = TopObjects(level->doc, display, problems);
  if (!objects) return nullptr;
  if (!level->sound) {
    BuildInScratchWorld(resources, problems, [&](TreeBuilder& b) {
      for (const json& o : *objects) b.BuildTop(o, display);
    });
    level->sound = problems.empty();
  }
  return problems.empty() ? level : nullptr;
}

void AppendUnique(std::vector<std::string>& out, std::set<std::string>& seen, const std::vector<std::string>& in) {
  for (const std::string& p : in)
    if (seen.insert(p).second) out.push_back(p);
}

}  // namespace

LevelReport LoadLevelFile(World& world, Resources& resources, const fs::path& file) {
  LevelReport report;
  const json* objects = nullptr;
  if (!CheckLevel(resources, file, objects, report.problems)) return report;
  const std::string display = resources.DisplayName(file);
  World::BuildScope scope(world);
  TreeBuilder builder(world, resources, report.problems);
  for (const json& o : *objects) builder.BuildTop(o, display);
  if (!builder.ResolveReferences()) {
    builder.Abandon();  // cannot happen after a clean check; never hand over half a level
    return report;
  }
  report.roots = builder.tops();
  builder.Finish();
  return report;
}

LevelReport LoadLevel(World& world, Resources& resources, const std::string& name) {
  const fs::path file = resources.contentDir() / "levels" / (name + ".json");
  if (!Resources::IsSafePath(name)) {
    LevelReport report;
    report.problems.push_back("level \"" + name + "\": not a level name");
    return report;
  }
  return LoadLevelFile(world, resources, file);
}

std::vector<std::string> CheckContent(Resources& resources) {
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (const std::string& path : resources.PrefabPaths()) {
    if (!resources.LoadPrefab(path)) AppendUnique(problems, seen, resources.PrefabProblems(path));
  }
  std::vector<fs::path> levels;
  std::error_code ec;
  for (fs::directory_iterator it(resources.contentDir() / "levels", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") levels.push_back(it->path());
  std::sort(levels.begin(), levels.end());
  for (const fs::path& file : levels) {
    std::vector<std::string> found;
    const json* objects = nullptr;
    CheckLevel(resources, file, objects, found);
    AppendUnique(problems, seen, found);
  }
  return problems;
}

std::vector<std::string> CheckContent(const fs::path& contentDir, void (*registerTypes)(ComponentRegistry&)) {
  Resources resources(contentDir);
  if (registerTypes) registerTypes(resources.registry());
  return CheckContent(resources);
}

}  // namespace suds
