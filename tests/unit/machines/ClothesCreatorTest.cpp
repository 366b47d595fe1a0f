// The item source: one item per 0.1 s to a still carrier with room, the serving registration,
// the mixed shoe source, and the failure line for a kind without a pool.
#include <gtest/gtest.h>

#include "machines/ClothesCreator.h"
#include "machines/PickupArea.h"
#include "platform/Log.h"
#include "unit/machines/MachineRig.h"

namespace suds::test {
namespace {

class ClothesSource : public MachineRig {
 protected:
  ClothesCreator* AddSource(CarryType type) {
    GameObject* m = world.CreateObject("Basket");
    m->AddComponent<Animator>();
    GameObject* pickup = Volume(world, "Pickup", m, {0, 0, 0});
    PickupArea* area = pickup->AddComponent<PickupArea>();
    ClothesCreator* src = m->AddComponent<ClothesCreator>();
    SetField(src, area, type);
    return src;
  }
  // The placed fields go in through the same declaration the level loader uses.
  static void SetField(ClothesCreator* src, PickupArea* area, CarryType type) {
    FieldList fields;
    src->DeclareFields(fields);
    struct Ctx : FieldContext {
      PickupArea* a;
      GameObject* Resolve(const std::string&) override { return a->gameObject(); }
      void Defer(std::function<void()> fix) override { fix(); }
      void Report(const std::string& problem) override { ADD_FAILURE() << problem; }
    } ctx;
    ctx.a = area;
    EXPECT_EQ(fields.Find("_CreatType")->read(EnumToString(type), ctx), "");
    EXPECT_EQ(fields.Find("_PickupArea")->read("./Pickup", ctx), "");
  }
};

TEST_F(ClothesSource, AStillCarrierWithRoomGetsOneItemEveryTenthOfASecondAndMovingPausesIt) {
  ClothesCreator* src = AddSource(CarryType::DirtyClothes);
  TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 0}, 5);
  for (int i = 0; i < 10 && !src->Carrier(); ++i) Frames(1);
  ASSERT_EQ(src->Carrier(), c);  // this frame's update already counted
  Frames(4);  // 5/60 s
  EXPECT_EQ(c->CarryCount(), 0);
  Frames(1);  // 6/60 s
  ASSERT_EQ(c->CarryCount(), 1);
  EXPECT_EQ(c->CarryItems()[0]->Type, CarryType::DirtyClothes);

  c->moving = true;
  Seconds(1.0f);
  EXPECT_EQ(c->CarryCount(), 1);
  c->moving = false;
  Seconds(0.4f);
  EXPECT_EQ(c->CarryCount(), 5);
  Seconds(1.0f);
  EXPECT_EQ(c->CarryCount(), 5);  // full: no more, and the timer stood still
}

TEST_F(ClothesSource, WhoeverLeavesUnregistersTheCarrierAndTheNextStayRegistersAgain) {
  ClothesCreator* src = AddSource(CarryType::DirtyClothes);
  TestCarrier* first = AddCarrier("AIPlayer", {0, 0, 0}, 5);
  TestCarrier* second = AddCarrier("AIPlayer", {0, 0, 10}, 5);
  Frames(3);
  EXPECT_EQ(src->Carrier(), first);
  EXPECT_EQ(src->State, MachineState::Working);
  second->transform().localPosition = {0, 0, 0};
  Frames(2);
  EXPECT_EQ(src->Carrier(), first);  // the first registered is served
  first->transform().localPosition = {0, 0, 10};
  Frames(3);
  EXPECT_EQ(src->Carrier(), second);
}

TEST_F(ClothesSource, AShoeHeapAddsWetShoesOnlyOnceAShoeDryerIsActive) {
  FakeMachine* dryer = AddMachine(1, {}, 10, MachineType::DryShonesMachine);
  Init();
  AddSource(CarryType::DirtyShoes);
  TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 0}, 100);
  c->capacity = 100;
  Seconds(2.0f);
  int wet = 0;
  for (CarryItem* item : c->CarryItems()) wet += item->Type == CarryType::WetShoes;
  EXPECT_GT(c->CarryCount(), 10);
  EXPECT_EQ(wet, 0);

  dryer->Unlock();
  c->transform().localPosition = {0, 0, 10};  // the next carrier to arrive gets both kinds
  Frames(2);
  TestCarrier* next = AddCarrier("AIPlayer", {0, 0, 0}, 100);
  Seconds(4.0f);
  int kinds[2] = {0, 0};
  for (CarryItem* item : next->CarryItems()) ++kinds[item->Type == CarryType::WetShoes ? 1 : 0];
  EXPECT_GT(kinds[0], 5);
  EXPECT_GT(kinds[1], 5);
}

TEST_F(ClothesSource, AKindWithoutAPoolLogsTheFailureOnce) {
  AddSource(CarryType::CleanCarpet);
  TestCarrier* c = AddCarrier("AIPlayer", {0, 0, 0}, 5);
  LogCapture log;
  Seconds(1.0f);
  EXPECT_EQ(c->CarryCount(), 0);
  EXPECT_EQ(log.Count("Creat CarryTypeCleanCarpetFailed !"), 1);
}

}  // namespace
}  // namespace suds::test
