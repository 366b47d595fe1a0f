// The work bench: the player working it by hand, the bench worker running it by itself, the
// put area's hand-over and hint, the out area's one-carrier-at-a-time rule, and the item
// conversions of the four kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SceneKit.h"
#include "carry/PlayerController.h"
#include "machines/IroningMachine.h"
#include "machines/IroningMachineAreas.h"
#include "staff/Worker.h"
#include "staff/WorkerMgr.h"
#include "unit/machines/MachineRig.h"

namespace suds::test {
namespace {

// The bench with its placed references reachable from tests.
class TestBench : public IroningMachine {
 public:
  // Fills in the references a placed bench would already have; AddBench calls it before the first
  // Tick, so the bench never runs a frame without them.
  void Wire(IroningPutArea* put, IroningOutArea* out, GameObject* progress, GameObject* board, GameObject* iron) {
    _putArea = put;
    _outArea = out;
    _WashingProgress = progress;
    _WorkingClothRoot = board;
    _Iron = iron;
  }
};

// The path does double duty: it is the key the template is registered under and the name of each
// object built from it.
struct KindPaths {
  CarryType type;
  const char* path;
};

// Every kind a bench takes or gives, with its own template so each gets a pool.
constexpr KindPaths kKinds[] = {
    {CarryType::CleanClothes, "Prefab/CarryItem/Clothes"},     {CarryType::SewingClothes, "Prefab/CarryItem/SewingClothes"},
    {CarryType::CleanShoes, "Prefab/CarryItem/ClearShoes"},    {CarryType::DirtyShoes, "Prefab/CarryItem/DirtyShoes"},
    {CarryType::CleanBag, "Prefab/CarryItem/ClearBag"},        {CarryType::DirtyBag, "Prefab/CarryItem/Bag"},
    {CarryType::BluePrintCloth, "Prefab/CarryItem/BluePrintCloth"},
};

// Fixture for one player and one bench at a time. The constructor sets up templates, paces and the
// player; each test then calls AddBench, and the helpers below work on whatever bench was built
// last.
class Bench : public MachineWorld {
 protected:
  // Far outside both volumes at x = -3 and x = +3. The player starts here, so nothing is handed
  // over or picked up until a test moves it.
  static constexpr glm::vec3 kAway{0, 0, 50};
  static constexpr glm::vec3 kPutSpot{-3, 0, 0};
  static constexpr glm::vec3 kOutSpot{3, 0, 0};

  // The order matters: the templates must be registered before GameMgr is first touched, because
  // the pools are built from them at that moment.
  Bench() {
    for (const KindPaths& k : kKinds) {
      const CarryType t = k.type;
      const std::string path = k.path;
      // The lambda runs long after this loop has ended, so it holds its own copies of the kind and
      // of the path string.
      TemplateSource::Instance().Register(path, [t, path](World& w) {
        GameObject* o = w.CreateObject(path);
        CarryItem* item = t == CarryType::CleanClothes ? o->AddComponent<Clothes>() : o->AddComponent<CarryItem>();
        item->Type = t;
        item->Thickness = 0.1f;
        return o;
      });
    }
    // Called only for its effect of building the pools; the returned reference is not needed here.
    GameMgr::Instance();
    ConfigData& c = GameMgr::Config();
    // All four paces are the same, so every kind of bench follows one timetable: 1 s of WashTime
    // for the first item, then 0.5 s for each one after it.
    c.PlayerIronSec = 0.5f;
    c.PlayerSewingSec = 0.5f;
    c.PlayerCleanShoesSec = 0.5f;
    c.PlayerCleanBagSec = 0.5f;
    c.PlayerDefaultCarryMax = 10;
    WorkerMgr::Instance().PlayerCarryAmount = 10;
    AddPlayer();
  }

  // The player must also be entered in GameMgr, not just placed in the world, for code that looks
  // it up there.
  void AddPlayer() {
    player = MakeCarrier<PlayerController>(world, "Player", "Player", kAway);
    GameMgr::Instance().Player = player;
  }

  GameObject* Volume(const char* name, GameObject* parent, glm::vec3 at) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().localPosition = at;
    Collider* c = o->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = glm::vec3(1.0f);
    return o;
  }

