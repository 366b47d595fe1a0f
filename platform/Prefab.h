#pragma once
// Prefab and the object-tree builder shared by prefabs and levels. Read Resources.h first.
//
// [SECTION] The object format (one JSON object per game object)
//   {"name": "Washer", "tag": "Untagged", "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [x, y, z],
//    "components": [{"type": "DryMachine", "enabled": true, "Maxput": 4, "_loadArea": "./LoadArea"}],
//    "children": [ ...objects... ]}
// A prefab instance names its template and may rename, move and tweak it:
//   {"prefab": "Prefab/Machines/Washer", "name": "Washer1", "position": [...],
//    "overrides": {".": {"DryMachine.Maxput": 6}, "LoadArea": {"active": false, "Collider.size": [2, 1, 2]}},
//    "components": [...extra...], "children": [...extra...]}
// An override key is a child path from the instance ("." for itself); its entries are the object
// keys active, tag, position, rotation, scale, or "Type.field" for the first component of that type.
//
// [SECTION] References are object paths:
//   "./A/B", "../C"   relative to the object whose field it is
//   "Shop/A/B"        absolute: from a top object of the file (a level's roots; in a prefab, its
//                     root, by the name the prefab file gives it)
// They never leave the tree being built: a prefab's own references stay inside each copy, so two
// copies never point into each other. A path segment naming two siblings is reported as ambiguous.
//
// [SECTION] Problems are "file: object path: what", e.g.
//   "content/levels/shop.json: Shop/Washer1/LoadArea: DryMachine.Maxput: expected a whole number"
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Fields.h"
#include "platform/Resources.h"

namespace suds {

class World;

// A parsed, checked template. Built into a world by Resources::Instantiate.
class Prefab : public Resource {
 public:
  Prefab() { kind = ResourceKind::Prefab; }
  nlohmann::json root;      // the root object
  std::string displayFile;  // for messages
  std::string rootName() const;
};

// A level file as read, kept by Resources (KeptLevel): its text and parse, and whether a check
// in a scratch world found it sound. Both hold only while the file's text is this one.
struct LevelSource {
  std::string text;
  nlohmann::json doc;
  bool sound = false;
};

// Reads a whole file; false when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& text);
// Reads a JSON file without exceptions. On failure returns false and sets `problem` to
// "line L, column C: ..." (or why the file could not be read).
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& problem);
// The same for a text. `allowComments` accepts // and /* */ comments (files a designer edits);
// `errorOffset`, if given, receives the byte offset where the text stopped being JSON.
bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& problem, bool allowComments = false,
                   size_t* errorOffset = nullptr);

// Builds object trees from JSON into one world. Every object is made inactive-rooted, so nothing
// wakes until Finish() hands the trees over; Abandon() destroys them unseen. Use inside a
// World::BuildScope so components wake together, after every field and reference is set.
class TreeBuilder : private FieldContext {
 public:
  TreeBuilder(World& world, Resources& resources, std::vector<std::string>& problems);
  ~TreeBuilder() override;

  // Builds one top object of `file` (a level root or a prefab root) as a scene root.
  GameObject* BuildTop(const nlohmann::json& object, const std::string& file);
  // Builds a copy of a prefab as a scene root; its references stay inside the copy.
  GameObject* BuildPrefab(const Prefab& prefab);
  // Resolves references; true when no problem was found since construction.
  bool ResolveReferences();
  // Gives each top object its own active flag and `parent`; they wake when the scope closes.
  void Finish(GameObject* parent = nullptr);
  // Destroys every top object; none of their components ever woke.
  void Abandon();

  // The top objects built so far, in order.
  std::vector<GameObject*> tops() const;

 private:
  struct Scope;
  struct Where;
  struct Top {
    GameObject* object;
    bool active;
  };
  struct Pending;

  GameObject* BuildObject(const nlohmann::json& j, const Where& where, GameObject* parent, int depth);
  GameObject* BuildInstance(const nlohmann::json& j, const Where& where, GameObject* parent, int depth);
  void ApplyObjectKeys(const nlohmann::json& j, const Where& where, GameObject* o, bool instance);
  bool ApplyTransformKey(const std::string& key, const nlohmann::json& value, const Where& where, GameObject* o);
  void AddComponents(const nlohmann::json& list, const Where& where, GameObject* o);
  void AddChildren(const nlohmann::json& list, const Where& where, GameObject* o, int depth);
  void ReadComponentFields(const nlohmann::json& entry, const Where& where, Component* c);
  void ReadField(const FieldList& fields, Component* c, const std::string& field, const nlohmann::json& value,
                 const Where& where);
  void ApplyOverrides(const nlohmann::json& overrides, const Where& where, GameObject* instance);
  void Problem(const Where& where, const std::string& what);

  GameObject* Resolve(const std::string& path) override;
  void Defer(std::function<void()> fix) override;
  void Report(const std::string& problem) override;
  GameObject* Walk(GameObject* self, const std::string& path, std::string& why) const;

  World& _world;
  Resources& _resources;
  std::vector<std::string>& _problems;
  size_t _firstProblem;
  std::vector<Top> _tops;
  std::vector<std::shared_ptr<Scope>> _scopes;
  std::vector<Pending> _pending;
  const Where* _current = nullptr;  // the field being read or resolved
  bool _topActive = true;           // the active flag the top being built asks for
  std::set<std::string> _reportedPrefabs;  // broken prefabs whose problems were already listed
};

// Builds with `build` in a throw-away world, resolves references and discards everything: the
// problems a real build would meet, without touching any real world.
void BuildInScratchWorld(Resources& resources, std::vector<std::string>& problems,
                         const std::function<void(TreeBuilder&)>& build);

}  // namespace suds
