// Donations: how often donors come, their walk to the box and back, the box taking their clothes,
// and the delayed credit cut to the room left below the box's capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SceneKit.h"
#include "customers/Donator.h"
#include "customers/DonatorMgr.h"
#include "machines/DonateMachine.h"
#include "platform/nav/Navigation.h"
#include "unit/machines/OnlineRig.h"

namespace suds::test {
namespace {

constexpr glm::vec3 kStart{0, 0, 15};

class TestBox : public DonateMachine {
 public:
  void WirePut(GameObject* slot) { _PutRoot = slot; }
};

class Donation : public OnlineRig {
 protected:
  Donation() {
    GameMgr::Config().DonateClothesPrice = 10;
    GameMgr::Config().DonatorRate = 1.0f;
    GameMgr::Config().DonateClothesNums = {1, 2, 3};
    GameMgr::Config().OnlineMachineProfit = 0;
    for (const char* path : DonatorMgr::kTemplatePaths) RegisterDonor(path, true);
    GameObject* floor = world.CreateObject("Floor");
    floor->AddComponent<NavFloor>()->size = {60, 0, 60};
    start = world.CreateObject("CustomerStart");
    start->transform().localPosition = kStart;
    GameMgr::Instance()._CustomerStartRoot = start;
    SaveData().OnlineMahcineTimeStamp = kNow;
  }

  void RegisterDonor(const std::string& path, bool withPathFinder) {
    TemplateSource::Instance().Register(path, [withPathFinder](World& w) {
      GameObject* o = MakeBody(w, "Donator", "Donator", {0, 0, 0}, kCustomerBody);
      if (withPathFinder) o->AddComponent<PathFinder>();
      Donator* d = o->AddComponent<Donator>();
      d->_clothesRoot = w.CreateObject("Hands", o);
      return o;
    });
  }
  Wired<TestBox>* PlaceBox(int32_t maxput, int32_t waiting, bool active = true) {
    auto* box = AddBox<TestBox>(maxput);
    slot = world.CreateObject("PutRoot", box->gameObject());
    box->WirePut(slot);
    SaveData().DonationCredit = waiting;
    Place(active);
    Navigation::Of(world).Build(world);
    return box;
  }
  std::vector<Donator*> Donors() const {
    std::vector<Donator*> out;
    world.FindObjectsOfType(out);
    return out;
  }

  // Runs frames until `done` or the time is up; false when it timed out.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  GameObject* start = nullptr;
  GameObject* slot = nullptr;
};

TEST_F(Donation, TheRateDecidesHowOftenATryBringsADonor) {
  PlaceBox(100000, 0);
  struct Case {
    float rate;
    int tries;
    int min, max;
  };
  for (Case c : {Case{0.0f, 200, 0, 0}, Case{1.0f, 50, 50, 50}, Case{0.7f, 400, 245, 315}}) {
    SCOPED_TRACE(c.rate);
    GameMgr::Config().DonatorRate = c.rate;
    int came = 0;
    for (int i = 0; i < c.tries; ++i) came += DonatorMgr::TryCreateNewDonator() ? 1 : 0;
    EXPECT_GE(came, c.min);
    EXPECT_LE(came, c.max);
    Frames(1);
  }
  for (Donator* d : Donors()) {
    EXPECT_GE(d->CarryCount(), 1);
    EXPECT_LE(d->CarryCount(), 3);
    EXPECT_EQ(d->gameObject()->parent(), start);
  }
}

TEST_F(Donation, ADonorWalksToTheBoxGivesItsClothesAndThePileGrowsAFifthOfASecondLater) {
  auto* box = PlaceBox(100, 0);
  Donator* donor = DonatorMgr::CreateDonator(2);
  ASSERT_NE(donor, nullptr);
  ASSERT_EQ(donor->CarryCount(), 2);
  EXPECT_FALSE(donor->IsReady());
  Ref<Donator> alive(donor);

  ASSERT_TRUE(RunUntil([&] { return donor->CarryCount() == 0; }, 10.0f));
  EXPECT_TRUE(donor->IsReady());
  EXPECT_EQ(box->PileCount(), 0);  // the credit comes after the delay
  Seconds(0.25f);
  EXPECT_EQ(box->PileCount(), 20);
  EXPECT_EQ(SaveData().DonationCredit, 20);
  EXPECT_EQ(box->ProfitText(), "20/100");
  EXPECT_TRUE(slot->children().empty());  // the clothes sank in and are gone

  // Back at the start point the donor is gone; staying in the volume on the way credited nothing more.
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 10.0f));
  EXPECT_EQ(SaveData().DonationCredit, 20);
}