  // A bench at the origin: put volume at x = -3, out volume at x = +3, worker optional.
  TestBench* AddBench(CarryType put, CarryType out, int32_t maxput = 10, int32_t maxout = 10, bool withWorker = false) {
    // Each call overwrites the bench, tip and iron members, so a test that needs the earlier bench
    // must keep its own pointer. The worker member changes only when withWorker is set.
    GameObject* m = world.CreateObject("Bench");
    m->AddComponent<Animator>();
    GameObject* putObj = Volume("Put", m, kPutSpot);
    GameObject* outObj = Volume("Out", m, kOutSpot);
    tip = world.CreateObject("Tip", m)->AddComponent<Animator>();
    IroningPutArea* putArea = putObj->AddComponent<IroningPutArea>();
    // The put area and the fixture share this animator, which is how TipShown can read what the
    // area last set.
    putArea->_demandTip = tip;
    GameObject* progress = world.CreateObject("Progress", m);
    progress->AddComponent<Image>();
    iron = world.CreateObject("Iron", m);
    bench = m->AddComponent<TestBench>();
    bench->Wire(putArea, outObj->AddComponent<IroningOutArea>(), progress, world.CreateObject("Board", m), iron);
    bench->PutRoot = world.CreateObject("PutRoot", m);
    bench->OutRoot = world.CreateObject("OutRoot", m);
    bench->PlayerRoot = world.CreateObject("PlayerRoot", m);
    bench->PlayerRoot->transform().localPosition = kPutSpot;
    // Only ironed clothes give the ironing type. Shoe and bag benches carry the sewing type too
    // and are told apart here by PutType and OutType.
    bench->Type = out == CarryType::IroningClothes ? MachineType::IroningMachine : MachineType::SewingMachine;
    bench->Maxput = maxput;
    bench->Maxout = maxout;
    bench->PutType = put;
    bench->OutType = out;
    if (withWorker) {
      GameObject* w = world.CreateObject("Worker", m);
      worker = w->AddComponent<Worker>();
      worker->_animator = w->AddComponent<Animator>();
      // The worker starts inactive, so the bench is still worked by hand until HireWorker wakes
      // it.
      w->SetActive(false);
      bench->Worker = worker;
    }
    return bench;
  }

  // SetType comes after the pool has handed the object over, so a kind without a row in kKinds,
  // such as IroningClothes, still ends up with the type that was asked for.
  CarryItem* NewItem(CarryType t) {
    GameObject* o = GameMgr::Instance().GetCarryItem(nullptr, t);
    EXPECT_NE(o, nullptr);
    CarryItem* item = o->GetComponent<CarryItem>();
    item->SetType(t);
    return item;
  }
  // Returns the items in the order they were handed over, so a test can later check by pointer
  // whether the same objects came out of the bench.
  std::vector<CarryItem*> GivePlayer(CarryType t, int n) {
    std::vector<CarryItem*> items;
    for (int i = 0; i < n; ++i) items.push_back(NewItem(t));
    for (CarryItem* item : items) player->GetCarry(item);
    return items;
  }
  // Items put straight onto the bench, as if they had glided in.
  void Load(CarryType t, int n) {
    // Skips the player and the put area, so the items count at once in Count() and no glide has to
    // be waited for.
    for (int i = 0; i < n; ++i) bench->PutCells.Push(NewItem(t));
  }
  // Needs a bench built with withWorker, since the worker pointer is null otherwise. The rate is
  // in items per second, so 4 means 0.25 s each; both speeds are set so the helper does not depend
  // on the kind of bench.
  void HireWorker(float rate) {
    worker->Alive();
    WorkerMgr::Instance().IronWorkerSpeed = rate;
    WorkerMgr::Instance().TailorSpeed = rate;
  }

  // Steps of a fixed length keep the timings the same on every run, whatever the speed of the
  // host.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  // Adding a half rounds to the nearest frame: 0.25 s is 15 frames and 1.1 s is 66. Plain
  // truncation could lose a frame when the product lands just under a whole number.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool TipShown() const { return tip->GetBool("Show"); }

