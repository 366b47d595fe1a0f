// The level loader: a good level with prefab instances and overrides, and every kind of bad input
// reported with its file and object path, without a crash and without a half-built world.
#include <gtest/gtest.h>

#include "LoaderTestContent.h"
#include "platform/Level.h"
#include "platform/Physics.h"
#include "platform/Prefab.h"

namespace suds::loadertest {
namespace {

// The target `./LoadArea` is relative to the prefab's own root, so each placed copy must end up
// pointing at its own child. The count of 4 is the baseline: a copy that still shows 4 took the
// prefab's value, and another number came from an override.
const char* kWasher = R"({"name": "Washer",
  "components": [{"type": "Link", "target": "./LoadArea", "count": 4}],
  "children": [{"name": "LoadArea", "components": [{"type": "Collider", "isTrigger": true, "shape": 0}]}]})";

// Member order matters. Members are built from top to bottom and destroyed in reverse, so the
// content folder exists before `res` takes its root, and it is removed only after the world and
// the resources are gone. The folder is named after the running test, so tests do not share files.
class LoaderTest : public ::testing::Test {
 protected:
  ContentDir dir;
  Resources res{dir.root()};
  World world;
  // Runs before each test body, because a level can only name component types the registry already
  // knows, and the washer prefab itself uses Link.
  void SetUp() override {
    RegisterTestTypes(res.registry());
    dir.Prefab("Prefab/Machines/Washer", kWasher);
  }
};

// Loads one level that mixes a changed instance, an inactive one and plain objects, then checks
// each field against the path it was written with.
TEST_F(LoaderTest, PlacesInstancesWithOverridesAndResolvesPathsAcrossTheLevel) {
  // References here point forwards as well as back: Washer1's `peer` names Shop/Counter, which
  // stands later in the file, and Player points into another top object's tree. They can therefore
  // be resolved only once the objects they name exist. The override key "." means the instance's
  // root, and "LoadArea" its child.
  dir.Level("shop", R"({"objects": [
    {"name": "Shop", "children": [
      {"prefab": "Prefab/Machines/Washer", "name": "Washer1", "position": [1, 0, 2], "rotation": [0, 90, 0],
       "overrides": {".": {"Link.count": 6, "Link.peer": "Shop/Counter"},
                     "LoadArea": {"Collider.size": [2, 1, 2], "tag": "Area"}}},
      {"prefab": "Prefab/Machines/Washer", "name": "Washer2", "active": false},
      {"name": "Counter", "components": [{"type": "Link", "target": "../Washer1/LoadArea", "list": ["Shop/Washer2", null]}]}
    ]},
    {"name": "Player", "tag": "Player", "components": [{"type": "Link", "target": "Shop/Counter"}]}
  ]})");
  LevelReport report = LoadLevel(world, res, "shop");
  // A failed load leaves no objects to look up, so the test stops here and prints the problems
  // instead of going on to dereference null pointers.
  ASSERT_TRUE(report.ok()) << Joined(report.problems);
  ASSERT_EQ(report.roots.size(), 2u);

  GameObject* washer1 = world.FindPath("Shop/Washer1");
  ASSERT_NE(washer1, nullptr);
  EXPECT_EQ(washer1->transform().localPosition, glm::vec3(1, 0, 2));
  const glm::vec3 facing = washer1->transform().forward();  // turned 90 degrees about y: +z becomes +x
  EXPECT_NEAR(facing.x, 1.0f, 1e-5);
  EXPECT_NEAR(facing.z, 0.0f, 1e-5);
  auto* link = washer1->GetComponent<Link>();
  EXPECT_EQ(link->count, 6);                                       // overridden
  EXPECT_EQ(link->target.Get(), world.FindPath("Shop/Washer1/LoadArea"));  // its own child, not Washer2's
  // The path names an object, but `peer` is a reference to a Link, so it must hold the component
  // found on Counter and not the object.
  EXPECT_EQ(link->peer.Get(), world.FindPath("Shop/Counter")->GetComponent<Link>());
  EXPECT_EQ(world.FindPath("Shop/Washer1/LoadArea")->GetComponent<Collider>()->size, glm::vec3(2, 1, 2));
  // A key with a dot, such as Collider.size, sets a component's field. A plain key such as `tag`
  // sets a property of the object itself.
  EXPECT_EQ(world.FindPath("Shop/Washer1/LoadArea")->tag(), "Area");
  EXPECT_EQ(world.FindPath("Shop/Washer2")->GetComponent<Link>()->count, 4);  // the prefab's value

  auto* counter = world.FindPath("Shop/Counter")->GetComponent<Link>();
  // Written as `../Washer1/LoadArea` on Counter: one step up gives Shop, then the path goes down
  // to Shop/Washer1/LoadArea.
  EXPECT_EQ(counter->target.Get(), world.FindPath("Shop/Washer1/LoadArea"));
  EXPECT_EQ(counter->list[0].Get(), world.FindPath("Shop/Washer2"));
  // A JSON null in a list is an empty reference that keeps its place. It is neither a problem nor
  // dropped, so later entries would not shift.
  EXPECT_EQ(counter->list[1].Get(), nullptr);
  EXPECT_EQ(world.Find("Player")->GetComponent<Link>()->target.Get(), world.FindPath("Shop/Counter"));

  // Awake once for the active, none for the object placed inactive.
  EXPECT_EQ(counter->awakes, 1);
  // Link notes this inside Awake, so it is true only if the references were filled in before Awake
  // ran.
  EXPECT_TRUE(counter->targetSetAtAwake);
  EXPECT_EQ(world.FindPath("Shop/Washer2")->GetComponent<Link>()->awakes, 0);
}