TEST_F(Donation, ADonationLargerThanTheRoomLeftIsCutAndAFullBoxCallsNoDonors) {
  auto* box = PlaceBox(100, 95);
  const int before = box->PileCount();
  DonatorMgr::CreateDonator(3);
  ASSERT_TRUE(RunUntil([&] { return SaveData().DonationCredit == 100; }, 10.0f));
  Seconds(0.5f);
  EXPECT_EQ(box->PileCount() - before, 5);
  EXPECT_EQ(SaveData().DonationCredit, 100);

  Seconds(10.0f);  // the donor has gone home
  ASSERT_TRUE(Donors().empty());
  Seconds(180.0f);
  EXPECT_TRUE(Donors().empty());  // the timer stands still while the box is full
}

TEST_F(Donation, ABoxThatFillsWhileADonorWalksStillTakesTheClothesButCreditsNothing) {
  auto* box = PlaceBox(100, 0);
  Donator* donor = DonatorMgr::CreateDonator(3);
  Frames(5);
  SaveData().DonationCredit = 100;
  ASSERT_TRUE(RunUntil([&] { return donor->CarryCount() == 0; }, 10.0f));
  Seconds(0.5f);
  EXPECT_EQ(SaveData().DonationCredit, 100);
  EXPECT_EQ(box->PileCount(), 0);
}

TEST_F(Donation, AnActiveBoxWithRoomTriesForADonorOnceAMinute) {
  PlaceBox(100, 0);
  Seconds(59.0f);
  EXPECT_TRUE(Donors().empty());
  Seconds(1.5f);
  EXPECT_EQ(Donors().size(), 1u);
}

TEST_F(Donation, ALockedBoxCallsNoDonors) {
  PlaceBox(100, 0, false);
  Seconds(130.0f);
  EXPECT_TRUE(Donors().empty());
}

// It stops before taking clothes, so no item is held out of its pool by a donor that cannot walk.
TEST_F(Donation, ADonorWithoutPathFindingLogsAndStaysAtTheStart) {
  for (const char* path : DonatorMgr::kTemplatePaths) RegisterDonor(path, false);
  PlaceBox(100, 0);
  LogCapture log;
  Donator* donor = DonatorMgr::CreateDonator(2);
  ASSERT_NE(donor, nullptr);
  EXPECT_EQ(log.Count("path-finding component is missing"), 1);
  Seconds(3.0f);
  EXPECT_EQ(donor->CarryCount(), 0);
  EXPECT_EQ(donor->transform().position(), kStart);
}

TEST_F(Donation, WithNoActiveBoxADonorGoesHomeAndItsClothesGoBackToTheirPool) {
  PlaceBox(100, 0, false);
  ObjectPools& pool = GameMgr::Instance().CarryPools.at(CarryType::CleanClothes);
  const size_t idle = pool.IdleCount();
  Ref<Donator> donor(DonatorMgr::CreateDonator(2));
  Frames(1);
  EXPECT_FALSE(donor);
  EXPECT_EQ(pool.IdleCount(), std::max<size_t>(idle, 2));
}

}  // namespace
}  // namespace suds::test
