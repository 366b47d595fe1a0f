// The carry stack: receiving, the top and sorting hand-overs, the re-lay, delivering the whole pile.
#include <gmock/gmock.h>

#include "unit/carry/CarryTestScene.h"

namespace suds::testing {
namespace {

using ::testing::ElementsAre;
using Items = std::vector<CarryItem*>;

// Exercises a carrier's pile from receiving items to handing them over. Give fills the pile and
// returns the items bottom to top, and the tests compare what comes out with those pointers. Mixed
// shoes, and print cloth when one colour is wanted, are sorted out from anywhere in the pile,
// while other hand-overs come off the top. After each change the held kind, the count and the pile
// height have to agree with the items left.
class RoleTest : public CarryTestScene {
 protected:
  void SetUp() override {
    CarryTestScene::SetUp();
    role = MakeCarrier<Role>("Porter");
  }
  float LocalY(CarryItem* item) { return item->transform().localPosition.y; }

  Role* role = nullptr;
};

TEST_F(RoleTest, AnItemGlidesOntoTheTopOfThePileUnderTheAnchor) {
  Items items = Give(role, {CarryType::CleanClothes, CarryType::CleanClothes});
  EXPECT_EQ(role->GetCarryType(), CarryType::CleanClothes);
  EXPECT_FLOAT_EQ(role->CarryHeight(), 0.2f);
  // Checked before a frame has run: the parent and the pile height are settled on receiving, and
  // only the item's position lags behind during the glide.
  EXPECT_EQ(items[1]->gameObject()->parent(), role->_CothesRoot.Get());
  Frames(15);  // 0.25 s: past the 0.2 s glide
  EXPECT_FLOAT_EQ(LocalY(items[0]), 0.0f);
  EXPECT_FLOAT_EQ(LocalY(items[1]), 0.1f);
}

TEST_F(RoleTest, MixedShoesHandOverOnlyTheAskedKindAndReLayThePile) {
  Items shoes = Give(role, {CarryType::DirtyShoes, CarryType::WetShoes, CarryType::DirtyShoes, CarryType::WetShoes});
  // The pile's kind is that of the item received last, but CheckCarry also finds the other kind of
  // shoe further down.
  ASSERT_EQ(role->GetCarryType(), CarryType::WetShoes);
  EXPECT_TRUE(role->CheckCarry(CarryType::DirtyShoes));

  Items given;
  // Five are wanted and two are there. Handing over fewer than wanted still returns true.
  EXPECT_TRUE(role->TryGiveCarry(given, CarryType::WetShoes, 5, true, false));
  EXPECT_THAT(given, ElementsAre(shoes[3], shoes[1]));  // top one first
  // The list keeps its bottom-to-top order, although the re-lay gives shoes[2], the last in it,
  // the lowest place.
  EXPECT_THAT(role->CarryItems(), ElementsAre(shoes[0], shoes[2]));
  EXPECT_EQ(role->GetCarryType(), CarryType::DirtyShoes);
  // Re-laid at once: the top of the stack lowest.
  EXPECT_FLOAT_EQ(LocalY(shoes[2]), 0.0f);
  EXPECT_FLOAT_EQ(LocalY(shoes[0]), 0.1f);
  // Two items of 0.1 remain, so the height is 0.2.
  EXPECT_FLOAT_EQ(role->CarryHeight(), 0.2f);
  EXPECT_FALSE(role->CheckCarry(CarryType::WetShoes));
}

TEST_F(RoleTest, PrintClothSortsByColourUnlessSeveralColoursAreWanted) {
  Items cloth = Give(role, {CarryType::RedPrintCloth, CarryType::BluePrintCloth, CarryType::BluePrintCloth});
  Items given;
  // The last argument is false, so colours are kept apart: the red piece is pulled out from under
  // two blue ones, which stay although three were wanted.
  EXPECT_TRUE(role->TryGiveCarry(given, CarryType::RedPrintCloth, 3, true, false));
  EXPECT_THAT(given, ElementsAre(cloth[0]));
  EXPECT_THAT(role->CarryItems(), ElementsAre(cloth[1], cloth[2]));
  EXPECT_EQ(role->GetCarryType(), CarryType::BluePrintCloth);
}

TEST_F(RoleTest, PrintClothWithSeveralColoursWantedComesOffTheTop) {
  Items cloth = Give(role, {CarryType::RedPrintCloth, CarryType::BluePrintCloth, CarryType::BluePrintCloth});
  Items given;
  // With the last argument true any colour will do, so the blue pieces on top go first although
  // red was asked for.
  EXPECT_TRUE(role->TryGiveCarry(given, CarryType::RedPrintCloth, 3, true, true));
  EXPECT_THAT(given, ElementsAre(cloth[2], cloth[1], cloth[0]));
  EXPECT_TRUE(role->CheckEmpty());
  EXPECT_EQ(role->GetCarryType(), CarryType::Empty);
}

TEST_F(RoleTest, TopPathTakesOnlyTheHeldKindAndUpToWanted) {
  Items clothes = Give(role, {CarryType::CleanClothes, CarryType::CleanClothes, CarryType::CleanClothes});
  Items given;
  // A kind that isn't held is refused as a whole, and the list comes back empty.
  EXPECT_FALSE(role->TryGiveCarry(given, CarryType::IroningClothes, 3, true, false));
  EXPECT_TRUE(given.empty());
  EXPECT_EQ(role->CarryCount(), 3);

  // Two of three go, top first. The one left keeps the pile's kind and a height of 0.1.
  EXPECT_TRUE(role->TryGiveCarry(given, CarryType::CleanClothes, 2, true, false));
  EXPECT_THAT(given, ElementsAre(clothes[2], clothes[1]));
  EXPECT_THAT(role->CarryItems(), ElementsAre(clothes[0]));
  EXPECT_EQ(role->GetCarryType(), CarryType::CleanClothes);
  EXPECT_FLOAT_EQ(role->CarryHeight(), 0.1f);
}

TEST_F(RoleTest, WantedZeroOrNegativeHandsOverNothing) {
  struct Case {
    CarryType held;
    int wanted;
  };
  // The held kinds cover the plain, shoe and print cloth hand-overs, since a count of zero has to
  // be refused on each path.
  for (Case c : {Case{CarryType::CleanClothes, 0}, Case{CarryType::CleanClothes, -1}, Case{CarryType::WetShoes, 0},
                 Case{CarryType::WetShoes, -1}, Case{CarryType::BluePrintCloth, 0}}) {
    // A fresh carrier for each case, so that items kept from the case before don't add to the
    // count.
    Role* r = MakeCarrier<Role>("Carrier");
    Give(r, {c.held, c.held});
    Items given{MakeItem(CarryType::Cloth)};  // the list is always made new
    EXPECT_FALSE(r->TryGiveCarry(given, c.held, c.wanted, true, false)) << EnumName(c.held) << " " << c.wanted;
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(r->CarryCount(), 2);
    EXPECT_EQ(r->GetCarryType(), c.held);
  }
}

TEST_F(RoleTest, EmptyingThePileFreesItForAnyKind) {
  Give(role, {CarryType::CleanClothes});
  Items given;
  ASSERT_TRUE(role->TryGiveCarry(given, CarryType::CleanClothes, 5, true, false));
  // The kind must fall back to Empty with the last item, or the pile would go on refusing other
  // kinds.
  EXPECT_EQ(role->GetCarryType(), CarryType::Empty);
  EXPECT_FLOAT_EQ(role->CarryHeight(), 0.0f);
  EXPECT_FALSE(role->TryGiveCarry(given, CarryType::CleanClothes, 5, true, false));
}

TEST_F(RoleTest, DeliveryAllCarryReturnsBottomToTopAndEmptiesThePile) {
  Items abc = Give(role, {CarryType::CleanClothes, CarryType::CleanClothes, CarryType::CleanClothes});
  // A kind that doesn't match returns an empty list and leaves the pile as it was.
  EXPECT_TRUE(role->DeliveryAllCarry(CarryType::IroningClothes).empty());
  EXPECT_EQ(role->CarryCount(), 3);

  // Bottom to top, the reverse of the order in which TryGiveCarry hands over.
  EXPECT_THAT(role->DeliveryAllCarry(CarryType::CleanClothes), ElementsAre(abc[0], abc[1], abc[2]));
  EXPECT_TRUE(role->CheckEmpty());
  EXPECT_EQ(role->GetCarryType(), CarryType::Empty);
  EXPECT_FLOAT_EQ(role->CarryHeight(), 0.0f);
}

TEST_F(RoleTest, CheckCarryTreatsPrintColoursAsOneAndShoesByItem) {
  EXPECT_FALSE(role->CheckCarry(CarryType::CleanClothes));  // empty
  Give(role, {CarryType::BluePrintCloth});
  // A blue piece answers for red as well, though TryGiveCarry can still tell the two apart.
  EXPECT_TRUE(role->CheckCarry(CarryType::RedPrintCloth));
  EXPECT_FALSE(role->CheckCarry(CarryType::CleanClothes));
}

TEST_F(RoleTest, ItemsDestroyedBehindThePileAreNotCounted) {
  Items items = Give(role, {CarryType::CleanClothes, CarryType::CleanClothes});
  world.Destroy(items[1]->gameObject());
  Frames(1);
  EXPECT_EQ(role->CarryCount(), 1);
  // Without a kind the whole pile goes, and the destroyed item is left out instead of coming back
  // as null.
  EXPECT_THAT(role->DeliveryAllCarry(), ElementsAre(items[0]));
}

}  // namespace
}  // namespace suds::testing
