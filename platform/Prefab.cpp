/*
 * Turns JSON text into trees of GameObjects, gathering readable problems in a list instead of
 * throwing. A TreeBuilder works down each tree: an object's own keys first, then its components
 * and their fields, then its children, and for a prefab instance the overrides last. A field that
 * refers to another object can hand in a fix through Defer, since its target may not be built yet;
 * ResolveReferences runs the fixes once the trees stand. That must come before Finish, which wakes
 * the tops and empties the list that level references are looked up in. A builder that is not
 * finished destroys its tops.
 */
#include "platform/Prefab.h"

#include <algorithm>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/JsonBounds.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

using nlohmann::json;

namespace {
// Deeper than any real scene; guards the recursion against hostile files.
constexpr int kMaxDepth = 64;

// Keeps the parser's own message ("parse error at line 3, column 7: ...") without throwing.
class ErrorRecorder : public nlohmann::json_sax<json> {
 public:
  std::string message;
  size_t position = 0;
  // Returning true tells the parser to carry on, so these events are only passed over until
  // parse_error stops the run with false.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
    position = pos;
    message = ex.what();
    const size_t tagEnd = message.find("] ");
    if (message.rfind("[json.exception", 0) == 0 && tagEnd != std::string::npos) message.erase(0, tagEnd + 2);
    return false;
  }
};

// Only whole "." and ".." parts count, so names such as ".hidden" or "..x" are looked up as
// ordinary names.
bool IsRelative(const std::string& path) {
  return path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
}

// Empty parts inside a path are kept ("a//b" gives "a", "", "b") and a trailing slash adds none
// ("a/" gives "a"). An empty path gives no parts.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(path);
  while (std::getline(in, part, '/')) parts.push_back(part);
  return parts;
}

std::string Join(const std::string& base, const std::string& name) { return base.empty() ? name : base + "/" + name; }

// Reads into a copy and assigns it, so the transform hears of the change.
template <class T>
std::string ReadLocal(const json& value, FieldContext& context, LocalValue<T>& out) {
  // A value that fails to read leaves out unassigned, so the transform keeps what it had.
  T read = out;
  std::string problem = FieldTraits<T>::Read(value, context, read);
  if (problem.empty()) out = read;
  return problem;
}
}  // namespace

// [SECTION] JSON files

bool ParseJsonText(const std::string& text, json& out, std::string& problem, bool allowComments,
                   size_t* errorOffset) {
  // Runs ahead of the parser, so text beyond the size or depth limit never reaches it. A refusal
  // gives the same discarded value as a failed parse, so callers can test either one.
  if (!CheckJsonBounds(text, kMaxJsonBytes, kMaxJsonDepth, problem, errorOffset)) {
    out = json(json::value_t::discarded);
    return false;
  }
  // With exceptions off a failure shows only as a discarded value, without its message. Good text
  // is therefore parsed once, and only bad text is parsed a second time below, to recover the
  // reason and its place.
  out = json::parse(text, nullptr, false, allowComments);
  if (!out.is_discarded()) return true;
  ErrorRecorder recorder;
  json::sax_parse(text, &recorder, nlohmann::detail::input_format_t::json, true, allowComments);
  problem = recorder.message.empty() ? "not valid JSON" : recorder.message;
  // Clamped so that the offset never points past the end of the text, even when the error is that
  // the text stopped too early.
  if (errorOffset) *errorOffset = std::min(recorder.position, text.size());
  return false;
}

bool ReadTextFile(const std::filesystem::path& file, std::string& text) {
  // Binary mode keeps line endings as they are, so error offsets count the file's own bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream read;
  read << in.rdbuf();
  text = std::move(read).str();
  return true;
}

bool ReadJsonFile(const std::filesystem::path& file, json& out, std::string& problem) {
  std::string text;
  if (!ReadTextFile(file, text)) {
    problem = "cannot read the file";
    return false;
  }
  return ParseJsonText(text, out, problem);
}

