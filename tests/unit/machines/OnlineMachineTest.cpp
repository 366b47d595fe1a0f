// The online machine: what it earned while the game was closed, its pile and label, and the
// player's collection that moves the stamp and writes the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/SceneKit.h"
#include "save/SaveSystem.h"
#include "unit/machines/OnlineRig.h"

namespace suds::test {
namespace {

using OnlineMachineTest = OnlineRig;

// Each case builds a World of its own, so the rig's money template, frozen clock and profit of 10
// credits a minute are set again inside the loop. Start-up then adds the earnings to the waiting
// credit and lays out one object a credit.
TEST_F(OnlineMachineTest, StartUpLaysOutWhatWasEarnedSinceTheStampUpToTheCapacity) {
  struct Case {
    const char* name;
    int64_t secondsAway;
    int32_t waiting;
    int32_t maxput;
    int expectedCredit;
    const char* label;
  };
  // Thirty minutes at 10 a minute give 300. Four hours would give 2400 and stop at the cap of 500,
  // and 90 seconds give 90 * 10 / 60 = 15. A waiting credit of 700 above a cap of 500 is neither
  // raised nor cut. The last case puts the stamp at 1, where seconds times profit no longer fits
  // 32 bits.
  const Case cases[] = {
      {"half an hour", 30 * 60, 0, 500, 300, "300/500"},
      {"four hours stop at the cap", 4 * 3600, 0, 500, 500, "500/500"},
      {"uncollected credit is kept and laid out again", 10 * 60, 200, 500, 300, "300/500"},
      {"a part minute is truncated", 90, 0, 500, 15, "15/500"},
      {"a clock set back earns nothing", -3600, 40, 500, 40, "40/500"},
      {"a credit above a smaller cap is kept", 3600, 700, 500, 700, "700/500"},
      {"a stamp from far back cannot overflow", kNow - 1, 0, 1000, 1000, "1K/1K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.MakeCurrent();
    GameSettings::Instance().DataFolder = folder;
    w.clock().Freeze(kNow);
    TemplateSource::Instance().Register("Prefab/Money", [](World& inner) {
      GameObject* o = inner.CreateObject("Money");
      o->AddComponent<Money>();
      return o;
    });
    GameMgr::Instance();
    GameMgr::Config().OnlineMachineProfit = 10;
    SaveData().OnlineMahcineTimeStamp = kNow - c.secondsAway;
    SaveData().DonationCredit = c.waiting;
    // The box must be in the saved active list before InitData, or it would start locked and lay
    // out nothing.
    SaveData().ActiveMachineIds.Add(kBoxId);
    GameObject* o = w.CreateObject("Box");
    GameObject* root = w.CreateObject("MoneyRoot", o);
    auto* box = o->AddComponent<Wired<OnlineMachine>>();
    Text* label = w.CreateObject("Profit", o)->AddComponent<Text>();
    box->Wire(root, label);
    box->Id = kBoxId;
    box->Maxput = c.maxput;
    MachineMgr::Instance().InitData({{kBoxId, box}});
    EXPECT_EQ(SaveData().DonationCredit, c.expectedCredit);
    EXPECT_EQ(box->PileCount(), c.expectedCredit);  // one credit an object
    EXPECT_EQ(static_cast<int>(root->children().size()), c.expectedCredit);
    EXPECT_EQ(label->text(), c.label);
    EXPECT_EQ(SaveData().OnlineMahcineTimeStamp, kNow - c.secondsAway);  // only a collection moves it
    w.Shutdown();
  }
  // The last case's world is gone by now, so the fixture's world becomes current again before its
  // teardown.
  world.MakeCurrent();
}

TEST_F(OnlineMachineTest, AFirstStartStartsTheStampAndLaysOutNothing) {
  auto* box = AddBox(500);
  SaveData().DonationCredit = 70;  // with no stamp there is nothing to pay out
  Place(true);
  EXPECT_EQ(SaveData().OnlineMahcineTimeStamp, kNow);
  EXPECT_EQ(SaveData().DonationCredit, 0);
  EXPECT_EQ(box->PileCount(), 0);
}

// An active box with this hour-old stamp would earn 600 and lay out 500, so the empty pile shows
// that the lock state decides.
TEST_F(OnlineMachineTest, ALockedMachineLaysOutNothingAndUnlockingStartsTheStamp) {
  auto* box = AddBox(500);
  SaveData().OnlineMahcineTimeStamp = kNow - 3600;
  Place(false);
  EXPECT_EQ(box->PileCount(), 0);
  // Moving the clock off kNow tells a stamp set by Unlock from one set at start-up.
  world.clock().Freeze(kNow + 50);
  box->Unlock();
  EXPECT_TRUE(MachineMgr::Instance().CheckMachineActive(kBoxId));
  EXPECT_EQ(SaveData().OnlineMahcineTimeStamp, kNow + 50);
  EXPECT_EQ(box->PileCount(), 0);  // money is laid out only at a start
}

// Object i sits in column i % 4, row i / 4 % 2 and layer i / 8. A column steps -0.8 in x, a row
// 0.5 in z and a layer 0.2 in y. The tolerance of 0.051 leaves room for a small shift in x and z
// only.
TEST_F(OnlineMachineTest, PileLayoutIsFourColumnsByTwoRowsALayer) {
  auto* box = AddBox(500);
  Place(false);
  box->CreatMoney(9);
  const std::vector<Money*> pile = box->PileObjects();
  ASSERT_EQ(pile.size(), 9u);
  const glm::vec3 sixth = pile[5]->transform().localPosition;  // layer 0, row 1, column 1
  EXPECT_NEAR(sixth.x, -0.8f, 0.051f);
  EXPECT_FLOAT_EQ(sixth.y, 0.0f);
  EXPECT_NEAR(sixth.z, 0.5f, 0.051f);
  const glm::vec3 ninth = pile[8]->transform().localPosition;  // layer 1, row 0, column 0
  EXPECT_NEAR(ninth.x, 0.0f, 0.051f);
  EXPECT_FLOAT_EQ(ninth.y, 0.2f);
  EXPECT_NEAR(ninth.z, 0.0f, 0.051f);
}

TEST_F(OnlineMachineTest, ThePlayerCollectsEveryCreditOnceAndTheSaveIsWrittenWhenThePileIsEmpty) {
  auto* box = AddBox(500);
  SaveData().OnlineMahcineTimeStamp = kNow - 10 * 60;  // 100 credits
  Place(true);
  ASSERT_EQ(box->PileCount(), 100);
  // With the file removed here, its later presence proves that the collection wrote it.
  std::filesystem::remove(SaveFile());
  const int purse = Purse();
  world.clock().Freeze(kNow + 5);

  // Steps take 3 objects while 90 or more remain, 2 from 89 to 60, then 1: one step a frame.
  std::vector<int> steps;
  int last = box->PileCount();
  player->transform().SetPosition({0, 0, 0});
  // The steps add up to 4 + 15 + 58 = 77 frames, so the limit of 200 only ends a run that has
  // stalled.
  for (int frame = 0; frame < 200 && box->PileCount() > 0; ++frame) {
    Frames(1);
    if (last != box->PileCount()) steps.push_back(last - box->PileCount());
    last = box->PileCount();
  }
  EXPECT_EQ(steps.front(), 3);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 3), 4);   // 100, 97, 94, 91
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 2), 15);  // 88 .. 60
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 1), 58);
  EXPECT_FALSE(box->InPop());
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // the last credits are still flying

  Seconds(0.5f);
  EXPECT_EQ(Purse(), purse + 100);
  EXPECT_EQ(SaveData().DonationCredit, 0);
  EXPECT_EQ(SaveData().OnlineMahcineTimeStamp, kNow + 5);
  EXPECT_EQ(box->ProfitText(), "0/500");
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  // A second store reads the file from disk, so these checks do not see the record in memory.
  GameSaveDataStore reread(folder, 0);
  reread.LoadGameSaveData();
  EXPECT_EQ(reread.saveData.DonationCredit, 0);
  EXPECT_EQ(reread.saveData.Money, purse + 100);
  EXPECT_EQ(reread.saveData.OnlineMahcineTimeStamp, kNow + 5);
}

TEST_F(OnlineMachineTest, ASecondEntryDuringACollectionAndAPorterStartNothing) {
  auto* box = AddBox(500);
  SaveData().OnlineMahcineTimeStamp = kNow - 60;  // 10 credits
  Place(true);
  const int purse = Purse();

  MakeBody(world, "Porter", "AIPlayer", {0, 0, 0}, kBoxBody);
  Frames(3);
  EXPECT_FALSE(box->InPop());
  EXPECT_EQ(box->PileCount(), 10);

  // Ten objects leave one a frame, so the run is still going when the player steps out and back
  // in. A purse that grows by exactly 10 shows that the second entry paid nothing twice.
  player->transform().SetPosition({0, 0, 0});
  Frames(2);
  player->transform().SetPosition(kAway);
  Frames(1);
  player->transform().SetPosition({0, 0, 0});  // enters again while the run goes on
  Seconds(1.0f);
  EXPECT_EQ(box->PileCount(), 0);
  EXPECT_EQ(Purse(), purse + 10);
  EXPECT_EQ(SaveData().DonationCredit, 0);
}

}  // namespace
}  // namespace suds::test
