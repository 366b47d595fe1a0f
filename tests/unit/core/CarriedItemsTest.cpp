// Item prices, pools and the looks of carried items.
#include <gmock/gmock.h>

#include "core/CarryItem.h"
#include "core/ItemLedger.h"
#include "core/TemplateSource.h"
#include "shop/GameMgr.h"
#include "core/ObjectPools.h"
#include "platform/World.h"

namespace suds {
namespace {

// Follows carried items through their prices, their pools and their looks. Prices are products of
// the shared config, cut to whole numbers and held at the int limit. A pool keeps idle objects
// under an inactive holder, while an item that leaves play at an exit becomes a spare of its
// template, which the pool revives before it builds a new copy. Destroyed and spared items settle
// when the world ticks, so a tick stands between leaving and checking. The looks tests tie an
// item's kind and colour to its child objects and material.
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
  // The fraction is cut, not rounded: 10 x 1.25 = 12.5 gives 12 and 10 x 0.99 = 9.9 gives 9.
  // Carpets come to 10 x 75 = 750, and kinds without a price of their own give 0.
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
  // 2000000000 x 75 is 150000000000, far beyond an int, so the result has to be limited before it
  // is converted.
  GameMgr::Config().ClothesPrice = 2000000000;
  GameMgr::Config().CarpetPriceRatio = 75;
  EXPECT_EQ(GameMgr::GetCarryPrice(CarryType::CleanCarpet), 2147483647);
}

// Fixture for a pool fed by a counting factory. `made` tells a newly built object from one handed
// out again. The holder is inactive, which switches off whatever is stored under it, and the hands
// stand away from the origin so that a local zero differs from a world zero.
class ObjectPoolsTest : public ::testing::Test {
 protected:
  ObjectPoolsTest() {
    holder = world.CreateObject("Holder");
    holder->SetActive(false);
    // Assigned in the constructor body because the holder has to exist first. The factory captures
    // `this`, so the pool must not be used after the fixture is gone.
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
  // Stored in a different order from the one they were made in, so that the gets below show first
  // in, first out rather than the order of creation.
  pool.Store(b);
  pool.Store(c);
  pool.Store(a);
  EXPECT_EQ(b->parent(), holder);
  // Nothing is switched off on the object itself as far as this checks: it is inactive in the
  // hierarchy because its holder is.
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(pool.Get(hands), b);
  EXPECT_EQ(pool.Get(hands), c);
  EXPECT_EQ(pool.Get(hands), a);
  EXPECT_EQ(made, 3);
}

TEST_F(ObjectPoolsTest, GetPlacesTheObjectAtZeroUnderItsNewParent) {
  GameObject* a = pool.Get(hands);
  // Detached, moved and turned first, so that the zeros below can only come from Get.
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
  // A second entry for the same object would let two callers hold it at once. The repeat and the
  // null are both ignored, so one object is idle and the second Get has to build another.
  pool.Store(a);
  pool.Store(nullptr);
  EXPECT_EQ(pool.IdleCount(), 1u);
  EXPECT_EQ(pool.Get(hands), a);
  EXPECT_NE(pool.Get(hands), a);
}

TEST_F(ObjectPoolsTest, ClearDestroysTheIdleObjects) {
  GameObject* a = pool.Get(hands);
  // A Ref reads as null once its object is destroyed, which the raw pointer can't show.
  Ref<GameObject> kept = a;
  pool.Store(a);
  pool.Clear();
  // The idle object goes when the frame runs, so the Ref is checked after a tick.
  world.Tick(1.0f / 60);
  EXPECT_FALSE(kept);
  EXPECT_EQ(pool.IdleCount(), 0u);
}

// Items a pool made leave play at an exit as destroyed ones do, and come back as new ones.
class ItemSparesTest : public ::testing::Test {
 protected:
  static constexpr const char* kPath = "Prefab/CarryItem/Clothes";
  ItemSparesTest() {
    world.MakeCurrent();
    // Both looks start switched off, and the two references point into the copy's own tree. A
    // revived copy has to come back in this state with those references intact.
    TemplateSource::Instance().Register(kPath, [](World& w) {
      GameObject* shirt = w.CreateObject("Shirt");
      GameObject* dirt = w.CreateObject("Dirt", shirt);
      GameObject* ironed = w.CreateObject("Ironed", shirt);
      dirt->SetActive(false);
      ironed->SetActive(false);
      Clothes* c = shirt->AddComponent<Clothes>();
      c->Type = CarryType::CleanClothes;
      c->_dirtyObj = dirt;
      c->_ironingObj = ironed;
      return shirt;
    });
    GameObject* idle = world.CreateObject("Idle");
    idle->SetActive(false);
    // Built from a template path instead of a factory, so spares and built copies can be counted
    // under that path.
    pool = ObjectPools(idle, std::string(kPath));
    hands = world.CreateObject("Hands");
    hands->transform().localPosition = {5, 1, 5};
  }
  // Returns null when the pool has nothing to give, so callers assert the result before using it.
  Clothes* Take() {
    GameObject* obj = pool.Get(hands);
    return obj ? obj->GetComponent<Clothes>() : nullptr;
  }
  void Tick() { world.Tick(1.0f / 60); }

