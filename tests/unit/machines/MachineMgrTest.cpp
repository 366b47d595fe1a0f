// The machine registry: lock states from prerequisites, the activation cascade, and the queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "save/SaveSystem.h"
#include "machines/DryMachine.h"
#include "machines/MachineMgr.h"
#include "machines/UpgradeMachine.h"
#include "platform/Log.h"
#include "unit/machines/MachineTestWorld.h"

namespace suds::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using MachineRegistry = MachineWorld;

// The arguments of AddMachine used here are the id, the prerequisite ids and the price. Machines
// must be added before Init, which works out the first lock states.
TEST_F(MachineRegistry, NewGameOffersMachinesWithoutPrerequisitesAndFreeOnesActivateInRegistryOrder) {
  FakeMachine* paid = AddMachine(1, {}, 100);
  // A list holding only zeros counts as no prerequisites, so this machine is offered from the
  // start like the first one.
  FakeMachine* zeros = AddMachine(2, {0, 0}, 50);
  FakeMachine* freeFirst = AddMachine(3, {}, 0);
  FakeMachine* needsFree = AddMachine(4, {3}, 0);   // follows 3 in the same start-up
  FakeMachine* needsPaid = AddMachine(5, {1}, 10);  // waits for 1
  Init();

  // 4 needs 3, so it can only follow it. Both are free, and both are active before Init returns.
  EXPECT_THAT(ActiveIds(), ElementsAre(3, 4));
  EXPECT_THAT(mgr().LockedCellIds(), ElementsAre(1, 2));
  // Its prerequisite is offered but not bought, and only an active machine satisfies a
  // prerequisite.
  EXPECT_EQ(mgr().GetLockState(5), MachineLockState::Disabled);
  EXPECT_EQ(paid->LockState(), MachineLockState::Locked);
  EXPECT_EQ(zeros->LockState(), MachineLockState::Locked);
  EXPECT_EQ(needsPaid->LockState(), MachineLockState::Disabled);

  // Transitions first, then the abrupt look of Init.
  EXPECT_EQ(Fired(paid, "showMoney"), 1);
  EXPECT_TRUE(BoolOf(paid, "abruptShowMoney"));
  EXPECT_EQ(Fired(freeFirst, "appear"), 1);
  // The name is spelled this way in the animator; the trigger is matched by its text, so the
  // spelling has to stay the same on both sides.
  EXPECT_EQ(Fired(freeFirst, "abruptApear"), 1);
  EXPECT_EQ(Fired(needsFree, "appear"), 1);
  EXPECT_EQ(Fired(needsPaid, "showMoney") + Fired(needsPaid, "appear"), 0);
  // A free machine goes straight to Active without showing its pad.
  EXPECT_EQ(Fired(freeFirst, "showMoney"), 0);
  // Each activation wrote the save file.
  EXPECT_TRUE(std::filesystem::exists(folder / "localData.txt"));
}

TEST_F(MachineRegistry, ZeroEntriesAreIgnoredAndEveryOtherPrerequisiteMustBeActive) {
  FakeMachine* three = AddMachine(3, {}, 10);
  FakeMachine* five = AddMachine(5, {}, 10);
  // The zero sits between two real ids, so a check that stopped at the first zero would overlook
  // 5.
  FakeMachine* both = AddMachine(7, {3, 0, 5}, 10);
  Init();

  three->Unlock();
  // One of the two real prerequisites is active, which is not enough.
  EXPECT_EQ(mgr().GetLockState(7), MachineLockState::Disabled);
  EXPECT_EQ(Fired(both, "showMoney"), 0);
  five->Unlock();
  EXPECT_EQ(mgr().GetLockState(7), MachineLockState::Locked);
  EXPECT_EQ(both->LockState(), MachineLockState::Locked);
  // Fired once over the whole test: the first Unlock sent nothing, and the second made the offer.
  EXPECT_EQ(Fired(both, "showMoney"), 1);
  // Locked means offered and waiting for payment, so a machine is never both locked and active.
  EXPECT_TRUE(mgr().CheckMachineLocked(7));
  EXPECT_FALSE(mgr().CheckMachineActive(7));
}