// Gives an empty text when the root has no "name" or one that is not a text; the problem itself is
// reported when the root is built.
std::string Prefab::rootName() const {
  auto it = root.find("name");
  return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// [SECTION] Scopes: what a reference may reach

// References written in one file reach only that file's tree: a level's tops, or one prefab copy.
struct TreeBuilder::Scope {
  // Decides how the first part of an absolute reference is read: in a level it is searched for
  // among the tops, in a prefab copy it must equal topName.
  bool level = false;
  // Null until the whole copy is built, which is one reason references have to wait for
  // ResolveReferences.
  GameObject* top = nullptr;  // prefab copy: its root
  // Kept apart from the object's present name because an instance may be renamed: a file whose
  // root is "Car", placed as "Taxi", still refers to its own parts as "Car/Wheel".
  std::string topName;        // prefab copy: the root's name in the prefab file
};

// Copied and extended at each level of the recursion, so a change to path or self for one object
// never leaks to its siblings.
struct TreeBuilder::Where {
  std::string file;   // for messages
  std::string path;   // object path, for messages
  std::string field;  // "Type.field" while a field is read
  std::shared_ptr<Scope> scope;
  // Where relative references start.
  GameObject* self = nullptr;
};

// Holds Where by value, since the one in ReadField is gone by the time the fix runs; its
// shared_ptr keeps the scope alive too.
struct TreeBuilder::Pending {
  Where where;
  std::function<void()> fix;
};

// The list may already hold problems from earlier work. Remembering its size lets
// ResolveReferences judge this builder alone: with 2 on entry, only a size still at 2 counts as
// success.
TreeBuilder::TreeBuilder(World& world, Resources& resources, std::vector<std::string>& problems)
    : _world(world), _resources(resources), _problems(problems), _firstProblem(problems.size()) {}

TreeBuilder::~TreeBuilder() {
  // A builder dropped without a verdict must not leave its trees behind.
  Abandon();
}

void TreeBuilder::Problem(const Where& where, const std::string& what) {
  std::string line = where.file + ": ";
  if (!where.path.empty()) line += where.path + ": ";
  if (!where.field.empty()) line += where.field + ": ";
  _problems.push_back(line + what);
}

// [SECTION] Building

GameObject* TreeBuilder::BuildTop(const json& object, const std::string& file) {
  // All level tops share one scope, so they can refer to each other. It is kept at the front;
  // prefab scopes are appended, so looking at the front is enough to find it again.
  if (_scopes.empty() || !_scopes.front()->level) _scopes.insert(_scopes.begin(), std::make_shared<Scope>());
  _scopes.front()->level = true;
  Where where{file, {}, {}, _scopes.front(), nullptr};
  // Set again for each top, because the JSON changes it only when it has an "active" key.
  _topActive = true;
  GameObject* o = BuildObject(object, where, nullptr, 0);
  if (o) _tops.push_back({o, _topActive});
  return o;
}

// Each copy gets a scope of its own, so references in two copies of one prefab lead to their own
// objects.
GameObject* TreeBuilder::BuildPrefab(const Prefab& prefab) {
  auto scope = std::make_shared<Scope>();
  scope->topName = prefab.rootName();
  _scopes.push_back(scope);
  Where where{prefab.displayFile, {}, {}, scope, nullptr};
  _topActive = true;
  GameObject* o = BuildObject(prefab.root, where, nullptr, 0);
  scope->top = o;
  if (o) _tops.push_back({o, _topActive});
  return o;
}

// Returns null only when nothing could be made. Lesser problems are reported and building goes on,
// so that one run finds as many as it can; a nameless object, for example, is built as "?".
GameObject* TreeBuilder::BuildObject(const json& j, const Where& where, GameObject* parent, int depth) {
  if (!j.is_object()) {
    Problem(where, "expected an object, {\"name\": ...}");
    return nullptr;
  }
  if (depth > kMaxDepth) {
    Problem(where, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    return nullptr;
  }
  if (j.contains("prefab")) return BuildInstance(j, where, parent, depth);
  std::string name = "?";
  auto it = j.find("name");
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
    Problem(where, "an object needs a \"name\" text");
  } else {
    name = it->get<std::string>();
  }
  GameObject* o = _world.CreateObject(name, parent);
  // A top stays inactive while it is built, so nothing in it can wake before it is whole.
  if (!parent) o->SetActive(false);
  Where here = where;
  here.path = Join(where.path, name);
  here.self = o;
  ApplyObjectKeys(j, here, o, false);
  // Walk splits paths at '/', so an object named "a/b" would be looked for as a child "b" of "a"
  // and never found.
  if (name.find('/') != std::string::npos) Problem(here, "a name cannot hold '/': paths would break");
  if (it = j.find("components"); it != j.end()) AddComponents(*it, here, o);
  if (it = j.find("children"); it != j.end()) AddChildren(*it, here, o, depth);
  return o;
}

// Builds the prefab's root as its file describes it, then lays the instance's own keys on top. Two
// contexts are in play: inside carries the prefab's file and scope, here those of the file that
// places it.
GameObject* TreeBuilder::BuildInstance(const json& j, const Where& where, GameObject* parent, int depth) {
  const json& ref = j["prefab"];
  const std::string prefabPath = ref.is_string() ? ref.get<std::string>() : std::string();
  auto named = j.find("name");
  const bool renamed = named != j.end() && named->is_string() && !named->get<std::string>().empty();
  Where here = where;
  here.path = Join(where.path, renamed ? named->get<std::string>() : prefabPath);
  if (!ref.is_string()) {
    Problem(here, "\"prefab\": expected a resource path");
    return nullptr;
  }
  const Prefab* prefab = _resources.LoadPrefab(prefabPath);
  if (!prefab) {
    if (_resources.IsCheckingPrefab(prefabPath)) {
      Problem(here, "prefab \"" + prefabPath + "\" includes itself");
    } else if (const auto& theirs = _resources.PrefabProblems(prefabPath); !theirs.empty()) {
      Problem(here, "prefab \"" + prefabPath + "\" is broken");
      // A broken prefab placed ten times gets ten "is broken" lines, but its own problems are
      // listed once.
      if (_reportedPrefabs.insert(prefabPath).second) _problems.insert(_problems.end(), theirs.begin(), theirs.end());
    } else {
      Problem(here, "missing prefab \"" + prefabPath + "\"");
    }
    return nullptr;
  }
  auto scope = std::make_shared<Scope>();
  scope->topName = prefab->rootName();
  _scopes.push_back(scope);
  Where inside{prefab->displayFile, {}, {}, scope, nullptr};
  // The extra depth makes a chain of prefabs whose roots are themselves prefabs count towards
  // kMaxDepth, even with no children involved.
  GameObject* o = BuildObject(prefab->root, inside, parent, depth + 1);
  scope->top = o;
  if (!o) return nullptr;
  here.self = o;
  // From here on references belong to the placing file's scope. Overrides come last so that they
  // can also reach components and children the instance has just added.
  ApplyObjectKeys(j, here, o, true);
  if (auto it = j.find("components"); it != j.end()) AddComponents(*it, here, o);
  if (auto it = j.find("children"); it != j.end()) AddChildren(*it, here, o, depth);
  if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(*it, here, o);
  return o;
}

void TreeBuilder::ApplyObjectKeys(const json& j, const Where& where, GameObject* o, bool instance) {
  for (const auto& [key, value] : j.items()) {
    if (key == "components" || key == "children") continue;  // after the object's own keys
    if (key == "name") {
      if (instance && value.is_string() && !value.get<std::string>().empty()) o->SetName(value.get<std::string>());
      continue;  // a plain object's name was read when it was made
    }
    // A plain object never gets here with "prefab", but an "overrides" key on one is reported as
    // unknown.
    if (instance && (key == "prefab" || key == "overrides")) continue;
    if (!ApplyTransformKey(key, value, where, o)) Problem(where, "unknown field \"" + key + "\"");
  }
}

// The result says whether the key is known, not whether its value was good: a bad value is
// reported here and still gives true, so the caller does not call the field unknown as well.
bool TreeBuilder::ApplyTransformKey(const std::string& key, const json& value, const Where& where, GameObject* o) {
  std::string problem;
  if (key == "tag") {
    if (value.is_string()) o->SetTag(value.get<std::string>());
    else problem = "expected a text";
  } else if (key == "active") {
    if (!value.is_boolean()) problem = "expected true or false";
    else if (!o->parent()) _topActive = value.get<bool>();  // a top wakes only when handed over
    else o->SetActive(value.get<bool>());
  } else if (key == "position") {
    problem = ReadLocal(value, *this, o->transform().localPosition);
  } else if (key == "rotation") {
    problem = ReadLocal(value, *this, o->transform().localRotation);
  } else if (key == "scale") {
    problem = ReadLocal(value, *this, o->transform().localScale);
  } else {
    return false;
  }
  if (!problem.empty()) Problem(where, key + ": " + problem);
  return true;
}

void TreeBuilder::AddComponents(const json& list, const Where& where, GameObject* o) {
  if (!list.is_array()) {
    Problem(where, "components: expected a list");
    return;
  }
  for (const json& entry : list) {
    auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      Problem(where, "components: each needs a \"type\" text");
      continue;
    }
    std::unique_ptr<Component> made = _resources.registry().Create(type->get<std::string>());
    if (!made) {
      Problem(where, "unknown component type \"" + type->get<std::string>() + "\"");
      continue;
    }
    // Attached before its fields are read, because ReadField takes the start of relative
    // references from the component's gameObject().
    ReadComponentFields(entry, where, o->AddComponent(std::move(made)));
  }
}

