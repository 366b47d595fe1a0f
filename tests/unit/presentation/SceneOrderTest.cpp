// Scene order: a depth-first walk's order (holder before held, siblings in order, an object's
// components in order), on a small tree as it is built and after objects move; and on the shipped
// shop, shuffled so that creation order and scene order part, the world's lookups by class put
// back into scene order give exactly what a walk of the whole scene gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ShippedGame.h"
#include "machines/BuyArea.h"
#include "machines/MachineCell.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Shape.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "presentation/SceneOrder.h"

namespace suds {
namespace {

class SceneOrderTree : public ::testing::Test {
 protected:
  // r1 { a { a1, a2 }, b }, r2 { c }
  void SetUp() override {
    world.MakeCurrent();
    r1 = world.CreateObject("r1");
    a = world.CreateObject("a", r1);
    a1 = world.CreateObject("a1", a);
    a2 = world.CreateObject("a2", a);
    b = world.CreateObject("b", r1);
    r2 = world.CreateObject("r2");
    c = world.CreateObject("c", r2);
  }
  struct Case {
    const char* first;
    const char* second;
    bool before;
  };
  void Expect(const std::vector<Case>& cases) {
    for (const Case& k : cases)
      EXPECT_EQ(SceneBefore(*world.Find(k.first), *world.Find(k.second)), k.before) << k.first << " / " << k.second;
  }

  World world;
  GameObject *r1, *a, *a1, *a2, *b, *r2, *c;
};

TEST_F(SceneOrderTree, FollowsTheWalkAsBuiltAndAfterMoves) {
  Expect({{"r1", "a", true},  {"a", "r1", false}, {"r1", "a2", true}, {"a1", "a2", true}, {"a2", "a1", false},
          {"a2", "b", true},  {"b", "a1", false}, {"c", "a1", false}, {"a2", "c", true},  {"r1", "r2", true},
          {"r2", "r1", false}, {"a", "a", false}});
  a1->SetParent(b);       // now under b: r1 { a { a2 }, b { a1 } }
  EXPECT_TRUE(SceneBefore(*a2, *a1));
  a->SetParent(nullptr);  // now the last root: r1 { b { a1 } }, r2 { c }, a { a2 }
  Expect({{"a1", "a2", true}, {"a2", "a1", false}, {"b", "a1", true}, {"r2", "a", true}, {"c", "a2", true},
          {"a1", "a", true}, {"a", "c", false}});
}

TEST_F(SceneOrderTree, ComponentsOfOneObjectInTheirOrder) {
  auto* first = b->AddComponent<Shape>();
  auto* second = b->AddComponent<Shape>();
  auto* under = a2->AddComponent<Shape>();
  EXPECT_TRUE(SceneBefore(*first, *second));
  EXPECT_FALSE(SceneBefore(*second, *first));
  EXPECT_FALSE(SceneBefore(*first, *first));
  EXPECT_TRUE(SceneBefore(*under, *first));  // made last, met first
  std::vector<Shape*> list{second, first, under};
  SortInSceneOrder(list);
  EXPECT_EQ(list, (std::vector<Shape*>{under, first, second}));
}

class SceneOrderShopTest : public test::ShippedGameTest<> {
 protected:
  World& world() { return _game->world(); }

  // The registry's components of T (with subclasses), sorted, against the whole-scene walk.
  template <class T>
  void ExpectSameAsWalk(const char* name) {
    for (const bool includeInactive : {false, true}) {
      std::vector<T*> walked, looked;
      world().FindObjectsOfType(walked, includeInactive);
      world().ForEachDerived<T>([&looked](T& t) { looked.push_back(&t); }, includeInactive);
      SortInSceneOrder(looked);
      EXPECT_FALSE(walked.empty()) << name;
      EXPECT_EQ(looked, walked) << name << (includeInactive ? ", inactive too" : "");
    }
  }
};

TEST_F(SceneOrderShopTest, LookupsPutInSceneOrderMatchTheWalkOnTheShuffledShop) {
  _game->RunSeconds(20);
  // Move every fifth object with a shape: to the roots' end, under an object made now, off.
  std::vector<GameObject*> moved;
  world().ForEachOfClass<Shape>([&moved](Shape& s) { moved.push_back(s.gameObject()); }, true);
  GameObject* late = world().CreateObject("Late");
  for (size_t i = 0; i < moved.size(); i += 5) {
    GameObject* o = moved[i];
    if (o->destroyed()) continue;
    if (i % 3 == 0) o->SetParent(nullptr);
    else if (i % 3 == 1) o->SetParent(late);
    else o->SetActive(!o->activeSelf());
  }
  late->AddComponent<Animator>();
  world().CreateObject("Bubble", world().roots().front())->AddComponent<Canvas>();
  ExpectSameAsWalk<Shape>("Shape");
  ExpectSameAsWalk<Canvas>("Canvas");
  ExpectSameAsWalk<Animator>("Animator");
  ExpectSameAsWalk<MachineCell>("MachineCell");
  ExpectSameAsWalk<BuyArea>("BuyArea");
  ExpectSameAsWalk<AudioSource>("AudioSource");
}

}  // namespace
}  // namespace suds