  // Plain pointers to objects that live in the world; the fixture does not delete them.
  PlayerController* player = nullptr;
  TestBench* bench = nullptr;
  Worker* worker = nullptr;
  Animator* tip = nullptr;
  GameObject* iron = nullptr;
};

TEST_F(Bench, ThePlayerIronsThreeClothesOneAfterTheOtherAndStopsWhenTheyRunOut) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes);
  Frames(1);
  // Kept so the end of the test can compare pointers with what lies on the out stack.
  std::vector<CarryItem*> clothes = GivePlayer(CarryType::CleanClothes, 3);
  player->transform().localPosition = kPutSpot;
  Frames(2);  // one physics step
  EXPECT_TRUE(player->CheckEmpty());
  // Items on their way are counted by Arriving(), apart from those that have landed, and work
  // cannot start on them yet.
  EXPECT_EQ(bench->PutCells.Arriving(), 3);
  EXPECT_EQ(bench->State, MachineState::Idle);  // nothing has landed yet

  Seconds(0.25f);  // landed; the next stay starts the work
  ASSERT_EQ(bench->State, MachineState::Working);
  EXPECT_TRUE(player->GetFlag("Ironing"));
  EXPECT_FALSE(iron->activeSelf());  // the iron is in the player's hand
  EXPECT_EQ(bench->PutCells.Count(), 2);  // the first lies on the board

  Seconds(1.0f);  // the first item runs for WashTime (1 s)
  ASSERT_EQ(bench->OutCells.Count(), 1);
  // The first item has used up WashTime, and from here on each one takes PlayerIronSec.
  EXPECT_FLOAT_EQ(bench->WorkTime(), 0.5f);
  Seconds(0.5f);
  EXPECT_EQ(bench->OutCells.Count(), 2);
  Seconds(0.5f);
  ASSERT_EQ(bench->OutCells.Count(), 3);

  EXPECT_EQ(bench->State, MachineState::Idle);
  EXPECT_FALSE(player->GetFlag("Ironing"));
  EXPECT_TRUE(iron->activeSelf());
  EXPECT_FALSE(bench->WorkingClothes);
  for (CarryItem* item : bench->OutCells.Items()) {
    EXPECT_EQ(item->Type, CarryType::IroningClothes);
    // Ironing changes the type of the object it was given instead of fetching another, so each
    // finished item must be one of the three handed over.
    EXPECT_NE(std::find(clothes.begin(), clothes.end(), item), clothes.end()) << "a new object came out";
  }
  EXPECT_FLOAT_EQ(bench->OutCells.At(2)->transform().localPosition.y, 0.3f);  // three thicknesses up
}

TEST_F(Bench, WalkingAwayPausesTheItemAndTheBoardItemStillLetsIroningResume) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes);
  Frames(1);
  Load(CarryType::CleanClothes, 1);
  ASSERT_TRUE(player->TryIroning(bench));
  Seconds(0.4f);
  ASSERT_TRUE(bench->WorkingClothes);
  bench->State = MachineState::Idle;  // what the player does when it starts walking
  player->StopWork();
  player->transform().localPosition = kAway;  // standing at the bench would resume at once
  // About 0.6 s, since 0.4 s of the first item's 1 s has gone.
  const float left = bench->leftTime;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(bench->leftTime, left);
  EXPECT_FALSE(bench->imgWashingProgress->gameObject()->activeSelf());  // looks follow the pause
  // The only item is on the board, so a start check that looked at the put stack alone would find
  // nothing to do.
  EXPECT_TRUE(bench->PutCells.Empty());

  // An item on the board is something to work on for ironing, not for sewing.
  EXPECT_FALSE(player->TrySewing(bench));
  EXPECT_TRUE(player->TryIroning(bench));
  // Waits only for the time that was left plus a small margin. Had the resume begun the item
  // afresh, it would need a full second and the count below would still be 0.
  Seconds(left + 0.05f);
  EXPECT_EQ(bench->OutCells.Count(), 1);
}

TEST_F(Bench, NothingToWorkOnRefusesTheStartAndShowsTheHint) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes);
  Frames(1);
  // Called directly from far away, so this tests the refusal itself; the lines after it take the
  // usual way in, through the put area.
  EXPECT_FALSE(player->TryIroning(bench));
  player->transform().localPosition = kPutSpot;
  Frames(2);
  EXPECT_EQ(bench->State, MachineState::Idle);
  EXPECT_FALSE(player->GetFlag("Ironing"));
  EXPECT_TRUE(TipShown());
  player->transform().localPosition = kAway;
  Frames(2);
  EXPECT_FALSE(TipShown());
}