TEST_F(MachineRegistry, AFreeDependantActivatesInsideTheSameCallAndIsListedAfter) {
  FakeMachine* bought = AddMachine(1, {}, 100);
  FakeMachine* freeDependant = AddMachine(2, {1}, 0);
  FakeMachine* secondLevel = AddMachine(3, {2}, 0);
  FakeMachine* paidDependant = AddMachine(4, {1}, 20);
  Init();
  // The free machines wait as well, because a price of zero does not lift a prerequisite.
  ASSERT_THAT(ActiveIds(), IsEmpty());

  // No frame passes after this call, so the whole chain has to finish inside it: 1 makes 2
  // available, 2 is free and activates, and that does the same for 3.
  bought->Unlock();

  EXPECT_THAT(ActiveIds(), ElementsAre(1, 2, 3));
  // 4 became available through the same call but has a price, so the cascade stops at offering it.
  EXPECT_THAT(mgr().LockedCellIds(), ElementsAre(4));
  // Exactly one call each shows that the cascade does not visit a machine again on its way back
  // up.
  EXPECT_EQ(freeDependant->unlockCalls, 1);
  EXPECT_EQ(secondLevel->unlockCalls, 1);
  EXPECT_EQ(Fired(bought, "appear"), 1);
  EXPECT_EQ(Fired(freeDependant, "appear"), 1);
  EXPECT_EQ(Fired(paidDependant, "showMoney"), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "localData.txt"));
}

TEST_F(MachineRegistry, ActivatingTwiceOrAnUnknownIdChangesNothing) {
  FakeMachine* m = AddMachine(1, {}, 100);
  Init();
  m->Unlock();
  // Taken after the real activation, so any later change to the list, even one that leaves the
  // same ids in it, would show as a different version.
  const int32_t version = SaveData().ActiveMachineIds.Version();
  // The first activation has already written the file. Removing it makes a further save visible as
  // a new file.
  std::filesystem::remove(folder / "localData.txt");

  // Starts capturing only now, so messages from the set-up are not counted.
  LogCapture log;
  mgr().ActiveMachine(1);
  mgr().ActiveMachine(42);
  EXPECT_THAT(ActiveIds(), ElementsAre(1));
  EXPECT_EQ(SaveData().ActiveMachineIds.Version(), version);
  EXPECT_FALSE(std::filesystem::exists(folder / "localData.txt"));  // nothing written
  EXPECT_EQ(log.Count("42"), 1);
  // Still the one from the first Unlock; the repeated activation did not replay the transition.
  EXPECT_EQ(Fired(m, "appear"), 1);
}

TEST_F(MachineRegistry, ASavedIdWithoutAPlacedMachineIsLoggedOnceAndSkipped) {
  AddMachine(1, {}, 100, MachineType::Reception, 2);
  // Put into the save before Init, as a loaded game would have it. The unknown id comes first, to
  // show that it does not stop the ones behind it.
  SaveData().ActiveMachineIds.Add(99);
  SaveData().ActiveMachineIds.Add(1);
  LogCapture log;
  Init();
  EXPECT_EQ(log.Count("99"), 1);
  // Active although it costs 100 and was never unlocked in this run, since the saved list alone
  // decides.
  EXPECT_EQ(mgr().GetLockState(1), MachineLockState::Active);
  EXPECT_NE(mgr().GetReceptionCellByArea(2), nullptr);
  EXPECT_TRUE(mgr().CheckActiveMachineType(MachineType::Reception));
}

