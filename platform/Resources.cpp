/*
 * Turns content paths into records and owns them in separate maps: records added in code, file
 * records, prefabs, and the problems of broken prefabs. Load tries added records, then prefabs,
 * then the registered folders. A prefab is test-built in a scratch world before it is cached, and
 * Instantiate then builds each copy with its own TreeBuilder. SetContentDir empties every map
 * except the added records, so raw pointers to cached records must not be kept across it.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/World.h"

namespace suds {

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> kNoProblems;

fs::path DefaultContentDir() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("SUDS_CONTENT_DIR"); env && *env) return env;
#ifdef SUDS_SOURCE_DIR
  return fs::path(SUDS_SOURCE_DIR) / "content";
#else
  return "content";
#endif
}

bool IsFile(const fs::path& p) {
  // The error_code overload makes a path that cannot be examined count as no file instead of
  // throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
}  // namespace

Resources::Resources() : Resources(DefaultContentDir()) {}

Resources::Resources(fs::path contentDir) {
  SetContentDir(std::move(contentDir));
  RegisterPlatformComponents(_registry);
  AddFolder("sprites", ".png", [](const std::string& path, const fs::path& file) {
    auto s = std::make_shared<SpriteResource>();
    s->path = path;
    s->file = file;
    return std::shared_ptr<const Resource>(s);
  });
  AddFolder("audio", ".wav", [this](const std::string& path, const fs::path& file) {
    auto c = std::make_shared<AudioClipResource>();
    c->path = path;
    c->file = file;
    // The reader is looked up when a clip is loaded, so it can be set after construction; clips
    // already cached keep the duration they got.
    if (_clipDuration) c->duration = _clipDuration(file).value_or(0.0f);
    return std::shared_ptr<const Resource>(c);
  });
}

Resources::~Resources() = default;

Resources& Resources::Of(World& world) { return world.Singleton<Resources>(); }

LevelSource* Resources::KeptLevel(const fs::path& file) {
  // Normalized as in KeepLevel, so "levels/./shop.json" and "levels/shop.json" share one entry.
  auto it = _levels.find(file.lexically_normal());
  return it == _levels.end() ? nullptr : it->second.get();
}

LevelSource& Resources::KeepLevel(const fs::path& file, std::unique_ptr<LevelSource> level) {
  std::unique_ptr<LevelSource>& slot = _levels[file.lexically_normal()];
  // Frees the source kept before for this file, so earlier pointers from KeptLevel to it become
  // invalid.
  slot = std::move(level);
  return *slot;
}

void Resources::SetContentDir(fs::path dir) {
  _contentDir = dir.lexically_normal();
  // "game/content/" has an empty filename; dropping the trailing slash lets DisplayName start its
  // names with "content".
  if (!_contentDir.has_filename() && _contentDir.has_parent_path()) _contentDir = _contentDir.parent_path();
  _cache.clear();
  _prefabs.clear();
  _levels.clear();
  _prefabProblems.clear();
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos ||
      path.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Only whole parts are compared: "a/../b" and "a//b" are refused, while "a..b" passes.
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Resources::DisplayName(const fs::path& file) const {
  const fs::path relative = file.lexically_normal().lexically_relative(_contentDir);
  // A file outside the content folder has no short name, so its full path is shown.
  if (relative.empty() || *relative.begin() == "..") return file.generic_string();
  return (_contentDir.filename() / relative).generic_string();
}

// [SECTION] Loading

void Resources::Add(std::shared_ptr<const Resource> record) {
  if (!record) return;
  _added[record->path] = std::move(record);
}

void Resources::AddFolder(std::string folder, std::string extension, Maker make) {
  _folders.push_back({std::move(folder), std::move(extension), std::move(make)});
}

void Resources::SetClipDurationReader(std::function<std::optional<float>(const fs::path&)> reader) {
  _clipDuration = std::move(reader);
}

const Resource* Resources::Load(std::string_view path) {
  if (auto it = _added.find(path); it != _added.end()) return it->second.get();
  if (const Prefab* p = LoadPrefab(path)) return p;
  return LoadFromFolders(std::string(path), ResourceKind::Other);
}

const SpriteResource* Resources::LoadSprite(std::string_view path) {
  const Resource* r = Load(path);
  return r && r->kind == ResourceKind::Sprite ? static_cast<const SpriteResource*>(r) : nullptr;
}

const AudioClipResource* Resources::LoadClip(std::string_view path) {
  const Resource* r = Load(path);
  return r && r->kind == ResourceKind::AudioClip ? static_cast<const AudioClipResource*>(r) : nullptr;
}

const Resource* Resources::LoadFromFolders(const std::string& path, ResourceKind) {
  if (!IsSafePath(path)) return nullptr;
  if (auto it = _cache.find(path); it != _cache.end()) return it->second.get();
  // Folders are tried in the order they were added, and a maker that returns null passes the path
  // on to the next. Misses are not cached, so a file created later is still found.
  for (const Folder& f : _folders) {
    const fs::path file = _contentDir / f.folder / (path + f.extension);
    if (!IsFile(file)) continue;
    std::shared_ptr<const Resource> made = f.make(path, file);
    if (!made) continue;
    return (_cache[path] = std::move(made)).get();
  }
  return nullptr;
}

const Prefab* Resources::LoadPrefab(std::string_view path) {
  // An added record of another kind hides a prefab file of the same path: the result is null
  // without a look at the disk.
  if (auto it = _added.find(path); it != _added.end())
    return it->second->kind == ResourceKind::Prefab ? static_cast<const Prefab*>(it->second.get()) : nullptr;
  if (auto it = _prefabs.find(path); it != _prefabs.end()) return it->second.get();
  if (!IsSafePath(path)) {
    if (!path.empty()) Log::Warn("resource path \"%.*s\" is not a content path", static_cast<int>(path.size()), path.data());
    return nullptr;
  }
  const std::string key(path);
  // A prefab known to be broken is not read or logged again until the content folder is set anew.
  // One still being checked also gives null, which stops a prefab that includes itself from
  // recursing without end.
  if (_prefabProblems.count(key) || _loading.count(key)) return nullptr;
  const fs::path file = _contentDir / "prefabs" / (key + ".json");
  // Not logged or remembered, because Load goes on to look for the path in the other folders.
  if (!IsFile(file)) return nullptr;

  std::vector<std::string> problems;
  std::shared_ptr<const Prefab> prefab = ReadPrefab(key, file, problems);
  if (!prefab) {
    for (const std::string& p : problems) Log::Error("%s", p.c_str());
    _prefabProblems[key] = std::move(problems);
    return nullptr;
  }
  return (_prefabs[key] = std::move(prefab)).get();
}

std::shared_ptr<const Prefab> Resources::ReadPrefab(const std::string& path, const fs::path& file,
                                                   std::vector<std::string>& problems) {
  // The caller's list may already hold problems, so only growth from here on marks this prefab as
  // broken.
  const size_t before = problems.size();
  auto prefab = std::make_shared<Prefab>();
  prefab->path = path;
  prefab->file = file;
  prefab->displayFile = DisplayName(file);
  std::string why;
  if (!ReadJsonFile(file, prefab->root, why)) {
    problems.push_back(prefab->displayFile + ": " + why);
  } else if (!prefab->root.is_object()) {
    problems.push_back(prefab->displayFile + ": expected one object, {\"name\": ...}");
  } else {
    // Checked once, in a throw-away world, so every later copy builds cleanly.
    _loading.insert(path);
    // The path must stay in _loading for the whole build, since nested prefabs are loaded through
    // this same object while it runs.
    BuildInScratchWorld(*this, problems, [&](TreeBuilder& b) { b.BuildPrefab(*prefab); });
    _loading.erase(path);
  }
  if (problems.size() != before) return nullptr;
  return prefab;
}

const std::vector<std::string>& Resources::PrefabProblems(std::string_view path) const {
  auto it = _prefabProblems.find(path);
  return it == _prefabProblems.end() ? kNoProblems : it->second;
}

std::vector<std::string> Resources::PrefabPaths() const {
  std::vector<std::string> paths;
  const fs::path root = _contentDir / "prefabs";
  std::error_code ec;
  fs::recursive_directory_iterator it(root, ec), end;
  // A missing folder or a failed step ends the walk without throwing; the paths found so far are
  // still returned.
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json" || !IsFile(p)) continue;
    // "<content>/prefabs/Machines/Washer.json" becomes "Machines/Washer", the form LoadPrefab
    // takes.
    paths.push_back(p.lexically_relative(root).replace_extension().generic_string());
  }
  // Directory order is unspecified, so sorting keeps the result the same across platforms.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// [SECTION] Instantiation

GameObject* Resources::Instantiate(const Prefab& prefab, GameObject* parent) {
  return Instantiate(parent ? parent->world() : World::Current(), prefab, parent);
}

GameObject* Resources::Instantiate(World& world, const Prefab& prefab, GameObject* parent) {
  std::vector<std::string> problems;
  GameObject* root = nullptr;
  {
    // The scope closes after the copy is handed over: its components wake whole and in order.
    World::BuildScope scope(world);
    // Declared after the scope, so it is destroyed before the scope closes and wakes the
    // components.
    TreeBuilder builder(world, *this, problems);
    root = builder.BuildPrefab(prefab);
    // ResolveReferences also returns false for problems met during BuildPrefab, so a copy with one
    // bad field is abandoned whole rather than handed over in part.
    if (root && builder.ResolveReferences()) {
      builder.Finish(parent);
    } else {
      builder.Abandon();
      root = nullptr;
    }
  }
  for (const std::string& p : problems) Log::Error("%s", p.c_str());
  return root;
}

}  // namespace suds
