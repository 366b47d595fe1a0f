// The one stack of held items: holes left by destroyed items, the layout, gliding in and landing,
// and a glide that outlives its stack.
#include <gmock/gmock.h>

#include <memory>

#include "carry/ItemStack.h"
#include "unit/carry/CarryTestScene.h"

namespace suds::testing {
namespace {

using ::testing::ElementsAre;

// Runs a stack of held items inside a scene world: items are placed or glided in, and the tests
// read back the stack's order, the items' parents and their local heights. SetUp gives the shared
// stack an anchor away from the origin, and heights are read in the anchor's local space.
// Destroying and gliding take effect as frames run, so tests that rely on either step frames
// before checking. The last test leaves the stack out and checks the bound tween callback in a
// world of its own.
class ItemStackTest : public CarryTestScene {
 protected:
  void SetUp() override {
    CarryTestScene::SetUp();
    anchor = world.CreateObject("Anchor");
    anchor->transform().localPosition = {5, 0, 0};
    stack.SetAnchor(anchor);
  }
  float LocalY(CarryItem* item) { return item->transform().localPosition.y; }

  GameObject* anchor = nullptr;
  ItemStack stack;
};

TEST_F(ItemStackTest, ADestroyedItemLeavesAHoleThatKeepsIndexesUntilPruned) {
  CarryItem* a = MakeItem(CarryType::CleanClothes);
  CarryItem* b = MakeItem(CarryType::CleanClothes);
  CarryItem* c = MakeItem(CarryType::CleanClothes);
  for (CarryItem* item : {a, b, c}) stack.Place(item);
  world.Destroy(c->gameObject());
  world.Destroy(a->gameObject());
  Frames(1);

  // Size counts holes and Count only live items: with slots 0 and 2 destroyed that is 3 against 1,
  // and b keeps index 1. Top passes over the hole above b.
  EXPECT_EQ(stack.Size(), 3);
  EXPECT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.At(0), nullptr);
  EXPECT_EQ(stack.At(1), b);
  EXPECT_EQ(stack.At(7), nullptr);  // out of range reads as a hole, never past the end
  EXPECT_EQ(stack.Top(), b);
  EXPECT_THAT(stack.Items(), ElementsAre(b));
  // Pruning closes the holes, so Size drops from 3 to 1 and indexes read earlier no longer hold.
  stack.Prune();
  EXPECT_EQ(stack.Size(), 1);
  EXPECT_EQ(stack.Pop(), b);
  EXPECT_EQ(stack.Pop(), nullptr);
}

TEST_F(ItemStackTest, PlacedItemsRestOneThicknessApartFromTheFirstSlot) {
  struct Case {
    int firstSlot;
    float bottom, second;
  };
  // An item's height is its slot number times the thickness: from first slot 1, a lies at 1 x 0.15
  // and b at 2 x 0.15 = 0.30.
  for (Case c : {Case{0, 0.0f, 0.15f}, Case{1, 0.15f, 0.30f}}) {
    ItemStack s;
    s.SetAnchor(anchor);
    s.SetFirstSlot(c.firstSlot);
    CarryItem* a = MakeItem(CarryType::CleanClothes, 0.15f);
    CarryItem* b = MakeItem(CarryType::CleanClothes, 0.15f);
    // Tilted beforehand, so that w = 1 (no rotation) at the end shows that Place resets it.
    a->transform().localRotation = glm::quat(glm::vec3(0.5f, 0, 0));
    s.Place(a);
    s.Place(b);
    EXPECT_EQ(a->gameObject()->parent(), anchor);
    EXPECT_FLOAT_EQ(LocalY(a), c.bottom) << "first slot " << c.firstSlot;
    EXPECT_FLOAT_EQ(LocalY(b), c.second) << "first slot " << c.firstSlot;
    EXPECT_FLOAT_EQ(a->transform().localRotation.w, 1.0f);  // laid upright
  }
}

TEST_F(ItemStackTest, WithoutAnAnchorItemsAreLaidOnTheFallback) {
  GameObject* holder = world.CreateObject("Holder");
  GameObject* gone = world.CreateObject("Gone");
  // The second argument is the fallback, used once the first object has been destroyed.
  stack.SetAnchor(gone, holder);
  world.Destroy(gone);
  Frames(1);
  CarryItem* item = MakeItem(CarryType::CleanClothes);
  stack.Place(item);
  EXPECT_EQ(stack.Anchor(), holder);
  EXPECT_EQ(item->gameObject()->parent(), holder);
}

TEST_F(ItemStackTest, AnItemJoiningOnArrivalTakesItsSlotAtOnceAndJoinsWhenItLands) {
  CarryItem* first = MakeItem(CarryType::CleanClothes);
  CarryItem* second = MakeItem(CarryType::CleanClothes);
  int landed = 0;
  ItemStack::Glide glide;
  glide.joinOnArrival = true;
  glide.arrived = [&landed](CarryItem&) { ++landed; };
  stack.GlideIn(first, world.tweens(), glide);
  stack.GlideIn(second, world.tweens(), glide);
  // Items under way count in Arriving only, so the stack reads as empty although both slots are
  // taken.
  EXPECT_EQ(stack.Arriving(), 2);
  EXPECT_TRUE(stack.Empty());

  Frames(15);  // 0.25 s: past the 0.2 s glide
  EXPECT_EQ(stack.Arriving(), 0);
  EXPECT_THAT(stack.Items(), ElementsAre(first, second));
  EXPECT_EQ(landed, 2);
  EXPECT_FLOAT_EQ(LocalY(first), 0.0f);
  EXPECT_FLOAT_EQ(LocalY(second), 0.1f);  // above the first even though it was not in yet
}

TEST_F(ItemStackTest, ClearingWhileItemsGlideInKeepsThemOut) {
  CarryItem* item = MakeItem(CarryType::CleanClothes);
  ItemStack::Glide glide;
  glide.joinOnArrival = true;
  stack.GlideIn(item, world.tweens(), glide);
  // Clear also has to forget the items still arriving, or this one would join when its glide ends.
  stack.Clear();
  Frames(15);
  EXPECT_TRUE(stack.Empty());
  EXPECT_EQ(stack.Arriving(), 0);
}

TEST_F(ItemStackTest, AGlideThatOutlivesItsStackIsDroppedWithoutCallingBack) {
  // Held on the heap so that the test can end the stack's life before the glide's.
  auto owned = std::make_unique<ItemStack>();
  owned->SetAnchor(anchor);
  CarryItem* item = MakeItem(CarryType::CleanClothes);
  bool called = false;
  ItemStack::Glide glide;
  glide.joinOnArrival = true;
  glide.arrived = [&called](CarryItem&) { called = true; };
  owned->GlideIn(item, world.tweens(), glide);
  owned.reset();  // the holder went (its stack with it) while the item was still gliding
  Frames(15);
  EXPECT_FALSE(called);
  EXPECT_EQ(item->gameObject()->parent(), anchor);  // the item itself is untouched
}

TEST(TweenBound, ACallbackBoundToAComponentIsDroppedOnceTheComponentIsGone) {
  World world;
  world.MakeCurrent();
  GameObject* mover = world.CreateObject("Mover");
  GameObject* later = world.CreateObject("Later");
  GameObject* receiver = world.CreateObject("Receiver");
  CarryItem* owner = receiver->AddComponent<CarryItem>();
  int calls = 0;
  // The moves take 0.1 s and 0.5 s. The first 12 frames (0.2 s) let only the first one land, and
  // the next 40 carry the second past its end, after the receiver is gone.
  world.tweens().Move(mover, {1, 0, 0}, 0.1f, Bound(owner, [&calls](CarryItem&) { ++calls; }));
  world.tweens().Move(later, {2, 0, 0}, 0.5f, Bound(owner, [&calls](CarryItem&) { ++calls; }));
  for (int i = 0; i < 12; ++i) world.Tick(1.0f / 60);  // the first lands while its owner lives
  EXPECT_EQ(calls, 1);
  world.Destroy(receiver);
  for (int i = 0; i < 40; ++i) world.Tick(1.0f / 60);  // the second lands after its owner went
  EXPECT_EQ(calls, 1);
  world.Shutdown();
}

}  // namespace
}  // namespace suds::testing