// One row of the table below. `what` labels a failure, and `expected` is compared as a prefix, so
// a row may leave out the tail of a long message, such as the parser's own wording or the limits
// of a number range.
struct BadInput {
  const char* what;
  const char* level;     // the file's text
  const char* expected;  // the one problem reported, in full or its start
};

// Each case is a level with exactly one problem.
const BadInput kBadInputs[] = {
    {"invalid JSON", "{\"objects\": [\n  {\"name\": \"Shop\",}\n]}",
     "content/levels/bad.json: parse error at line 2, column 19"},
    {"unknown component type", R"({"objects": [{"name": "Shop", "children": [{"name": "W", "components": [{"type": "Nope"}]}]}]})",
     "content/levels/bad.json: Shop/W: unknown component type \"Nope\""},
    {"unknown field", R"({"objects": [{"name": "Shop", "components": [{"type": "Link", "Maxput": 4}]}]})",
     "content/levels/bad.json: Shop: Link.Maxput: unknown field"},
    {"unknown object key", R"({"objects": [{"name": "Shop", "postion": [0, 0, 0]}]})",
     "content/levels/bad.json: Shop: unknown field \"postion\""},
    {"wrong kind", R"({"objects": [{"name": "Shop", "children": [{"name": "W", "components": [{"type": "Link", "count": "four"}]}]}]})",
     "content/levels/bad.json: Shop/W: Link.count: expected a whole number"},
    {"number too large", R"({"objects": [{"name": "Shop", "components": [{"type": "Link", "count": 3000000000}]}]})",
     "content/levels/bad.json: Shop: Link.count: expected a whole number from"},
    {"unknown enumeration value", R"({"objects": [{"name": "Shop", "components": [{"type": "Link", "colour": "Green"}]}]})",
     "content/levels/bad.json: Shop: Link.colour: unknown value \"Green\""},
    {"bad position", R"({"objects": [{"name": "Shop", "position": [1, 2]}]})",
     "content/levels/bad.json: Shop: position: expected [x, y, z]"},
    {"broken reference", R"({"objects": [{"name": "Shop", "components": [{"type": "Link", "target": "Shop/Nothing"}]}]})",
     "content/levels/bad.json: Shop: Link.target: refers to nothing: \"Shop/Nothing\""},
    {"reference to an object without the component", R"({"objects": [{"name": "Shop", "components": [{"type": "Link", "peer": "Other"}]}, {"name": "Other"}]})",
     "content/levels/bad.json: Shop: Link.peer: \"Other\" has no Link"},
    {"ambiguous reference", R"({"objects": [{"name": "Shop", "children": [{"name": "A"}, {"name": "A"}], "components": [{"type": "Link", "target": "./A"}]}]})",
     "content/levels/bad.json: Shop: Link.target: \"./A\" is ambiguous: 2 objects named \"A\""},
    {"ambiguous top object", R"({"objects": [{"name": "Shop", "components": [{"type": "Link", "target": "Twin"}]}, {"name": "Twin"}, {"name": "Twin"}]})",
     "content/levels/bad.json: Shop: Link.target: \"Twin\" is ambiguous: 2 objects named \"Twin\""},
    {"missing prefab", R"({"objects": [{"name": "Shop", "children": [{"prefab": "Prefab/Machines/Dryer", "name": "D1"}]}]})",
     "content/levels/bad.json: Shop/D1: missing prefab \"Prefab/Machines/Dryer\""},
    {"override of a missing child", R"({"objects": [{"prefab": "Prefab/Machines/Washer", "overrides": {"Nope": {"active": false}}}]})",
     "content/levels/bad.json: Prefab/Machines/Washer: overrides: no child \"Nope\" in the prefab"},
    {"override of a missing component", R"({"objects": [{"prefab": "Prefab/Machines/Washer", "name": "W", "overrides": {"LoadArea": {"Link.count": 1}}}]})",
     "content/levels/bad.json: W/LoadArea: overrides: no Link on this object"},
    {"object without a name", R"({"objects": [{"children": []}]})",
     "content/levels/bad.json: an object needs a \"name\" text"},
    {"not a level", R"([1, 2])", "content/levels/bad.json: expected {\"objects\": [...]}"},
};