void TreeBuilder::AddChildren(const json& list, const Where& where, GameObject* o, int depth) {
  if (!list.is_array()) {
    Problem(where, "children: expected a list");
    return;
  }
  for (const json& child : list) BuildObject(child, where, o, depth + 1);
}

void TreeBuilder::ReadComponentFields(const json& entry, const Where& where, Component* c) {
  FieldList fields;
  c->DeclareFields(fields);
  for (const auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    if (key == "enabled") {
      if (value.is_boolean()) c->SetEnabled(value.get<bool>());
      else Problem(where, std::string(c->TypeName()) + ".enabled: expected true or false");
      continue;
    }
    ReadField(fields, c, key, value, where);
  }
}

void TreeBuilder::ReadField(const FieldList& fields, Component* c, const std::string& field, const json& value,
                            const Where& where) {
  Where here = where;
  here.field = std::string(c->TypeName()) + "." + field;
  here.self = c->gameObject();
  const FieldDecl* decl = fields.Find(field);
  if (!decl) {
    Problem(here, "unknown field");
    return;
  }
  // Gives Defer, Report and Resolve their context while the field's reader runs. It points at a
  // local, so it must be cleared before this method returns.
  _current = &here;
  const std::string problem = decl->read(value, *this);
  _current = nullptr;
  if (!problem.empty()) Problem(here, problem);
}

