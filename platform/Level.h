#pragma once
// Level: loads a placed scene, content/levels/<name>.json, into a World, and checks all content.
// Read Prefab.h first (the object format).
//
// A level file is {"objects": [ ...top objects... ]}; object paths start at a top object's name
// ("Shop/Washer1/LoadArea"). Loading is all or nothing: the file is first built in a scratch
// world, and only a file with no problem is built into the real one. Every problem found is
// reported ("file: object path: what"); none is fatal to the program.
#include <filesystem>
#include <string>
#include <vector>

namespace suds {

class World;
class Resources;

struct LevelReport {
  std::vector<std::string> problems;
  std::vector<class GameObject*> roots;  // the level's top objects, when loaded
  bool ok() const { return problems.empty(); }
};

// Loads the level named `name` into `world` with `resources` (its registry must hold every
// component type the file names). On any problem nothing is added to `world`.
LevelReport LoadLevel(World& world, Resources& resources, const std::string& name);
// The same, from a file anywhere.
LevelReport LoadLevelFile(World& world, Resources& resources, const std::filesystem::path& file);

// Loads every prefab and every level under resources.contentDir() in a scratch world and returns
// every problem found (empty: the content is sound). The caller's registry decides which
// component types exist, so the game registers its own before calling.
std::vector<std::string> CheckContent(Resources& resources);
// Convenience for the command line: a fresh Resources on `contentDir` with the platform's
// components and whatever `registerTypes` adds.
std::vector<std::string> CheckContent(const std::filesystem::path& contentDir,
                                      void (*registerTypes)(class ComponentRegistry&) = nullptr);

}  // namespace suds
