// Buying on the shipped level: standing still on a pad pays every frame after 0.3 s, a partial
// payment survives a restart, and a full payment activates the machine, writes the save file and
// offers the machines that waited for it.
#include "ShopFixture.h"
#include "save/SaveSystem.h"
#include "machines/BuyArea.h"
#include "machines/MachineMgr.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"

namespace suds {
namespace {

constexpr const char* kPad2 = "Shop/Machines/Washer2/BuyArea";
constexpr const char* kPad3 = "Shop/Machines/Washer3/BuyArea";
// Ids and price are copied by hand from the table, so a change there must be repeated here. The
// tests also need kPrice2 to stay above a new game's money and no more than 100 above it.
constexpr int kWasher2 = 104, kWasher3 = 105, kPrice2 = 60;  // Machines.csv

class BuyPad : public ShopFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartGame()); }
  int Money() { return SaveData().Money; }
  // The fallback of -1 keeps a missing payment record apart from a recorded payment of 0.
  int Paid(int id) { return SaveData().PayAmountForMachine.GetOr(id, -1); }
  // Walks onto the pad of Washer2 and lifts the finger; returns the game time it stood still.
  double StandOnPad2() {
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(WalkTo(PositionOf(kPad2)));
    return world().time().time;
  }
};

// The three lock states side by side: Active shows the working parts and hides the pad, Locked
// shows the pad without the working parts, and Disabled shows no pad.
TEST_F(BuyPad, OnANewGameTheSecondWasherIsOfferedAndTheThirdWaits) {
  EXPECT_EQ(MachineMgr::Instance().GetLockState(103), MachineLockState::Active) << "the first washer is free";
  EXPECT_EQ(MachineMgr::Instance().GetLockState(kWasher2), MachineLockState::Locked);
  EXPECT_EQ(MachineMgr::Instance().GetLockState(kWasher3), MachineLockState::Disabled);
  EXPECT_TRUE(Object(kPad2)->activeInHierarchy());
  EXPECT_FALSE(Object(kPad3)->activeInHierarchy()) << "a machine not yet offered shows no pad";
  EXPECT_FALSE(Object("Shop/Machines/Washer2/WashingArea")->activeInHierarchy());
  EXPECT_TRUE(Object("Shop/Machines/Washer1/WashingArea")->activeInHierarchy());
  EXPECT_FALSE(Object("Shop/Machines/Washer1/BuyArea")->activeInHierarchy()) << "a free machine's pad hides";
  EXPECT_EQ(MachineMgr::Instance().GetLockState(106), MachineLockState::Active) << "the desk opens itself";
  EXPECT_TRUE(Object("Shop/Machines/UpgradeDeskA/Model")->activeInHierarchy());
}

TEST_F(BuyPad, StandingStillOnAPadPaysEveryFrameAfterThreeTenthsOfASecond) {
  const int start = Money();
  ASSERT_GT(start, 0);
  const double stoodAt = StandOnPad2();
  // Game time is not negative, so -1 can mark that no payment has been seen yet.
  double firstPaidAt = -1;
  std::vector<int> perFrame;
  int last = Money();
  // Compares the purse with the frame before: a fall from 20 to 17 records 3. A zero is recorded
  // only between the first payment and the empty purse, so neither the initial wait nor the idle
  // frames after the money runs out count as gaps.
  Idle(1.0f, [&] {
    if (Money() < last) {
      if (firstPaidAt < 0) firstPaidAt = world().time().time;
      perFrame.push_back(last - Money());
    } else if (firstPaidAt >= 0 && Money() > 0) {
      perFrame.push_back(0);  // a frame that paid nothing while money was left
    }
    last = Money();
  });
  ASSERT_GE(firstPaidAt, 0) << "nothing was paid";
  EXPECT_GE(firstPaidAt - stoodAt, 0.3 - 1e-6);
  // Three frames of slack at 60 frames a second, so the first payment must come by 0.35 s.
  EXPECT_LE(firstPaidAt - stoodAt, 0.3 + 3.0 / 60);
  ASSERT_FALSE(perFrame.empty());
  for (int paid : perFrame) EXPECT_GT(paid, 0) << "every frame pays while money is left";
  EXPECT_EQ(start - Money(), Paid(kWasher2));
  EXPECT_GE(audio->CountPlays("CostMoney"), 1);
  // The purse has to be empty here, or the silence checked next would not follow from payments
  // having ended.
  ASSERT_EQ(Money(), 0);
  EXPECT_FALSE(world().Find("AudioMgr")->GetComponent<AudioSource>()->isPlaying())
      << "the money-cost sound stops when nothing more is paid";
}

TEST_F(BuyPad, APartialPaymentSurvivesARestart) {
  const int start = Money();
  // With enough money the pad would complete the purchase and leave no partial payment to carry
  // over.
  ASSERT_LT(start, kPrice2) << "a new game cannot pay the second washer whole";
  StandOnPad2();
  Idle(2.0f);
  ASSERT_EQ(Money(), 0);
  ASSERT_EQ(Paid(kWasher2), start);

  ASSERT_NO_FATAL_FAILURE(Restart());  // the game's end writes the record
  EXPECT_EQ(Paid(kWasher2), start);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(MachineMgr::Instance().GetLockState(kWasher2), MachineLockState::Locked);
  // Pad and label are looked up after the restart, so they belong to the new run of the game.
  BuyArea* pad = Object(kPad2)->GetComponent<BuyArea>();
  ASSERT_NE(pad, nullptr);
  EXPECT_FLOAT_EQ(pad->currTickNum, static_cast<float>(start));
  Text* label = Object(kPad2 + std::string("/ShowPrice"))->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  // The label shows what is still owed: with 50 paid of 60 it would read $10.
  EXPECT_EQ(label->text(), "$" + std::to_string(kPrice2 - start));
}

TEST_F(BuyPad, AFullPaymentActivatesTheMachineWritesTheSaveAndOffersTheNextOne) {
  // The extra 100 covers the price whatever the purse held, and leaves at least 40, so paying
  // stops at the price and not for want of money.
  player()->GetMoney(100);
  const int start = Money();
  StandOnPad2();
  Idle(3.0f);
  EXPECT_EQ(MachineMgr::Instance().GetLockState(kWasher2), MachineLockState::Active);
  EXPECT_EQ(Money(), start - kPrice2) << "never more than the price";
  EXPECT_FALSE(Object(kPad2)->activeInHierarchy());
  EXPECT_TRUE(Object("Shop/Machines/Washer2/WashingArea")->activeInHierarchy());
  EXPECT_EQ(audio->CountPlays("MachineUnLock"), 1);

  // Reads the file, because SaveData() is the state in memory and cannot show whether a write took
  // place.
  const GameSaveData onDisk = ReadSaveFile();
  EXPECT_TRUE(onDisk.ActiveMachineIds.Contains(kWasher2)) << "activation writes the save file at once";

  EXPECT_EQ(MachineMgr::Instance().GetLockState(kWasher3), MachineLockState::Locked);
  EXPECT_TRUE(Object(kPad3)->activeInHierarchy()) << "the machine that waited for it is offered";
}

}  // namespace
}  // namespace suds