TEST_F(Bench, AnActiveWorkerRunsTheBenchByItselfAtItsRateAndHidesTheHint) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes, 10, 10, true);
  Frames(1);
  HireWorker(4.0f);  // 0.25 s per item
  player->transform().localPosition = kPutSpot;
  Frames(2);
  // The player stands at an empty bench, which would show the hint if no worker were active.
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(bench->State, MachineState::Idle);

  GivePlayer(CarryType::CleanClothes, 3);
  Seconds(0.3f);  // the hand-over lands; the worker starts without the player
  EXPECT_EQ(bench->State, MachineState::Working);
  EXPECT_TRUE(worker->Working);
  EXPECT_FALSE(player->GetFlag("Ironing"));
  // The three items need 1.0 + 0.25 + 0.25 = 1.5 s. The wait is 1.55 s, on top of any work done
  // during the 0.3 s above.
  Seconds(1.0f + 0.25f + 0.3f);  // WashTime for the first, then 0.25 s each
  EXPECT_EQ(bench->OutCells.Count(), 3);
  EXPECT_EQ(bench->State, MachineState::Idle);
  EXPECT_FALSE(worker->Working);
  EXPECT_FALSE(worker->_animator->GetBool("work"));
}

TEST_F(Bench, AWorkerWithNoRateWorksAtThePlayersPaceInsteadOfForever) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes, 10, 10, true);
  Frames(1);
  // Time per item is one divided by the rate, so a rate of zero has no usable result and the bench
  // must fall back to PlayerIronSec.
  HireWorker(0.0f);
  Load(CarryType::CleanClothes, 3);
  LogCapture logs;
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(bench->WorkTime(), 0.5f);
  // The two waits make 2.2 s, enough for 1.0 + 0.5 + 0.5 = 2.0 s of work.
  Seconds(1.1f);
  EXPECT_EQ(bench->OutCells.Count(), 3);
}

TEST_F(Bench, AFullBenchTakesNothingMoreCountingItemsStillGliding) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes, 4);
  Frames(1);
  Load(CarryType::CleanClothes, 2);
  GivePlayer(CarryType::CleanClothes, 5);
  // Called directly with the player far away, so the put area cannot take anything on its own. The
  // bench holds 2 of 4, takes 2 of the 5 and leaves 3.
  bench->GetClothes(player);
  EXPECT_EQ(player->CarryCount(), 3);
  EXPECT_TRUE(bench->CheckPutFull());  // 2 on it, 2 on their way
  bench->GetClothes(player);
  EXPECT_EQ(player->CarryCount(), 3);
}

TEST_F(Bench, APausedGameNeitherLiftsASecondItemNorLosesTheFirst) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes);
  Frames(1);
  Load(CarryType::CleanClothes, 3);
  // With time stopped the countdown stands still while frames go on, so a start that is judged by
  // the remaining time alone could be repeated on each frame.
  world.time().timeScale = 0;
  ASSERT_TRUE(player->TryIroning(bench));
  Frames(5);
  // One item of three was lifted to the board, and five more frames did not lift another.
  EXPECT_EQ(bench->PutCells.Count(), 2);
  world.time().timeScale = 1;
  Seconds(2.1f);
  EXPECT_EQ(bench->OutCells.Count(), 3);
  EXPECT_TRUE(bench->PutCells.Empty());
}

TEST_F(Bench, APlacedWashTimeOtherThanOneSecondStillWorksTheRealItem) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes);
  // Set before the first frame, as a value placed in the scene would be.
  bench->WashTime = 2.0f;
  Frames(1);
  Load(CarryType::CleanClothes, 1);
  CarryItem* only = bench->PutCells.Top();
  ASSERT_TRUE(player->TryIroning(bench));
  // 1.5 s of the 2 s are still left, which is more than the whole scale of the progress image.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(bench->imgWashingProgress->fillAmount(), 0.0f);  // measured against 1 s: held, never below 0
  Seconds(1.6f);
  ASSERT_EQ(bench->OutCells.Count(), 1);
  EXPECT_EQ(bench->OutCells.At(0), only);
  EXPECT_TRUE(bench->PutCells.Empty());
}

