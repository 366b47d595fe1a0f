// The task allotment: which idle porter goes where, the reservations its missions make, and the
// rest roll. Machines here answer what a test sets; porters are only sent, never walked.
#include "unit/staff/PorterScene.h"

#include <vector>

#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"

namespace suds::test {
namespace {

// A machine whose stock and room a test sets directly.
class StubMachine : public MachineCell {
  SUDS_COMPONENT(StubMachine)
 public:
  using MachineCell::CheckPutFull;
  // The kind the machine takes in, with the kind it gives out below. Empty means it has no such
  // side, as for a basket, which takes nothing.
  CarryType income = CarryType::Empty;
  CarryType outcome = CarryType::Empty;
  int outCount = 0;
  glm::vec3 outPos{0.0f}, putPos{0.0f};

  int GetOutCount() override { return outCount; }
  // Derived from outCount, so the two answers about finished items cannot disagree.
  bool CheckOutCount() override { return outCount > 0; }
  glm::vec3 GetOutCellPos() override { return outPos; }
  glm::vec3 GetPutCellPos() override { return putPos; }
  CarryType GetOutcomeType() override { return outcome; }
  // CheckPutFull is not overridden, so whether there is room stays with MachineCell. Tests close a
  // machine by setting its State to Malfunction.
  CarryType GetIncomeType() override { return income; }
};

// A test places the reception and machines, calls Open, makes and hires porters, then calls Update
// on the allotment. Machines stand at different positions, so a porter's target point tells which
// one it was sent to.
class Allotment : public PorterScene {
 protected:
  static constexpr glm::vec3 kAreaPos{-3, 0, 6};

  // A washer-like machine of area 1: takes `in`, holds `count` finished `out` items.
  StubMachine* AddMachine(int id, CarryType in, CarryType out, int count, glm::vec3 at,
                          MachineType type = MachineType::Drymachine) {
    StubMachine* m = Place<StubMachine>(id, type);
    m->income = in;
    m->outcome = out;
    m->outCount = count;
    m->outPos = at;
    // One unit away from the pick-up point, so a target also tells a fetch from a delivery.
    m->putPos = at + glm::vec3(0, 0, 1);
    return m;
  }
  // The area's reception with one carry area for `kind`, holding up to 10 items.
  void AddReception(CarryType kind = CarryType::CleanClothes) {
    reception = Place<Reception>(101, MachineType::Reception);
    // The counter is full at ten items, which is why tests call Stock(10) to leave it needing
    // nothing.
    reception->Maxput = 10;
    GameObject* o = world.CreateObject("CarryArea", reception->gameObject());
    // The position is relative to the reception, because the area is its child.
    o->transform().localPosition = kAreaPos;
    area = o->AddComponent<ReceptionCarryArea>();
    area->Type = kind;
    reception->carryAreaList = {area};
  }
  // Activates every machine in the order placed, gives the first frame, then shows the area.
  void Open() {
    // The machines must all be placed by now, since this hands the collected cells to the manager
    // before they are unlocked.
    MachineMgr::Instance().InitData(cells);
    for (auto& [id, cell] : cells) cell->Unlock();
    Frames(1);
    // The area stays null until AddReception is called, so a scene without a counter can still be
    // opened.
    if (area) area->Active = true;
  }
  // Needs AddReception first, because the items are made in the kind the area holds.
  void Stock(int n) {
    for (int i = 0; i < n; ++i) area->Carrys().Push(MakeItem(area->Type));
  }
  // Replaces the whole list. Its order matters: porters are served from the front, so the first
  // one hired gets the first choice.
  void Hire(std::vector<Porter*> porters) { WorkerMgr::Instance().ActivePorterList.assign(porters.begin(), porters.end()); }
  PorterMgr& allot() { return PorterMgr::Instance(); }
  // Counts entries instead of looking for one, because a porter with a mixed pile can hold two
  // missions at once.
  int MissionsOf(Porter* p) const {
    int n = 0;
    for (const Mission& m : PorterMgr::Instance().Missions()) n += m.PR == p;
    return n;
  }

  Reception* reception = nullptr;
  ReceptionCarryArea* area = nullptr;
  MachineCellMap cells;