TEST_F(MachineRegistry, ARepeatedIdKeepsTheFirstMachine) {
  FakeMachine* first = AddMachine(1, {}, 100);
  FakeMachine* copy = AddMachine(1, {}, 100);
  LogCapture log;
  Init();
  EXPECT_EQ(mgr().MachineCount(), 1u);
  EXPECT_EQ(mgr().GetMachine(1), first);
  // Without prerequisites it would be Locked if it had been registered. Staying Disabled shows
  // that the manager left it alone.
  EXPECT_EQ(copy->LockState(), MachineLockState::Disabled);
  EXPECT_EQ(log.Count("placed twice"), 1);
}

// [SECTION] Queries

TEST_F(MachineRegistry, GetReceptionByAreaReturnsTheFirstActivatedInThatArea) {
  FakeMachine* early = AddMachine(4, {}, 10, MachineType::Reception, 2);
  FakeMachine* late = AddMachine(5, {}, 10, MachineType::Reception, 2);
  AddMachine(6, {}, 10, MachineType::Reception, 3);
  Init();
  EXPECT_EQ(mgr().GetReceptionByArea<MachineCell>(2), nullptr);
  // Unlocked before the machine with the lower id, so that activation order and id order give
  // different answers.
  late->Unlock();
  early->Unlock();
  EXPECT_EQ(mgr().GetReceptionByArea<MachineCell>(2), late);
  EXPECT_EQ(mgr().GetReceptionByArea<MachineCell>(3), nullptr);  // offered, not active
  EXPECT_EQ(mgr().GetReceptionByArea<DryMachine>(2), nullptr);   // the component must be a Reception
}

TEST_F(MachineRegistry, OutcomeQueryMatchesEitherShoeKindAndKeepsBrokenMachines) {
  FakeMachine* dirty = AddMachine(1, {}, 10);
  FakeMachine* wet = AddMachine(2, {}, 10);
  FakeMachine* otherArea = AddMachine(3, {}, 10, MachineType::Drymachine, 9);
  FakeMachine* empty = AddMachine(4, {}, 10);
  FakeMachine* clothes = AddMachine(5, {}, 10);
  dirty->outcome = CarryType::DirtyShoes;
  wet->outcome = CarryType::WetShoes;
  otherArea->outcome = CarryType::WetShoes;
  // Has the right outcome but is left out of the loop below that sets hasOutput, so only its lack
  // of finished items keeps it from the results.
  empty->outcome = CarryType::WetShoes;
  clothes->outcome = CarryType::CleanClothes;
  for (FakeMachine* m : {dirty, wet, otherArea, clothes}) m->hasOutput = true;
  Init();
  // The results come in this order, not by id: wet before dirty.
  for (FakeMachine* m : {wet, dirty, otherArea, empty, clothes}) m->Unlock();
  // A broken machine can still have finished items waiting, so the outcome query must keep listing
  // it.
  wet->State = MachineState::Malfunction;

  using V = std::vector<MachineCell*>;
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndOutcome(CarryType::WetShoes, 1), (V{wet, dirty}));
  // The same answer as for WetShoes, as either of the two kinds matches machines that give the
  // other.
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndOutcome(CarryType::DirtyShoes, 1), (V{wet, dirty}));
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndOutcome(CarryType::CleanClothes, 1), (V{clothes}));
  // Dry shoes are not part of that pair and no machine here gives them.
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndOutcome(CarryType::DryShoes, 1), V{});
}

