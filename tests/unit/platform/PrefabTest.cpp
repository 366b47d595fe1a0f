// Prefab copies: references inside a copy point into that copy, components wake once and only
// after every field is set, and a broken prefab loads as null.
#include <gtest/gtest.h>

#include "LoaderTestContent.h"
#include "platform/Log.h"
#include "platform/Prefab.h"

namespace suds::loadertest {
namespace {

// Children that point at each other, by relative and absolute paths, and a list of references.
const char* kPair = R"({
  "name": "Pair",
  "components": [{"type": "Link", "list": ["./A", "Pair/B"], "target": "Pair/A/Deep"}],
  "children": [
    {"name": "A", "components": [{"type": "Link", "target": "../B", "peer": "../B", "count": 7}],
     "children": [{"name": "Deep"}]},
    {"name": "B", "components": [{"type": "Link", "target": "../A", "peer": "../A", "colour": "Blue"}]}
  ]
})";

class PrefabTest : public ::testing::Test {
 protected:
  ContentDir dir;
  Resources res{dir.root()};
  World world;
  void SetUp() override { RegisterTestTypes(res.registry()); }
};

TEST_F(PrefabTest, TwoCopiesOfChildrenThatReferenceEachOtherAreIndependent) {
  dir.Prefab("Prefab/Pair", kPair);
  const Prefab* prefab = res.LoadPrefab("Prefab/Pair");
  ASSERT_NE(prefab, nullptr);
  GameObject* holder = world.CreateObject("Holder");
  GameObject* one = res.Instantiate(*prefab, holder);
  GameObject* two = res.Instantiate(*prefab, holder);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->parent(), holder);

  for (GameObject* copy : {one, two}) {
    GameObject* a = copy->Find("A");
    GameObject* b = copy->Find("B");
    auto* la = a->GetComponent<Link>();
    auto* lb = b->GetComponent<Link>();
    auto* root = copy->GetComponent<Link>();
    EXPECT_EQ(la->target.Get(), b);
    EXPECT_EQ(la->peer.Get(), lb);
    EXPECT_EQ(lb->target.Get(), a);
    EXPECT_EQ(lb->peer.Get(), la);
    EXPECT_EQ(la->count, 7);
    EXPECT_EQ(lb->colour, Colour::Blue);
    ASSERT_EQ(root->list.size(), 2u);
    EXPECT_EQ(root->list[0].Get(), a);
    EXPECT_EQ(root->list[1].Get(), b);
    EXPECT_EQ(root->target.Get(), copy->Find("A/Deep"));
    // Woke once, after its references were in place.
    EXPECT_EQ(la->awakes, 1);
    EXPECT_TRUE(la->targetSetAtAwake);
  }

  // Changing or destroying one copy leaves the other untouched.
  world.Destroy(one);
  world.Tick(1.0f / 60);
  auto* twoA = two->Find("A")->GetComponent<Link>();
  EXPECT_EQ(twoA->target.Get(), two->Find("B"));
  EXPECT_EQ(twoA->peer.Get(), two->Find("B")->GetComponent<Link>());
}

TEST_F(PrefabTest, CopyUnderAnInactiveParentWakesWhenActivated) {
  dir.Prefab("Prefab/Pair", kPair);
  GameObject* pool = world.CreateObject("Pool");
  pool->SetActive(false);
  GameObject* copy = res.Instantiate(*res.LoadPrefab("Prefab/Pair"), pool);
  auto* la = copy->Find("A")->GetComponent<Link>();
  EXPECT_EQ(la->awakes, 0);
  pool->SetActive(true);
  EXPECT_EQ(la->awakes, 1);
}

TEST_F(PrefabTest, ReferencesNeverLeaveTheCopy) {
  // "../../Outside" would climb out of the copy into whatever holds it.
  dir.Prefab("Prefab/Escape", R"({"name": "Escape", "children": [
      {"name": "A", "components": [{"type": "Link", "target": "../../Outside"}]}]})");
  LogCapture log;
  EXPECT_EQ(res.LoadPrefab("Prefab/Escape"), nullptr);
  ASSERT_EQ(res.PrefabProblems("Prefab/Escape").size(), 1u);
  EXPECT_EQ(res.PrefabProblems("Prefab/Escape")[0],
            "content/prefabs/Prefab/Escape.json: Escape/A: Link.target: refers to nothing: \"../../Outside\"");
  EXPECT_EQ(log.Count("Escape.json"), 1);
  // A second load gives null again without checking (or logging) anew.
  EXPECT_EQ(res.LoadPrefab("Prefab/Escape"), nullptr);
  EXPECT_EQ(log.Count("Escape.json"), 1);
}

TEST_F(PrefabTest, NestedPrefabsAndAPrefabThatIncludesItself) {
  dir.Prefab("Prefab/Pair", kPair);
  dir.Prefab("Prefab/Shelf", R"({"name": "Shelf", "components": [{"type": "Link", "target": "./Left/B"}],
      "children": [{"prefab": "Prefab/Pair", "name": "Left"}, {"prefab": "Prefab/Pair", "name": "Right"}]})");
  dir.Prefab("Prefab/Loop", R"({"name": "Loop", "children": [{"prefab": "Prefab/Loop"}]})");

  const Prefab* shelf = res.LoadPrefab("Prefab/Shelf");
  ASSERT_NE(shelf, nullptr);
  GameObject* copy = res.Instantiate(world, *shelf);
  EXPECT_EQ(copy->GetComponent<Link>()->target.Get(), copy->Find("Left/B"));
  // Each nested copy resolves inside itself.
  EXPECT_EQ(copy->Find("Right/A")->GetComponent<Link>()->target.Get(), copy->Find("Right/B"));

  LogCapture log;
  EXPECT_EQ(res.LoadPrefab("Prefab/Loop"), nullptr);
  EXPECT_NE(Joined(res.PrefabProblems("Prefab/Loop")).find("Loop/Prefab/Loop: prefab \"Prefab/Loop\" includes itself"),
            std::string::npos);
}

}  // namespace
}  // namespace suds::loadertest