// All rows share one world and overwrite the same bad.json. That works only because a failed load
// builds nothing: an object left by one row would make the object count wrong for the rows after
// it.
TEST_F(LoaderTest, EveryBadInputIsReportedWithFileAndPathAndNothingIsBuilt) {
  for (const BadInput& c : kBadInputs) {
    SCOPED_TRACE(c.what);
    dir.Level("bad", c.level);
    LevelReport report = LoadLevel(world, res, "bad");
    // Exactly one problem is wanted, so a mistake must not set off follow-up messages. It is an
    // ASSERT because the next line reads the first entry.
    ASSERT_EQ(report.problems.size(), 1u) << Joined(report.problems);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // the message starts with the expected text.
    EXPECT_EQ(report.problems[0].rfind(c.expected, 0), 0u) << report.problems[0];
    EXPECT_TRUE(report.roots.empty());
    EXPECT_EQ(world.objectCount(), 0u);
  }
}

// An error in one object must not hide those in its siblings, nor a bad field the next field of
// the same component. Counter has two: 1.5 is not a whole number, and its target names nothing.
TEST_F(LoaderTest, SeveralProblemsInOneFileAreAllReported) {
  dir.Level("shop", R"({"objects": [{"name": "Shop", "children": [
    {"name": "Washer1", "children": [{"name": "LoadArea", "components": [{"type": "Link", "Maxput": 4}]}]},
    {"name": "Counter", "components": [{"type": "Link", "count": 1.5, "target": "../Nowhere"}]}
  ]}]})");
  LevelReport report = LoadLevel(world, res, "shop");
  // The order is checked as well: problems follow the objects through the file, and within Counter
  // the bad count comes before the broken reference.
  ASSERT_EQ(report.problems.size(), 3u) << Joined(report.problems);
  EXPECT_EQ(report.problems[0], "content/levels/shop.json: Shop/Washer1/LoadArea: Link.Maxput: unknown field");
  EXPECT_EQ(report.problems[1], "content/levels/shop.json: Shop/Counter: Link.count: expected a whole number");
  EXPECT_EQ(report.problems[2], "content/levels/shop.json: Shop/Counter: Link.target: refers to nothing: \"../Nowhere\"");
  EXPECT_EQ(world.objectCount(), 0u);
  world.Tick(1.0f / 60);  // and the world runs on
}

// Both instances report that their prefab is broken, but the prefab's own problem is listed a
// single time, right after the first instance that uses it.
TEST_F(LoaderTest, ABrokenPrefabIsReportedOnceWithItsOwnProblems) {
  dir.Prefab("Prefab/Broken", R"({"name": "Broken", "components": [{"type": "Link", "count": true}]})");
  dir.Level("shop", R"({"objects": [{"prefab": "Prefab/Broken", "name": "B1"}, {"prefab": "Prefab/Broken", "name": "B2"}]})");
  LevelReport report = LoadLevel(world, res, "shop");
  // Comparing the joined text as a whole checks the wording, the number and the order of the lines
  // at once.
  EXPECT_EQ(Joined(report.problems),
            "content/levels/shop.json: B1: prefab \"Prefab/Broken\" is broken\n"
            "content/prefabs/Prefab/Broken.json: Broken: Link.count: expected a whole number\n"
            "content/levels/shop.json: B2: prefab \"Prefab/Broken\" is broken\n");
}

TEST_F(LoaderTest, MissingOrUnsafeLevelNamesAreProblemsNotCrashes) {
  EXPECT_EQ(LoadLevel(world, res, "none").problems,
            std::vector<std::string>{"content/levels/none.json: cannot read the file"});
  // A name that climbs out of the levels folder has to fail. Only the failure is checked, so the
  // message may change without breaking this test.
  EXPECT_FALSE(LoadLevel(world, res, "../../etc/passwd").ok());
  EXPECT_EQ(world.objectCount(), 0u);
}

// Needs neither a world nor the fixture, since CheckContent is given just the content root and a
// function that registers the types. The Good prefab is valid by itself, so the bad override value
// must be reported against the level that wrote it.
TEST(CheckContentTest, ListsEveryPrefabAndLevelProblemOnce) {
  ContentDir dir;
  dir.Prefab("Prefab/Good", R"({"name": "Good", "components": [{"type": "Link"}]})");
  dir.Prefab("Prefab/Bad", R"({"name": "Bad", "components": [{"type": "Missing"}]})");
  dir.Level("shop", R"({"objects": [{"prefab": "Prefab/Good", "name": "G", "overrides": {".": {"Link.count": "x"}}}]})");
  const std::vector<std::string> problems = CheckContent(dir.root(), &RegisterTestTypes);
  // The prefab's problem comes before the level's, and the valid prefab adds no line.
  EXPECT_EQ(Joined(problems),
            "content/prefabs/Prefab/Bad.json: Bad: unknown component type \"Missing\"\n"
            "content/levels/shop.json: G: Link.count: expected a whole number\n");
  // Without the game's types, the same content names an unknown type.
  EXPECT_NE(Joined(CheckContent(dir.root())).find("unknown component type \"Link\""), std::string::npos);
}

}  // namespace
}  // namespace suds::loadertest
