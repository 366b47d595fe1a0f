// The worker manager: the offer list, buying (save first), replaying hires before upgrades, the
// per-area porter values and the bench worker rates.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "shop/GameMgr.h"
#include "save/GameSaveDataStore.h"
#include "staff/Porter.h"
#include "staff/Worker.h"
#include "staff/WorkerMgr.h"
#include "unit/machines/MachineTestWorld.h"

namespace suds::test {
namespace {

// What the hooks recorded for a porter: WorkerMgr reaches porters only through its hooks.
struct FakePorter {
  int32_t id = 0;
  bool alive = false;
  int32_t area = 0;
};

// An id of 0 in either prerequisite list means nothing to wait for, so a row built with the
// defaults can be bought from the start.
UpgradeDataCell Row(int32_t id, WorkerType kind, BuyType type, int32_t area = 1, int32_t carry = 0, float speed = 0,
                    std::vector<int32_t> needUpgrades = {0}, std::vector<int32_t> needMachines = {0}) {
  UpgradeDataCell r;
  r.Id = id;
  r.WorkerType = kind;
  r.Type = type;
  r.GroupId = area;
  r.MaxCarry = carry;
  r.Speed = speed;
  r.UnlockUpgradeId = std::move(needUpgrades);
  r.UnlockMachineId = std::move(needMachines);
  return r;
}

// Runs the real WorkerMgr against placed workers and porters, with the porter side replaced by two
// hooks that write to FakePorter records. The hooks are set in the constructor because InitData
// already replays saved hires through them. A test adds rows, machines, workers and porters first,
// then calls Start, then buys with ActiveUpgradeCell.
class Staff : public MachineWorld {
 protected:
  Staff() {
    GameMgr::Config().PlayerDefaultCarryMax = 6;
    GameMgr::Config().PlayerSpeed = 5;
    WorkerMgr& m = mgr();
    m.PorterId = [this](const Porter* p) { return Fake(p)->id; };
    m.PorterAlive = [this](Porter* p, const UpgradeDataCell& row) {
      FakePorter* fake = Fake(p);
      fake->alive = true;
      fake->area = row.GroupId;
      // Looked up inside the hook because only this moment shows the order; once the purchase has
      // returned, the file would exist whichever step came first.
      savedAtHire = std::filesystem::exists(folder / GameSaveDataStore::kFileName);
    };
  }

  void Add(const UpgradeDataCell& row) { rows.Add(row.Id, row); }
  Worker* AddWorker(int32_t id) {
    GameObject* o = world.CreateObject("Worker" + std::to_string(id));
    Worker* w = o->AddComponent<Worker>();
    // A hire finds its worker by this id, which must equal the Id of the row that hires it.
    w->Id = id;
    // Starts inactive, so a test can see that the hire is what switches the object on.
    o->SetActive(false);
    workers.push_back(w);
    return w;
  }
  // A placed porter (inactive, so none of its own hooks run) and its record.
  Porter* AddPorter(int32_t id) {
    GameObject* o = world.CreateObject("Porter" + std::to_string(id));
    o->SetActive(false);
    porters.push_back(o->AddComponent<Porter>());
    // Grows in step with porters, since Fake pairs the two lists by index.
    fakes.push_back(std::make_unique<FakePorter>());
    fakes.back()->id = id;
    return porters.back();
  }
  FakePorter* Fake(const Porter* p) {
    for (size_t i = 0; i < porters.size(); ++i)
      if (porters[i] == p) return fakes[i].get();
    // Records a failure and still returns a usable record, because the hooks dereference the
    // result without a check.
    ADD_FAILURE() << "a porter the test did not place";
    static FakePorter none;
    return &none;
  }
  // The order matters: InitData replays the saved upgrades and works out the offers, so the saved
  // ids and the machine registry have to be there before it runs.
  void Start(std::vector<int32_t> saved = {}) {
    for (int32_t id : saved) SaveData().ActiveUpgradeIds.Add(id);
    Init();  // the machine registry
    mgr().InitData(rows, workers, porters);
  }
  WorkerMgr& mgr() { return WorkerMgr::Instance(); }