// Keys are child paths, with "" or "." for the instance itself. Inside each, a key without a dot
// is an object key such as "position", and one with a dot names a component's field.
void TreeBuilder::ApplyOverrides(const json& overrides, const Where& where, GameObject* instance) {
  if (!overrides.is_object()) {
    Problem(where, "overrides: expected {\"child/path\": {...}}");
    return;
  }
  for (const auto& [childPath, entries] : overrides.items()) {
    const bool self = childPath.empty() || childPath == ".";
    // Overrides reach into the copy only: no "..", no absolute roots.
    GameObject* target = self ? instance
                         : Resources::IsSafePath(childPath) ? instance->Find(childPath) : nullptr;
    Where here = where;
    here.path = self ? where.path : Join(where.path, childPath);
    if (!target) {
      Problem(where, "overrides: no child \"" + childPath + "\" in the prefab");
      continue;
    }
    here.self = target;
    if (!entries.is_object()) {
      Problem(here, "overrides: expected {\"Type.field\": value, ...}");
      continue;
    }
    for (const auto& [key, value] : entries.items()) {
      // Split at the first dot: "Collider.size" gives type "Collider" and field "size". If the
      // object has several components of that type, the first one takes the value.
      const size_t dot = key.find('.');
      if (dot == std::string::npos) {
        if (!ApplyTransformKey(key, value, here, target)) Problem(here, "unknown field \"" + key + "\"");
        continue;
      }
      const std::string type = key.substr(0, dot);
      Component* c = nullptr;
      for (const auto& owned : target->components())
        if (type == owned->TypeName()) {
          c = owned.get();
          break;
        }
      if (!c) {
        Problem(here, "overrides: no " + type + " on this object");
        continue;
      }
      FieldList fields;
      c->DeclareFields(fields);
      ReadField(fields, c, key.substr(dot + 1), value, here);
    }
  }
}

// [SECTION] References

void TreeBuilder::Defer(std::function<void()> fix) {
  if (!_current) return;  // fields are only read through ReadField, which sets the context
  _pending.push_back({*_current, std::move(fix)});
}

void TreeBuilder::Report(const std::string& problem) {
  if (_current) Problem(*_current, problem);
}

