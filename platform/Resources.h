#pragma once
// Resources: everything the game loads by path ("Prefab/CarryItem/Clothes", "UI/DemandIcon/CleanShoes",
// "Audio/CostMoney"). Read this first, then Prefab.h (what a prefab is and how it is built) and
// Level.h (the placed shop).
//
// [SECTION] Where a path is looked for, in this order (paths are relative, '/'-separated):
//   prefab      <content>/prefabs/<path>.json
//   sprite      <content>/sprites/<path>.png
//   audio clip  <content>/audio/<path>.wav     (duration from the clip-duration reader, if set)
//   records added in code with Add() are found first, whatever their kind.
// More kinds are added with AddFolder(). A path that names nothing returns null, as the game's
// callers expect; a path that tries to leave the content folder ("..", absolute) names nothing.
//
// [SECTION] Prefabs are read and checked once, on first load, and cached; a broken prefab logs its
// problems once and loads as null. Instantiate() builds a new, independent object tree.
//
// [SECTION] Ownership: one Resources per World (Resources::Of(world)); it owns the component
// registry that prefab and level files are read with.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentRegistry.h"

namespace suds {

class World;
class GameObject;
class Prefab;
struct LevelSource;

enum class ResourceKind { Prefab, Sprite, AudioClip, Other };

// One loaded resource. Shared read-only once loaded.
struct Resource {
  virtual ~Resource() = default;
  ResourceKind kind = ResourceKind::Other;
  std::string path;           // the game's path, "UI/DemandIcon/CleanShoes"
  std::filesystem::path file;  // where it came from; empty for records made in code
};

struct SpriteResource : Resource {
  SpriteResource() { kind = ResourceKind::Sprite; }
};

struct AudioClipResource : Resource {
  AudioClipResource() { kind = ResourceKind::AudioClip; }
  float duration = 0;  // seconds
};

class Resources {
 public:
  // Content folder: $SUDS_CONTENT_DIR if set, else the source tree's content/.
  Resources();
  explicit Resources(std::filesystem::path contentDir);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The world's resources, made on first use.
  static Resources& Of(World& world);

  // Changing the folder forgets everything cached.
  void SetContentDir(std::filesystem::path dir);
  const std::filesystem::path& contentDir() const { return _contentDir; }
  ComponentRegistry& registry() { return _registry; }
  const ComponentRegistry& registry() const { return _registry; }

  // [SECTION] Loading. Each returns null when the path names nothing of that kind.
  const Resource* Load(std::string_view path);
  const Prefab* LoadPrefab(std::string_view path);
  const SpriteResource* LoadSprite(std::string_view path);
  const AudioClipResource* LoadClip(std::string_view path);

  // Adds a record made in code (a sprite with no file yet, a clip in a test). Replaces one of the
  // same path.
  void Add(std::shared_ptr<const Resource> record);

  // A kind of file resource: <content>/<folder>/<path><extension>, made into a record by `make`.
  using Maker = std::function<std::shared_ptr<const Resource>(const std::string& path,
                                                              const std::filesystem::path& file)>;
  void AddFolder(std::string folder, std::string extension, Maker make);
  // How a clip's duration is read from its file (the audio layer's WAV reader); none: 0 s.
  void SetClipDurationReader(std::function<std::optional<float>(const std::filesystem::path&)> reader);

  // [SECTION] Prefabs
  // Builds a copy of `prefab` under `parent` (null: a scene root) in parent's world, else the
  // current one. Its components wake when it is complete, references resolved inside the copy.
  // Null, with the problems logged, if it could not be built.
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  GameObject* Instantiate(World& world, const Prefab& prefab, GameObject* parent = nullptr);

  // Reads and checks `file` as the prefab at `path`, as LoadPrefab does, but caches nothing: for a
  // file read again after each rewrite while every other prefab stays cached. Null, with the
  // problems appended, if it is broken.
  std::shared_ptr<const Prefab> ReadPrefab(const std::string& path, const std::filesystem::path& file,
                                           std::vector<std::string>& problems);
  // The problems that made a prefab load as null (empty if it loaded or was never tried).
  const std::vector<std::string>& PrefabProblems(std::string_view path) const;
  // True while the prefab at `path` is being read and checked (a prefab that includes itself).
  bool IsCheckingPrefab(std::string_view path) const { return _loading.count(path) > 0; }
  // Every prefab file under <content>/prefabs, as game paths, sorted.
  std::vector<std::string> PrefabPaths() const;
  // [SECTION] Level files are parsed once and kept with their text (Level.cpp): the content
  // check and the load that follows it share one parse, and a file a check found sound is built
  // once, not twice. Null until kept.
  LevelSource* KeptLevel(const std::filesystem::path& file);
  LevelSource& KeepLevel(const std::filesystem::path& file, std::unique_ptr<LevelSource> level);

  // A file's name for messages: "content/levels/shop.json".
  std::string DisplayName(const std::filesystem::path& file) const;
  // True for a relative path with no "." or ".." parts and no backslashes.
  static bool IsSafePath(std::string_view path);

 private:
  struct Folder {
    std::string folder, extension;
    Maker make;
  };
  const Resource* LoadFromFolders(const std::string& path, ResourceKind wanted);

  std::filesystem::path _contentDir;
  ComponentRegistry _registry;
  std::vector<Folder> _folders;
  std::function<std::optional<float>(const std::filesystem::path&)> _clipDuration;
  std::map<std::string, std::shared_ptr<const Resource>, std::less<>> _added;
  std::map<std::string, std::shared_ptr<const Resource>, std::less<>> _cache;
  std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> _prefabs;
  std::map<std::string, std::vector<std::string>, std::less<>> _prefabProblems;
  std::set<std::string, std::less<>> _loading;  // prefabs being checked, to catch one including itself
  std::map<std::filesystem::path, std::unique_ptr<LevelSource>> _levels;
};

}  // namespace suds