  OrderedMap<int, UpgradeDataCell> rows;
  std::vector<Worker*> workers;
  std::vector<Porter*> porters;
  std::vector<std::unique_ptr<FakePorter>> fakes;  // by index of porters
  bool savedAtHire = false;
};

TEST_F(Staff, RowsComeOnOfferAsTheirPrerequisitesAreMetNewOnesAtTheEnd) {
  AddMachine(101, {}, 100);
  Add(Row(1, WorkerType::Player, BuyType::Upgrade));                            // no prerequisites
  Add(Row(2, WorkerType::Player, BuyType::Upgrade, 0, 0, 0, {3}));             // waits for 3
  Add(Row(3, WorkerType::Player, BuyType::Upgrade, 0, 0, 0, {0}, {101}));      // waits for machine 101
  Add(Row(4, WorkerType::Player, BuyType::Upgrade, 0, 0, 0, {0, 0}, {0, 0}));  // zeros only
  Start();
  EXPECT_EQ(mgr().GetLockCellIds(), (std::vector<int>{1, 4}));

  mgr().Update();
  EXPECT_EQ(mgr().LockedCellIds, (std::vector<int>{1, 4}));  // nothing is added twice
  MachineMgr::Instance().ActiveMachine(101);
  mgr().Update();
  EXPECT_EQ(mgr().LockedCellIds, (std::vector<int>{1, 4, 3}));
  // Buying 3 takes it off the list and lets in row 2, which waited for it, within the same call;
  // no Update is needed in between.
  EXPECT_EQ(mgr().ActiveUpgradeCell(3), (std::vector<int>{1, 4, 2}));
  EXPECT_EQ(mgr().GetUnableUpgradeCells().size(), 3u);
}

TEST_F(Staff, PlayerUpgradesAddToTheConfiguredStartValuesAndUnknownSavedIdsAreSkipped) {
  Add(Row(1, WorkerType::Player, BuyType::Upgrade, 0, 2, 0.5f));
  Add(Row(2, WorkerType::Player, BuyType::Upgrade, 0, 3, 1.0f));
  // Has to be open before Start, because the replay inside it is what reports the unknown id 99.
  LogCapture logs;
  Start({1, 99, 2});
  // The configured start of 6 plus 2 and 3 gives 11; the speed is 5 + 0.5 + 1.0 = 6.5. Row 2
  // counts although the unknown id stands before it in the save.
  EXPECT_EQ(mgr().PlayerCarryAmount, 11);
  EXPECT_FLOAT_EQ(mgr().PlayerMoveSpeed, 6.5f);
  EXPECT_GT(logs.Count("99"), 0);
}

TEST_F(Staff, BuyingWritesTheSaveBeforeTheHireTakesEffect) {
  Add(Row(11, WorkerType::Porter, BuyType::UnLockWorker, 1, 3, 4.0f));
  AddPorter(11);
  Start();
  mgr().ActiveUpgradeCell(11);
  EXPECT_TRUE(fakes[0]->alive);
  EXPECT_TRUE(savedAtHire);
  EXPECT_TRUE(SaveData().ActiveUpgradeIds.Contains(11));
  EXPECT_EQ(mgr().ActivePorterList.size(), 1u);
}

TEST_F(Staff, HiresReplayBeforeUpgradesAndTheFirstHireFixesTheAreasBase) {
  Add(Row(11, WorkerType::Porter, BuyType::UnLockWorker, 1, 3, 4.0f));
  Add(Row(12, WorkerType::Manager, BuyType::UnLockWorker, 1, 8, 9.0f));
  Add(Row(13, WorkerType::Porter, BuyType::Upgrade, 1, 1, 0.5f));
  Add(Row(14, WorkerType::Porter, BuyType::Upgrade, 2, 1, 0.5f));    // area 2: nobody hired
  Add(Row(15, WorkerType::Porter, BuyType::UnLockWorker, 2, 5, 6.0f));
  AddPorter(11);
  AddPorter(12);
  AddPorter(15);
  // Replayed in saved order, upgrade 13 would find no base in area 1 and be lost, leaving 3 and
  // 4.0. With hires first, row 11 sets 3 and 4.0, row 12 leaves them alone despite its 8 and 9.0,
  // and row 13 then adds 1 and 0.5.
  Start({13, 11, 14, 12});  // the upgrade was bought before the hire
  EXPECT_EQ(mgr().PorterCarryAmountByArea.at(1), 4);
  EXPECT_FLOAT_EQ(mgr().PorterMoveSpeedByArea.at(1), 4.5f);
  EXPECT_EQ(mgr().ActivePorterList.size(), 2u);
  // An upgrade for an area without a hire creates no entry, so a missing key means nobody has been
  // hired there.
  EXPECT_FALSE(mgr().PorterCarryAmountByArea.contains(2));

  // Hiring in area 2 later does not bring back its lost upgrade.
  mgr().ActiveUpgradeCell(15);
  // Exactly the values of row 15. Upgrade 14 would have made them 6 and 6.5.
  EXPECT_EQ(mgr().PorterCarryAmountByArea.at(2), 5);
  EXPECT_FLOAT_EQ(mgr().PorterMoveSpeedByArea.at(2), 6.0f);
  EXPECT_EQ(fakes[2]->area, 2);
}

TEST_F(Staff, ABenchHireBringsTheWorkerAndSeedsItsRateOnlyForTheFirstOfItsKind) {
  Add(Row(21, WorkerType::IronWorker, BuyType::UnLockWorker, 1, 0, 5.0f));
  Add(Row(22, WorkerType::IronWorker, BuyType::UnLockWorker, 1, 0, 50.0f));
  Add(Row(23, WorkerType::IronWorker, BuyType::Upgrade, 1, 0, 2.5f));
  Worker* first = AddWorker(21);
  Worker* second = AddWorker(22);
  AddWorker(99);  // no row hires it
  Start();
  mgr().ActiveUpgradeCell(21);
  EXPECT_TRUE(first->Active);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  // Bench rates are a fifth of the row's Speed: 5 gives 1.0 here, and the upgrade of 2.5 further
  // down adds 0.5. Had the second hire counted, its 50 would have brought a rate of 10.
  EXPECT_FLOAT_EQ(mgr().IronWorkerSpeed, 1.0f);
  // The answer is false for the kind just hired and true for one that has no worker yet.
  EXPECT_FALSE(mgr().CheckWorkerUnLock(WorkerType::IronWorker));
  EXPECT_TRUE(mgr().CheckWorkerUnLock(WorkerType::Tailor));
  mgr().ActiveUpgradeCell(22);
  EXPECT_TRUE(second->Active);
  EXPECT_FLOAT_EQ(mgr().IronWorkerSpeed, 1.0f);  // a second worker leaves the rate alone
  mgr().ActiveUpgradeCell(23);
  EXPECT_FLOAT_EQ(mgr().IronWorkerSpeed, 1.5f);
  EXPECT_EQ(mgr().ActiveWorkerList.size(), 2u);
}

struct EarlyUpgradeCase {
  WorkerType kind;
  // A pointer to member, so one loop can check a different rate field of the manager for each
  // kind.
  float WorkerMgr::*rate;
  float expected;  // after an upgrade of Speed 5 bought before a hire of Speed 10
};

// The upgrade is worth 5 / 5 = 1 and the hire 10 / 5 = 2. For ironing the first hire adds to what
// is there, giving 1 + 2 = 3; for the other three kinds it overwrites the rate, so the earlier 1
// is gone and 2 remains.
TEST_F(Staff, AnUpgradeBoughtBeforeTheFirstWorkerStaysOnlyForIroning) {
  const EarlyUpgradeCase cases[] = {
      {WorkerType::IronWorker, &WorkerMgr::IronWorkerSpeed, 3.0f},
      {WorkerType::Tailor, &WorkerMgr::TailorSpeed, 2.0f},
      {WorkerType::ShoesCleaner, &WorkerMgr::CleanShoesSpeed, 2.0f},
      {WorkerType::BagCleaner, &WorkerMgr::CleanBagSpeed, 2.0f},
  };
  int32_t id = 30;
  for (const EarlyUpgradeCase& c : cases) {
    // Declarators are evaluated left to right, so the hire gets the odd id and the upgrade the
    // even one after it: 31 and 32, up to 37 and 38. The two buying loops below rely on this
    // numbering.
    const int32_t hire = ++id, upgrade = ++id;
    Add(Row(hire, c.kind, BuyType::UnLockWorker, 1, 0, 10.0f));
    Add(Row(upgrade, c.kind, BuyType::Upgrade, 1, 0, 5.0f));
    AddWorker(hire);
  }
  Start();
  for (id = 30; id < 38; id += 2) mgr().ActiveUpgradeCell(id + 2);  // every upgrade first
  for (id = 30; id < 38; id += 2) mgr().ActiveUpgradeCell(id + 1);
  for (const EarlyUpgradeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_FLOAT_EQ(mgr().*c.rate, c.expected);
  }
  // The lookup by carried type reaches the same ironing rate, while CleanClothes gives 0 even with
  // a worker of all four kinds hired.
  EXPECT_FLOAT_EQ(mgr().BenchRateFor(CarryType::IroningClothes), 3.0f);
  EXPECT_FLOAT_EQ(mgr().BenchRateFor(CarryType::CleanClothes), 0.0f);
}

TEST_F(Staff, PorterRowsHireNobodyWhileThePorterSideIsNotHookedUp) {
  Add(Row(11, WorkerType::Porter, BuyType::UnLockWorker, 1, 3, 4.0f));
  AddPorter(11);
  // Cleared after the constructor has set it and before Start, because the saved hire is replayed
  // during Start. PorterAlive stays set, so a missing PorterId alone is enough to stop the hire.
  mgr().PorterId = nullptr;
  LogCapture logs;
  Start({11});
  EXPECT_FALSE(fakes[0]->alive);
  EXPECT_TRUE(mgr().ActivePorterList.empty());
  // The id stays in the save although nobody was hired, so the purchase itself is not lost.
  EXPECT_TRUE(SaveData().ActiveUpgradeIds.Contains(11));
}

}  // namespace
}  // namespace suds::test