 private:
  template <class T>
  T* Place(int id, MachineType type) {
    GameObject* o = world.CreateObject("Machine" + std::to_string(id));
    o->AddComponent<Animator>();
    T* m = o->AddComponent<T>();
    m->Id = id;
    m->Type = type;
    m->GroupId = 1;
    // Appending keeps the order of the Place calls, which decides ties between equally full
    // machines and which source a manager finds first.
    cells.emplace_back(id, m);
    return m;
  }
};

TEST_F(Allotment, FirstPorterTakesTheWasherAndTheOthersWalkBackToTheSharedBasket) {
  AddReception();
  StubMachine* basket = AddMachine(102, CarryType::Empty, CarryType::DirtyClothes, 20, {-4, 0, -2},
                                   MachineType::ClothesBasket);
  StubMachine* washer = AddMachine(103, CarryType::DirtyClothes, CarryType::CleanClothes, 3, {1, 0, 3});
  Open();
  Porter* a = MakePorter("A");
  Porter* b = MakePorter("B");
  Porter* c = MakePorter("C");
  Hire({a, b, c});

  // One pass serves all three in hired order. The reservation made for A already counts when B is
  // looked at, so the washer's three items are no longer on offer.
  allot().Update();
  EXPECT_EQ(a->TargetPoint(), washer->outPos);
  EXPECT_TRUE(allot().CheckLockMachine(washer));
  EXPECT_EQ(b->TargetPoint(), basket->outPos);  // no clean clothes left unreserved: one step back
  EXPECT_EQ(c->TargetPoint(), basket->outPos);  // a basket is never reserved
  EXPECT_FALSE(allot().CheckLockMachine(basket));
  for (Porter* p : {a, b, c}) EXPECT_EQ(p->State, PorterState::Work);

  // Ending the mission is what frees the washer; there is no separate unlock call.
  allot().RemoveMission(a);
  EXPECT_FALSE(allot().CheckLockMachine(washer));
}

TEST_F(Allotment, PorterThatCannotWalkIsLeftOutAndReservesNothing) {
  AddReception();
  StubMachine* washer = AddMachine(103, CarryType::DirtyClothes, CarryType::CleanClothes, 3, {1, 0, 3});
  Open();
  // The last argument makes this porter unable to walk. It is hired first, so a reservation made
  // for it would keep the washer from the second porter.
  Porter* lame = MakePorter("Lame", WorkerType::Porter, {0, 0, 0}, false);
  Porter* able = MakePorter("Able");
  Hire({lame, able});
  // Several passes show that the porter is left out each time, not only on the first try.
  for (int frame = 0; frame < 3; ++frame) allot().Update();
  EXPECT_EQ(MissionsOf(lame), 0);
  EXPECT_EQ(able->TargetPoint(), washer->outPos);
}

TEST_F(Allotment, FetchForTheCounterTakesTheFullestLaterOnTiesWhileAManagerTakesTheFirstSource) {
  AddReception();
  StubMachine* basket1 = AddMachine(102, CarryType::Empty, CarryType::DirtyClothes, 5, {-4, 0, -2},
                                    MachineType::ClothesBasket);
  AddMachine(104, CarryType::Empty, CarryType::DirtyClothes, 9, {-6, 0, -2},
                                    MachineType::ClothesBasket);
  AddMachine(103, CarryType::DirtyClothes, CarryType::CleanClothes, 2, {1, 0, 3});
  // Ties with machine 103 at two clean items, and being placed later it wins. The baskets were
  // placed before both washers, so the manager meets machine 102 first, although 104 holds nine
  // items against its five.
  StubMachine* washer2 = AddMachine(105, CarryType::DirtyClothes, CarryType::CleanClothes, 2, {4, 0, 3});
  Open();
  Porter* porter = MakePorter("P");
  Porter* manager = MakePorter("M", WorkerType::Manager);
  Hire({porter, manager});

  allot().Update();
  EXPECT_EQ(porter->TargetPoint(), washer2->outPos);
  EXPECT_EQ(manager->TargetPoint(), basket1->outPos);  // first in list order, not the fullest
}

TEST_F(Allotment, ManagerFetchesOnlyWhileTheNextStepHasRoom) {
  AddReception();
  AddMachine(102, CarryType::Empty, CarryType::DirtyClothes, 5, {-4, 0, -2}, MachineType::ClothesBasket);
  // With no finished items it is no source itself, only the one place that can take dirty clothes
  // from the basket.
  StubMachine* washer = AddMachine(103, CarryType::DirtyClothes, CarryType::CleanClothes, 0, {1, 0, 3});
  Open();
  Porter* manager = MakePorter("M", WorkerType::Manager);
  Hire({manager});
  washer->State = MachineState::Malfunction;  // nothing can take dirty clothes now
  allot().Update();
  EXPECT_EQ(manager->State, PorterState::Idle);
  // The manager was left idle, so the next pass considers it again without any reset.
  washer->State = MachineState::Idle;
  allot().Update();
  EXPECT_EQ(manager->State, PorterState::Work);
}

TEST_F(Allotment, CounterThatNeedsNothingLeavesPortersIdleUnlessTheRestFlagIsUp) {
  AddReception();
  AddMachine(103, CarryType::DirtyClothes, CarryType::CleanClothes, 3, {1, 0, 3});
  Open();
  // Ten of ten: the washer still has three clean items, but the counter has no need of them.
  Stock(10);
  Porter* a = MakePorter("A");
  Porter* b = MakePorter("B");
  Hire({a, b});

  allot().Update();
  EXPECT_EQ(a->State, PorterState::Idle);
  EXPECT_EQ(b->State, PorterState::Idle);
  allot().SetRestFlag(true);
  allot().Update();
  EXPECT_EQ(a->State, PorterState::Rest);  // one rest per raised flag
  EXPECT_EQ(b->State, PorterState::Idle);
  EXPECT_FALSE(allot().RestFlag());
}

TEST_F(Allotment, CarrierGoesToTheCounterWithRoomElseToATakerElseWaits) {
  AddReception();
  StubMachine* iron = AddMachine(107, CarryType::CleanClothes, CarryType::IroningClothes, 0, {6, 0, 0});
  Open();
  Porter* p = MakePorter("P");
  Give(p, CarryType::CleanClothes, 2);
  Hire({p});

  allot().Update();
  EXPECT_EQ(p->TargetPoint(), reception->GetTargetPos(CarryType::CleanClothes));
  // Other porters may bring items to the counter at the same time, so a delivery there does not
  // reserve it, unlike one to a machine.
  EXPECT_FALSE(allot().CheckLockMachine(reception));

  allot().RemoveMission(p);
  // Porters are not walked here, so the test makes this one idle again by hand; otherwise the next
  // pass would not give it a task.
  p->State = PorterState::Idle;
  Stock(10);  // the counter is full of what it carries
  allot().Update();
  EXPECT_EQ(p->TargetPoint(), iron->putPos);
  EXPECT_TRUE(allot().CheckLockMachine(iron));

  allot().RemoveMission(p);
  p->State = PorterState::Idle;
  // Now both places for clean clothes are closed: the counter is full and the iron is out of
  // order.
  iron->State = MachineState::Malfunction;
  allot().Update();
  EXPECT_EQ(p->State, PorterState::Idle);  // holds its load until someone has room
  EXPECT_TRUE(allot().Missions().empty());
}

TEST_F(Allotment, MixedShoePileGetsTwoMissionsAndEndingItDropsBoth) {
  AddReception();
  StubMachine* shoeWasher = AddMachine(110, CarryType::DirtyShoes, CarryType::CleanShoes, 0, {2, 0, 8});
  StubMachine* dryer = AddMachine(111, CarryType::WetShoes, CarryType::DryShoes, 0, {5, 0, 8});
  Open();
  Porter* p = MakePorter("P");
  // The order of the two calls sets the pile: dirty shoes below, wet shoes on top. The counter
  // takes clean clothes, so only the two machines can accept them.
  Give(p, CarryType::DirtyShoes);
  Give(p, CarryType::WetShoes);  // wet shoes on top
  Hire({p});

  allot().Update();
  EXPECT_EQ(MissionsOf(p), 2);
  EXPECT_TRUE(allot().CheckLockMachine(dryer));
  EXPECT_TRUE(allot().CheckLockMachine(shoeWasher));
  // The top kind is handled first, so the dryer is sent for before the shoe washer, and the second
  // target replaces the first while both reservations stay.
  EXPECT_EQ(p->TargetPoint(), shoeWasher->putPos);  // the later send wins
  allot().RemoveMission(p);
  EXPECT_EQ(MissionsOf(p), 0);
}

TEST_F(Allotment, RestRollNeedsSomeoneAwake) {
  // A rate of 1.0 takes chance out of the roll, and a rest time of 1000 seconds outlasts the
  // roughly 180 seconds the test runs.
  GameMgr::Config().PorterRestRate = 1.0f;
  GameMgr::Config().PorterRestTime = 1000.0f;
  AddReception();
  Open();
  Stock(10);
  allot().Update();  // starts the roll with nobody hired
  // The extra half second keeps the checks just past each full minute: 60.5, 120.5 and 180.5
  // seconds in total.
  Seconds(60.5f);
  EXPECT_FALSE(allot().RestFlag());

  Porter* p = MakePorter("P");
  Hire({p});
  Seconds(60.0f);
  EXPECT_TRUE(allot().RestFlag());

  // The only hired porter is now resting. The flag was up a moment ago, so it must have been
  // lowered and a roll at full rate must not raise it again.
  p->StartRest();
  Seconds(60.0f);
  EXPECT_FALSE(allot().RestFlag());
}

}  // namespace
}  // namespace suds::test