TEST_F(MachineRegistry, IncomeQueriesMatchEitherPrintColourAndSkipFullOrBrokenMachines) {
  FakeMachine* blue = AddMachine(1, {}, 10);
  FakeMachine* red = AddMachine(2, {}, 10);
  FakeMachine* full = AddMachine(3, {}, 10);
  FakeMachine* broken = AddMachine(4, {}, 10);
  FakeMachine* washer = AddMachine(5, {}, 10);
  blue->income = CarryType::BluePrintCloth;
  red->income = CarryType::RedPrintCloth;
  full->income = CarryType::RedPrintCloth;
  // Matches by colour, so being full is the only reason it is missing from the first result.
  full->putFull = true;
  broken->income = CarryType::DirtyClothes;
  broken->outcome = CarryType::CleanClothes;
  washer->income = CarryType::DirtyClothes;
  washer->outcome = CarryType::CleanClothes;
  Init();
  for (FakeMachine* m : {blue, red, full, broken, washer}) m->Unlock();
  // Otherwise set up like the washer, which leaves the malfunction as the only difference between
  // the two.
  broken->State = MachineState::Malfunction;

  using V = std::vector<MachineCell*>;
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncome(CarryType::RedPrintCloth, 1), (V{blue, red}));
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncome(CarryType::DirtyClothes, 1), (V{washer}));
  // The same kind asked for in an area without machines, which shows that the area is compared as
  // well.
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncome(CarryType::DirtyClothes, 2), V{});
  // "Without" looks at the outcome, and also wants room on the output stack.
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncomeWithout(CarryType::CleanClothes, 1), (V{washer}));
  // The washer was the only match, so filling its output stack must empty the result.
  washer->outFull = true;
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncomeWithout(CarryType::CleanClothes, 1), V{});
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncomeWithout(CarryType::DirtyClothes, 1), V{});
}

TEST_F(MachineRegistry, IdleQueryAndTypeCheckLookOnlyAtActiveMachines) {
  FakeMachine* a = AddMachine(1, {}, 10, MachineType::OnlineMachine);
  FakeMachine* b = AddMachine(2, {}, 10, MachineType::OnlineMachine);
  AddMachine(3, {}, 10, MachineType::DryShonesMachine);
  Init();
  b->Unlock();
  a->Unlock();
  // Active but busy, so it drops out of the idle query while still counting for the type check.
  b->State = MachineState::Working;
  EXPECT_EQ(mgr().GetIdleWorkMachine(MachineType::OnlineMachine), (std::vector<MachineCell*>{a}));
  EXPECT_TRUE(mgr().CheckActiveMachineType(MachineType::OnlineMachine));
  // This one is placed and offered but was never unlocked.
  EXPECT_FALSE(mgr().CheckActiveMachineType(MachineType::DryShonesMachine));
}

// The queries read the active machines from an index by area. An activation must be seen at
// once; a record replaced behind the manager's back (a reload: same count, same list version,
// other ids) from the next frame on.
TEST_F(MachineRegistry, QueriesFollowTheSavedActiveListWhenItIsReplacedWholesale) {
  FakeMachine* counterA = AddMachine(1, {}, 10, MachineType::Reception, 1);
  FakeMachine* washerA = AddMachine(2, {}, 10, MachineType::Drymachine, 1);
  FakeMachine* counterB = AddMachine(3, {}, 10, MachineType::Reception, 2);
  FakeMachine* online = AddMachine(4, {}, 10, MachineType::OnlineMachine, 2);
  // Both take the same kind, so only their area and their place in the active list can tell them
  // apart in the results.
  washerA->income = online->income = CarryType::DirtyClothes;
  Init();
  counterA->Unlock();
  washerA->Unlock();
  using V = std::vector<MachineCell*>;
  // These queries also make sure the index has been built before the list changes; otherwise the
  // later checks could pass with an index that is never refreshed.
  ASSERT_EQ(mgr().GetReceptionByArea<MachineCell>(1), counterA);
  ASSERT_EQ(mgr().GetIdleWorkMachineByGroupAndIncome(CarryType::DirtyClothes, 1), (V{washerA}));
  ASSERT_FALSE(mgr().CheckActiveMachineType(MachineType::OnlineMachine));

  // A reference to the live list, not a copy. Its version is read while the new list is being
  // built, before the assignment replaces it.
  const SaveList<int32_t>& before = SaveData().ActiveMachineIds;
  counterB->Unlock();  // the same frame
  ASSERT_EQ(mgr().GetReceptionByArea<MachineCell>(2), counterB);
  // The list was 1, 2, 3 and becomes 3, 4, 1: the washer goes and the online machine comes in.
  // Comparing count and version would not reveal this, only the ids do.
  SaveData().ActiveMachineIds = SaveList<int32_t>::FromParts({counterB->Id, online->Id, counterA->Id}, 3,
                                                             before.Version(), 0);
  // Moves on to the next frame without letting any time pass, so nothing but the refresh of the
  // index can change the results.
  world.Tick(0.0f);
  EXPECT_EQ(mgr().GetReceptionByArea<MachineCell>(1), counterA);
  EXPECT_EQ(mgr().GetReceptionByArea<MachineCell>(2), counterB);
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncome(CarryType::DirtyClothes, 1), V{});
  // This machine never went through Unlock; its id in the saved list is enough for the query to
  // find it.
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncome(CarryType::DirtyClothes, 2), (V{online}));
  EXPECT_TRUE(mgr().CheckActiveMachineType(MachineType::OnlineMachine));
  EXPECT_FALSE(mgr().CheckActiveMachineType(MachineType::Drymachine));

  // A machine gone from the scene drops out of the index without any list change.
  world.Destroy(online->gameObject());
  // The saved list still holds the id, but the object behind it is gone, so the query has to come
  // back empty.
  world.Tick(0.0f);
  EXPECT_EQ(mgr().GetIdleWorkMachineByGroupAndIncome(CarryType::DirtyClothes, 2), V{});
}