  World world;
  ObjectPools pool;
  GameObject* hands = nullptr;
};

TEST_F(ItemSparesTest, AnItemThatLeavesAtAnExitComesBackAsANewOne) {
  // The exits share one world and one pool: the item left out at the end of a round becomes the
  // spare that the next round revives. The ledger is therefore compared with a count read in each
  // round.
  for (ItemExit exit : {ItemExit::Delivery, ItemExit::Donation, ItemExit::VIPDeparture}) {
    SCOPED_TRACE(static_cast<int>(exit));
    Clothes* shirt = Take();
    ASSERT_TRUE(shirt);
    Tick();
    // Kind and position are changed from the template's, so that the checks after the revival
    // prove a reset.
    shirt->SetType(CarryType::IroningClothes);
    shirt->transform().localPosition = {0, 2, 0};
    // Taken before the item leaves. It must turn null and stay null even when the same object is
    // back in play, so that holders of old references don't take the revived item for theirs.
    Ref<CarryItem> before = shirt;
    const int64_t left = ItemLedger::Of(world).Left(exit);
    const int built = TemplateCopies::Instance().BuiltCount();

    // The exit is recorded here and the item turns into a spare by the end of the tick. Checking
    // sooner would look at an unfinished state.
    DestroyItem(*shirt, exit);
    Tick();
    EXPECT_FALSE(before) << "it left play as a destroyed item does";
    EXPECT_EQ(ItemLedger::Of(world).Left(exit), left + 1);
    EXPECT_EQ(ItemLedger::Of(world).Strays(), 0);
    EXPECT_EQ(TemplateCopies::Instance().SpareCount(kPath), 1);
    std::vector<CarryItem*> inPlay;
    world.FindObjectsOfType(inPlay, true);
    EXPECT_TRUE(inPlay.empty()) << "a spare is not an item in play";

    Clothes* again = Take();
    // The same address comes back and the built count doesn't move, which together show a revival.
    ASSERT_EQ(again, shirt) << "the spare is revived, not a new copy built";
    EXPECT_EQ(TemplateCopies::Instance().BuiltCount(), built);
    EXPECT_FALSE(before) << "old references stay null";
    EXPECT_EQ(again->Type, CarryType::CleanClothes);
    EXPECT_EQ(again->Color, CarryColor::Default);
    EXPECT_EQ(again->exit, ItemExit::None);
    EXPECT_FALSE(again->_ironingObj.Get()->activeSelf()) << "the template's look";
    EXPECT_EQ(again->gameObject()->parent(), hands);
    EXPECT_EQ(again->transform().localPosition, glm::vec3(0.0f));
    // Switching the kind reaches the dirt object through the revived item's own reference.
    again->SetType(CarryType::DirtyClothes);
    ASSERT_TRUE(again->_dirtyObj.Get()) << "its references into its own tree hold";
    EXPECT_TRUE(again->_dirtyObj.Get()->activeSelf());
    Tick();
    EXPECT_GE(again->MaterialIndex, 0);
    EXPECT_LT(again->MaterialIndex, 4);
    // A revived item is counted again when it leaves, so the ledger counts departures and not
    // objects: left + 2 after two.
    DestroyItem(*again, exit);
    Tick();
    EXPECT_EQ(ItemLedger::Of(world).Left(exit), left + 2);
  }
}

TEST_F(ItemSparesTest, ItemsThatLeaveBeforeTheirCarrierInTheSameFrameAreKept) {
  // A departing VIP: its items leave first, then it goes (for good, or recycled itself).
  for (bool carrierRecycled : {false, true}) {
    SCOPED_TRACE(carrierRecycled);
    GameObject* carrier = world.CreateObject("VIP");
    GameObject* carrierHome = world.CreateObject("VIPs");
    carrierHome->SetActive(false);
    GameObject* carrierHands = world.CreateObject("Hands", carrier);
    Clothes* a = Take();
    Clothes* b = Take();
    ASSERT_TRUE(a && b);
    // Hung under the carrier, so that the items would go down with it if leaving first didn't take
    // them out of its tree.
    a->gameObject()->SetParent(carrierHands, false);
    b->gameObject()->SetParent(carrierHands, false);
    // Read after both items are taken. In the second round the pool has to build them, because the
    // first round's two are still out in the hands.
    const int built = TemplateCopies::Instance().BuiltCount();
    // The items leave before their carrier and within the same frame. No tick may come between,
    // since that order is what is being tested.
    DestroyItem(*a, ItemExit::VIPDeparture);
    DestroyItem(*b, ItemExit::VIPDeparture);
    if (carrierRecycled) {
      world.Recycle(carrier, carrierHome);
    } else {
      world.Destroy(carrier);
    }
    Tick();
    EXPECT_EQ(TemplateCopies::Instance().SpareCount(kPath), 2);
    // Spares come back last in, first out: a left first, so b returns first. The pool's idle
    // objects follow the opposite order.
    EXPECT_EQ(Take(), b);
    EXPECT_EQ(Take(), a);
    EXPECT_EQ(TemplateCopies::Instance().BuiltCount(), built);
  }
  // Two items in each of two rounds make 4.
  EXPECT_EQ(ItemLedger::Of(world).Left(ItemExit::VIPDeparture), 4);
  EXPECT_EQ(ItemLedger::Of(world).Strays(), 0);
}

TEST_F(ItemSparesTest, WarmedSparesCoverTheFirstItemsAndAnItemFromNoPoolIsFreed) {
  // Builds three copies ahead of need. The three takes below use them up without the built count
  // moving.
  pool.WarmSpares(3);
  Tick();
  const int built = TemplateCopies::Instance().BuiltCount();
  EXPECT_EQ(TemplateCopies::Instance().SpareCount(kPath), 3);
  EXPECT_EQ(ItemLedger::Of(world).Strays(), 0) << "a warmed spare never entered play";
  for (int i = 0; i < 3; ++i) {
    Clothes* shirt = Take();
    ASSERT_TRUE(shirt);
    EXPECT_EQ(shirt->Type, CarryType::CleanClothes);
  }
  EXPECT_EQ(TemplateCopies::Instance().BuiltCount(), built);

  // Made without a pool, so there is no template to keep it for: it is destroyed for good and the
  // spare count stays 0, but the ledger still counts its exit.
  Clothes* loose = world.CreateObject("Loose")->AddComponent<Clothes>();
  Ref<CarryItem> ref = loose;
  DestroyItem(*loose, ItemExit::Delivery);
  Tick();
  EXPECT_FALSE(ref);
  EXPECT_EQ(TemplateCopies::Instance().SpareCount(kPath), 0);
  EXPECT_EQ(ItemLedger::Of(world).Left(ItemExit::Delivery), 1);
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
    // Set to red in every case, so that the Default found below shows SetType clearing the colour.
    clothes->Color = CarryColor::Red;
    clothes->SetType(c.type);
    EXPECT_EQ(clothes->Type, c.type);
    EXPECT_EQ(dirt->activeSelf(), c.dirty) << EnumName(c.type);
    EXPECT_EQ(ironed->activeSelf(), c.ironed) << EnumName(c.type);
    EXPECT_EQ(clothes->Color, CarryColor::Default);
  }
  // Clothes take no colour from SetColor either.
  clothes->SetColor(CarryColor::Blue);
  EXPECT_EQ(clothes->Color, CarryColor::Default);
}

TEST(CarriedItemLooksTest, ClothesPickOneOfFourMaterialsOnceForTheirWholeLife) {
  World world;
  Clothes* clothes = world.CreateObject("Shirt")->AddComponent<Clothes>();
  // The material is picked during the first tick, so MaterialIndex means nothing before it. Later
  // ticks must leave the pick alone.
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
  // Green has no material of its own: the colour is stored, but index 1 stays from red. Blue is
  // index 0.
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
