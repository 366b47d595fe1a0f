// Item prices, pools and the looks of carried items.
#include <gmock/gmock.h>

#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/ObjectPools.h"
#include "platform/World.h"

namespace suds {
namespace {

TEST(GetCarryPriceTest, ProductsAreSinglePrecisionAndTruncated) {
  World world;
  ConfigData& c = GameMgr::Config();
  c.ClothesPrice = 10;
  c.PrintPriceRatio = 2.5f;
  c.CarpetPriceRatio = 75;
  struct Case {
    float ironRatio;
    CarryType type;
    int price;
  };
  for (Case k : {Case{1.25f, CarryType::IroningClothes, 12}, Case{0.99f, CarryType::IroningClothes, 9},
                 Case{1.25f, CarryType::CleanClothes, 10}, Case{1.25f, CarryType::BluePrintCloth, 25},
                 Case{1.25f, CarryType::RedPrintCloth, 25}, Case{1.25f, CarryType::CleanCarpet, 750},
                 Case{1.25f, CarryType::PrintClothes, 0}, Case{1.25f, CarryType::DirtyClothes, 0},
                 Case{1.25f, CarryType::DirtyShoes, 0}, Case{1.25f, CarryType::Cloth, 0},
                 Case{1.25f, CarryType::Empty, 0}}) {
    c.IronPriceRatio = k.ironRatio;
    EXPECT_EQ(GameMgr::GetCarryPrice(k.type), k.price) << EnumName(k.type) << " at " << k.ironRatio;
  }
}

TEST(GetCarryPriceTest, AProductBeyondThePurseIsHeldAtItsTop) {
  World world;
  GameMgr::Config().ClothesPrice = 2000000000;
  GameMgr::Config().CarpetPriceRatio = 75;
  EXPECT_EQ(GameMgr::GetCarryPrice(CarryType::CleanCarpet), 2147483647);
}

class ObjectPoolsTest : public ::testing::Test {
 protected:
  ObjectPoolsTest() {
    holder = world.CreateObject("Holder");
    holder->SetActive(false);
    pool = ObjectPools(holder, [this](World& w) {
      ++made;
      return w.CreateObject("Shirt" + std::to_string(made));
    });
    hands = world.CreateObject("Hands");
    hands->transform().localPosition = {5, 1, 5};
  }

  World world;
  GameObject* holder = nullptr;
  GameObject* hands = nullptr;
  ObjectPools pool;
  int made = 0;
};

TEST_F(ObjectPoolsTest, AnEmptyPoolMakesANewCopyOnEveryGet) {
  GameObject* a = pool.Get(hands);
  GameObject* b = pool.Get(hands);
  EXPECT_NE(a, b);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(a->parent(), hands);
}

TEST_F(ObjectPoolsTest, StoredObjectsComeBackInTheOrderTheyWereStored) {
  GameObject* a = pool.Get(hands);
  GameObject* b = pool.Get(hands);
  GameObject* c = pool.Get(hands);
  pool.Store(b);
  pool.Store(c);
  pool.Store(a);
  EXPECT_EQ(b->parent(), holder);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(pool.Get(hands), b);
  EXPECT_EQ(pool.Get(hands), c);
  EXPECT_EQ(pool.Get(hands), a);
  EXPECT_EQ(made, 3);
}

TEST_F(ObjectPoolsTest, GetPlacesTheObjectAtZeroUnderItsNewParent) {
  GameObject* a = pool.Get(hands);
  a->SetParent(nullptr);
  a->transform().SetPosition({40, 3, -20});
  a->transform().SetEulerAngles({0, 90, 0});
  pool.Store(a);
  ASSERT_EQ(pool.Get(hands), a);
  EXPECT_EQ(a->transform().localPosition, glm::vec3(0.0f));
  EXPECT_EQ(a->transform().localRotation, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(ObjectPoolsTest, StoringAnIdleObjectAgainDoesNotHandItOutTwice) {
  GameObject* a = pool.Get(hands);
  pool.Store(a);
  pool.Store(a);
  pool.Store(nullptr);
  EXPECT_EQ(pool.IdleCount(), 1u);
  EXPECT_EQ(pool.Get(hands), a);
  EXPECT_NE(pool.Get(hands), a);
}

TEST_F(ObjectPoolsTest, ClearDestroysTheIdleObjects) {
  GameObject* a = pool.Get(hands);
  Ref<GameObject> kept = a;
  pool.Store(a);
  pool.Clear();
  world.Tick(1.0f / 60);
  EXPECT_FALSE(kept);
  EXPECT_EQ(pool.IdleCount(), 0u);
}

TEST(CarriedItemLooksTest, ClothesShowTheirKindAndLoseTheirColour) {
  World world;
  GameObject* shirt = world.CreateObject("Shirt");
  GameObject* dirt = world.CreateObject("Dirt", shirt);
  GameObject* ironed = world.CreateObject("Ironed", shirt);
  Clothes* clothes = shirt->AddComponent<Clothes>();
  clothes->_dirtyObj = dirt;
  clothes->_ironingObj = ironed;
  struct Case {
    CarryType type;
    bool dirty, ironed;
  };
  for (Case c : {Case{CarryType::DirtyClothes, true, false}, Case{CarryType::IroningClothes, false, true},
                 Case{CarryType::CleanClothes, false, false}}) {
    clothes->Color = CarryColor::Red;
    clothes->SetType(c.type);
    EXPECT_EQ(clothes->Type, c.type);
    EXPECT_EQ(dirt->activeSelf(), c.dirty) << EnumName(c.type);
    EXPECT_EQ(ironed->activeSelf(), c.ironed) << EnumName(c.type);
    EXPECT_EQ(clothes->Color, CarryColor::Default);
  }
  clothes->SetColor(CarryColor::Blue);
  EXPECT_EQ(clothes->Color, CarryColor::Default);
}

TEST(CarriedItemLooksTest, ClothesPickOneOfFourMaterialsOnceForTheirWholeLife) {
  World world;
  Clothes* clothes = world.CreateObject("Shirt")->AddComponent<Clothes>();
  world.Tick(1.0f / 60);
  const int picked = clothes->MaterialIndex;
  EXPECT_GE(picked, 0);
  EXPECT_LT(picked, 4);
  world.Tick(1.0f / 60);
  EXPECT_EQ(clothes->MaterialIndex, picked);
}

TEST(CarriedItemLooksTest, PrintedClothWearsBlueOrRedAndKeepsItsMaterialOtherwise) {
  World world;
  Cloth* cloth = world.CreateObject("Cloth")->AddComponent<Cloth>();
  cloth->SetColor(CarryColor::Red);
  EXPECT_EQ(cloth->MaterialIndex, 1);
  cloth->SetColor(CarryColor::Green);
  EXPECT_EQ(cloth->Color, CarryColor::Green);
  EXPECT_EQ(cloth->MaterialIndex, 1);
  cloth->SetColor(CarryColor::Blue);
  EXPECT_EQ(cloth->MaterialIndex, 0);
  EXPECT_EQ(cloth->Type, CarryType::Empty);
  cloth->SetType(CarryType::CleanClothes);  // a plain item's kind comes from its template
  EXPECT_EQ(cloth->Type, CarryType::Empty);
}

}  // namespace
}  // namespace suds
