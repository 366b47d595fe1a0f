// The buy pad: the start delay, per-frame payments sized at Init, partial payments kept in the
// save record, the full payment that unlocks the machine, and who may pay.
#include <gtest/gtest.h>

#include "common/SceneKit.h"
#include "carry/PlayerController.h"
#include "machines/BuyArea.h"
#include "presentation/NumberTool.h"
#include "unit/machines/MachineRig.h"

namespace suds::test {
namespace {

class PadMachine : public FakeMachine {
 public:
  void SetPad(BuyArea* pad) { _buyArea = pad; }
};

class BuyPad : public MachineRig {
 protected:
  BuyPad() {
    player = MakeCarrier<PlayerController>(world, "Player", "Player", kAway);
    GameMgr::Instance().Player = player;
    SaveData().Money = 5000;
  }

  // A machine of `price` with its pad at the origin; registered and offered.
  PadMachine* AddPadMachine(int32_t id, int32_t price) {
    PadMachine* m = AddMachine<PadMachine>(id, {}, price);
    GameObject* padObj = Volume(world, "Pad", nullptr, {0, 0, 0});
    pad = padObj->AddComponent<BuyArea>();
    pad->ShowPrice = world.CreateObject("Price", padObj);
    pad->ShowPrice->AddComponent<Text>();
    pad->ShowProgress = world.CreateObject("Progress", padObj);
    pad->ShowProgress->AddComponent<Image>();
    m->SetPad(pad);
    return m;
  }
  int32_t Paid(int32_t id) const { return SaveData().PayAmountForMachine.GetOr(id, -1); }
  void StepOn() { player->transform().localPosition = {0, 0, 0}; }
  void StepOff() { player->transform().localPosition = kAway; }
  std::string Label() const { return pad->moneyText->text(); }

  static constexpr glm::vec3 kAway{0, 0, 50};
  PlayerController* player = nullptr;
  BuyArea* pad = nullptr;
};

TEST_F(BuyPad, PaysEveryFrameOnlyAfterStandingStillForTheStartDelay) {
  PadMachine* m = AddPadMachine(1, 1000);
  Init();
  Frames(1);
  EXPECT_EQ(pad->UnitCredits(), 12);  // 1000 / 1.5 / 60 = 11.1, rounded up
  EXPECT_EQ(Paid(1), 0);
  EXPECT_EQ(Label(), "$" + NumberTool::DoubleToKMB(1000, 2));

  StepOn();
  Frames(2);
  ASSERT_EQ(pad->Payer(), player);
  Seconds(0.25f);
  EXPECT_EQ(SaveData().Money, 5000);
  Seconds(0.1f);
  const int32_t paidSoFar = Paid(1);
  EXPECT_GT(paidSoFar, 0);
  EXPECT_EQ(paidSoFar % 12, 0);
  Frames(1);
  EXPECT_EQ(Paid(1), paidSoFar + 12);
  EXPECT_EQ(SaveData().Money, 5000 - Paid(1));
  EXPECT_FLOAT_EQ(pad->moneyProgressImg->fillAmount(), static_cast<float>(Paid(1)) / 1000.0f);

  // Leaving keeps the partial payment and re-arms the delay.
  StepOff();
  Frames(2);
  const int32_t kept = Paid(1);
  EXPECT_EQ(pad->Payer(), nullptr);
  EXPECT_FLOAT_EQ(pad->StartBuyTime(), BuyArea::kStartBuyTime);
  Seconds(0.5f);
  EXPECT_EQ(Paid(1), kept);
  EXPECT_EQ(Label(), "$" + NumberTool::DoubleToKMB(1000 - kept, 2));
  EXPECT_EQ(m->LockState(), MachineLockState::Locked);

  StepOn();
  Seconds(0.25f);
  EXPECT_EQ(Paid(1), kept);
}

TEST_F(BuyPad, TheFullPriceUnlocksWithTheLastPaymentCutToWhatIsOwed) {
  PadMachine* m = AddPadMachine(1, 1000);
  SaveData().PayAmountForMachine.Set(1, 995);  // 5 owed, 12 a frame
  Init();
  StepOn();
  Seconds(0.5f);
  EXPECT_EQ(SaveData().Money, 5000 - 5);
  EXPECT_EQ(m->LockState(), MachineLockState::Active);
  EXPECT_EQ(m->unlockCalls, 1);
  EXPECT_FALSE(pad->gameObject()->activeSelf());
  // Booked before the activation's save write, so the file holds the whole price.
  EXPECT_EQ(Paid(1), 1000);
  EXPECT_TRUE(std::filesystem::exists(folder / "localData.txt"));
}

TEST_F(BuyPad, ASavedPartialPaymentShowsAfterARestartAndACoveredOrBoughtMachineHidesThePad) {
  SaveData().PayAmountForMachine.Set(1, 400);
  AddPadMachine(1, 1000);
  BuyArea* half = pad;
  SaveData().PayAmountForMachine.Set(2, 300);
  AddPadMachine(2, 300);
  BuyArea* covered = pad;
  AddPadMachine(3, 0);
  BuyArea* free = pad;
  SaveData().ActiveMachineIds.Add(4);
  SaveData().PayAmountForMachine.Set(4, 10);  // active, though the record says it is short
  AddPadMachine(4, 50);
  BuyArea* bought = pad;
  Init();
  Frames(1);
  EXPECT_EQ(half->moneyText->text(), "$" + NumberTool::DoubleToKMB(600, 2));
  EXPECT_FLOAT_EQ(half->moneyProgressImg->fillAmount(), 0.4f);
  EXPECT_FLOAT_EQ(half->currTickNum, 400.0f);
  EXPECT_FALSE(covered->gameObject()->activeSelf());
  EXPECT_FALSE(free->gameObject()->activeSelf());
  EXPECT_FALSE(bought->gameObject()->activeSelf());
  EXPECT_EQ(Paid(3), 0);  // an entry is made for every pad
}

TEST_F(BuyPad, NoMoneyOrAPorterPaysNothing) {
  PadMachine* m = AddPadMachine(1, 1000);
  Init();
  AddCarrier("AIPlayer", {0, 0, 0});
  Seconds(1.0f);
  EXPECT_EQ(Paid(1), 0);
  EXPECT_EQ(pad->Payer(), nullptr);

  SaveData().Money = 0;
  StepOn();
  Seconds(1.0f);
  EXPECT_EQ(Paid(1), 0);
  EXPECT_EQ(SaveData().Money, 0);
  EXPECT_EQ(m->LockState(), MachineLockState::Locked);
  EXPECT_TRUE(pad->gameObject()->activeSelf());
}

}  // namespace
}  // namespace suds::test

namespace suds::test {
namespace {

TEST_F(BuyPad, AMachineBoughtSomeOtherWayTakesNoMoreMoney) {
  AddPadMachine(1, 1000);
  Init();
  StepOn();
  Seconds(0.5f);
  const int32_t paid = Paid(1);
  ASSERT_GT(paid, 0);
  MachineMgr::Instance().ActiveMachine(1);  // a cheat or a cascade, not the pad
  const int32_t money = SaveData().Money;
  Seconds(0.5f);
  EXPECT_EQ(SaveData().Money, money);
  EXPECT_EQ(Paid(1), paid);
  EXPECT_FALSE(pad->gameObject()->activeSelf());
}

}  // namespace
}  // namespace suds::test