TEST_F(MachineRegistry, UnlockShopperIdsSkipZeroAndRepeatsInActivationOrder) {
  // One value per machine in activation order: 0 is dropped and the second 4 is a repeat, which
  // leaves 4, 2. Sorting would give 2, 4 and fail.
  const int32_t shoppers[] = {0, 4, 2, 4};
  std::vector<FakeMachine*> machines;
  for (int32_t i = 0; i < 4; ++i) {
    machines.push_back(AddMachine(10 + i, {}, 10));
    machines.back()->Shopper = shoppers[i];
  }
  Init();
  // The machines already have their shoppers, but none of them is active yet.
  EXPECT_THAT(mgr().GetUnlockShopperIds(), IsEmpty());
  for (FakeMachine* m : machines) m->Unlock();
  EXPECT_THAT(mgr().GetUnlockShopperIds(), ElementsAre(4, 2));
}

TEST_F(MachineRegistry, TheUpgradeDeskActivatesItselfOnceOfferedWithoutPayment) {
  FakeMachine* gate = AddMachine(1, {}, 100);
  // The price of 500 is there to show that it is not asked for.
  UpgradeMachine* desk = AddMachine<UpgradeMachine>(2, {1}, 500, MachineType::UpgradeDesk);
  Init();
  // A frame before its prerequisite is met must not activate the desk.
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(desk->LockState(), MachineLockState::Disabled);
  gate->Unlock();
  // The cascade only offers the desk, because it has a price. The desk takes the last step itself
  // in the next frame.
  EXPECT_EQ(desk->LockState(), MachineLockState::Locked);
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(desk->LockState(), MachineLockState::Active);
  EXPECT_EQ(Fired(desk, "appear"), 1);
  EXPECT_THAT(ActiveIds(), ElementsAre(1, 2));
}

TEST_F(MachineRegistry, BaseMachineTakesNothingByType) {
  FakeMachine* m = AddMachine(1);
  DryMachine* washer = AddMachine<DryMachine>(2);
  for (CarryType t : {CarryType::CleanClothes, CarryType::Empty, CarryType::DirtyClothes}) {
    // True means full, so answering true for each kind, Empty included, is how a machine refuses
    // everything.
    EXPECT_TRUE(m->CheckPutFull(t));
    EXPECT_TRUE(washer->CheckPutFull(t));
  }
  // The qualified name calls the base version directly, past any override in FakeMachine, so its
  // settings have no say in the answer.
  EXPECT_FALSE(m->MachineCell::CheckPutFull());
  EXPECT_EQ(m->MachineCell::GetOutCount(), 0);
}

}  // namespace
}  // namespace suds::test