// Reports only ambiguity, and then still returns the first match. A path that leads nowhere gives
// null without a report, so the caller has to handle it.
GameObject* TreeBuilder::Resolve(const std::string& path) {
  if (!_current) return nullptr;
  std::string why;
  GameObject* found = Walk(_current->self, path, why);
  if (!why.empty()) Report(why);
  return found;
}

// In a prefab whose root is "Car", "Car/Wheel" starts at the root and looks for its child "Wheel";
// "../Door" read on that wheel starts at the wheel, climbs to the root and finds "Door". Any step
// without a match ends the walk with null.
GameObject* TreeBuilder::Walk(GameObject* self, const std::string& path, std::string& why) const {
  const Scope& scope = *_current->scope;
  std::vector<std::string> parts = Split(path);
  if (parts.empty() || path.empty()) return nullptr;
  GameObject* at = nullptr;
  size_t next = 0;
  if (IsRelative(path)) {
    // next stays 0, so the leading "." or ".." is handled by the loop below like any other part.
    at = self;
  } else if (scope.level) {
    int count = 0;
    // Counts every match but keeps only the first, as the child search below does too.
    for (const Top& t : _tops)
      if (!t.object->destroyed() && t.object->name() == parts[0] && count++ == 0) at = t.object;
    if (count > 1) why = "\"" + path + "\" is ambiguous: " + std::to_string(count) + " objects named \"" + parts[0] + "\"";
    next = 1;
  } else {
    at = parts[0] == scope.topName ? scope.top : nullptr;
    next = 1;
  }
  for (; at && next < parts.size(); ++next) {
    const std::string& part = parts[next];
    if (part.empty() || part == ".") continue;
    // Both tests are needed: a prefab copy placed under a parent is stopped by scope.top, while a
    // level scope has a null top and is stopped by the missing parent.
    if (part == "..") {
      // The top of the file's tree is as far up as a reference may go.
      at = (at == scope.top || !at->parent()) ? nullptr : at->parent();
      continue;
    }
    GameObject* match = nullptr;
    int count = 0;
    for (GameObject* child : at->children())
      if (!child->destroyed() && child->name() == part && count++ == 0) match = child;
    if (count > 1) why = "\"" + path + "\" is ambiguous: " + std::to_string(count) + " objects named \"" + part + "\"";
    at = match;
  }
  return at;
}

bool TreeBuilder::ResolveReferences() {
  // A fix may defer another, so the list can grow while it is walked.
  for (size_t i = 0; i < _pending.size(); ++i) {
    // Copied and moved out first, because a fix that defers another may make _pending reallocate,
    // and a reference into it would dangle.
    Where where = _pending[i].where;
    std::function<void()> fix = std::move(_pending[i].fix);
    _current = &where;
    fix();
    _current = nullptr;
  }
  _pending.clear();
  // Covers building as well as references: any problem added since the constructor makes it false.
  return _problems.size() == _firstProblem;
}

std::vector<GameObject*> TreeBuilder::tops() const {
  std::vector<GameObject*> out;
  for (const Top& t : _tops) out.push_back(t.object);
  return out;
}

// Each top is attached before it is activated, so it wakes already in place. Clearing _tops hands
// the trees over; otherwise the destructor would destroy them.
void TreeBuilder::Finish(GameObject* parent) {
  for (const Top& t : _tops) {
    if (parent) t.object->SetParent(parent, false);
    t.object->SetActive(t.active);
  }
  _tops.clear();
}

// Emptying both lists makes a second call harmless, as when the destructor follows an explicit
// one. Fixes are dropped with the trees they were meant for.
void TreeBuilder::Abandon() {
  for (const Top& t : _tops) _world.Destroy(t.object);
  _tops.clear();
  _pending.clear();
}

// [SECTION] Dry runs

void BuildInScratchWorld(Resources& resources, std::vector<std::string>& problems,
                         const std::function<void(TreeBuilder&)>& build) {
  // Read before scratch is constructed, since it has to be the world that was current until then.
  World* previous = World::CurrentOrNull();
  World scratch;
  if (previous) previous->MakeCurrent();  // the game's world stays the current one
  World::BuildScope scope(scratch);
  TreeBuilder builder(scratch, resources, problems);
  build(builder);
  // The result can be ignored because the caller's problems list holds the same findings.
  builder.ResolveReferences();
  builder.Abandon();
}

}  // namespace suds