TEST_F(Bench, SewingLeavesTheClothOnThePutStackUntilItIsFinished) {
  AddBench(CarryType::BluePrintCloth, CarryType::SewingClothes);
  Frames(1);
  Load(CarryType::BluePrintCloth, 2);
  CarryItem* top = bench->PutCells.Top();
  // Read after Load, so both cloths are already out of the pool and the only change measured is
  // what sewing gives back.
  const size_t idleBefore = GameMgr::Instance().CarryPools.at(CarryType::BluePrintCloth).IdleCount();
  ASSERT_TRUE(player->TrySewing(bench));
  EXPECT_TRUE(player->GetFlag("Sewing"));
  Seconds(0.5f);
  EXPECT_EQ(bench->PutCells.Count(), 2);
  EXPECT_FALSE(bench->WorkingClothes);
  Seconds(0.6f);
  ASSERT_EQ(bench->OutCells.Count(), 1);
  EXPECT_EQ(bench->PutCells.Count(), 1);
  // Sewing makes a new object and returns the used cloth to its pool, unlike ironing, which keeps
  // the object. The idle count below therefore rises by exactly one.
  EXPECT_NE(bench->OutCells.At(0), top);
  EXPECT_EQ(bench->OutCells.At(0)->Type, CarryType::SewingClothes);
  EXPECT_EQ(GameMgr::Instance().CarryPools.at(CarryType::BluePrintCloth).IdleCount(), idleBefore + 1);
}

struct SwapCase {
  CarryType put, out;
  // A pointer to a member function, so one loop can drive both kinds through their own start
  // method; it is called as (player->*c.start)(bench).
  bool (PlayerController::*start)(IroningMachine*);
  const char* flag;
};

TEST_F(Bench, ShoeAndBagBenchesSwapTheWorkedItemForANewOne) {
  const SwapCase cases[] = {
      {CarryType::DirtyShoes, CarryType::CleanShoes, &PlayerController::TryCleanShoes, "CleanShoes"},
      {CarryType::DirtyBag, CarryType::CleanBag, &PlayerController::TryCleanBags, "CleanBags"},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.flag);
    // With room for just one finished item, the bench has to stop after the first while the second
    // is still waiting.
    AddBench(c.put, c.out, 10, 1);
    Frames(1);
    Load(c.put, 2);
    CarryItem* first = bench->PutCells.Top();
    ASSERT_TRUE((player->*c.start)(bench));
    EXPECT_TRUE(player->GetFlag(c.flag));
    Seconds(1.1f);
    ASSERT_EQ(bench->OutCells.Count(), 1);
    EXPECT_EQ(bench->OutCells.At(0)->Type, c.out);
    EXPECT_NE(bench->OutCells.At(0), first);
    // A full out stack stops the bench with input left over, and nothing is dropped.
    EXPECT_EQ(bench->State, MachineState::Idle);
    EXPECT_EQ(bench->PutCells.Count(), 1);
    EXPECT_FALSE(player->GetFlag(c.flag));
    // Standing on at the bench does not start it again while its out stack is full.
    EXPECT_FALSE((player->*c.start)(bench));
    // The next case builds its bench at the same place, so this one must be gone first; the frame
    // after it lets the removal take effect.
    world.Destroy(bench->gameObject());
    Frames(1);
  }
}

TEST_F(Bench, TheOutAreaServesOneCarrierAtATimeAndNeverAManager) {
  AddBench(CarryType::CleanClothes, CarryType::IroningClothes);
  Frames(1);
  for (int i = 0; i < 6; ++i) bench->OutCells.Push(NewItem(CarryType::IroningClothes));

  // An empty TestCarrier with room for ten accepts any kind, so if it gets nothing the refusal
  // comes from the area and its tag, not from the carrier.
  TestCarrier* manager = MakeCarrier<TestCarrier>(world, "Manager", "AIManager", kOutSpot);
  Frames(2);
  EXPECT_EQ(manager->CarryCount(), 0);
  EXPECT_EQ(bench->OutCells.Count(), 6);

  // The manager is still standing in the volume. The player being served shows that a manager does
  // not take up the single carrier place.
  player->transform().localPosition = kOutSpot;
  // Limits the pick-up to 4 of the 6 items, which leaves 2 on the stack.
  WorkerMgr::Instance().PlayerCarryAmount = 4;
  Frames(2);
  EXPECT_EQ(player->CarryCount(), 4);
  EXPECT_EQ(bench->OutCells.Count(), 2);
  EXPECT_EQ(bench->OutArea()->_player.Get(), player);
  player->transform().localPosition = kAway;
  Frames(2);
  // Leaving the volume frees the place; if it stayed set, no other carrier could be served.
  EXPECT_EQ(bench->OutArea()->_player.Get(), nullptr);
}

}  // namespace
}  // namespace suds::test
