// The staff of each new area on their own: with the area's machines open, its two porters, its
// manager and its bench workers hired, and the player standing idle, the porters keep every carry
// area of the area's counter stocked, and its customers pay.
#include <algorithm>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "customers/Reception.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "staff/WorkerMgr.h"
#include "staff/Porter.h"
#include "printing/PipeMgr.h"
#include <cstdio>

namespace suds {
namespace {

struct AreaStaff {
  const char* name;
  std::vector<int> open;         // opening these opens the whole area
  std::vector<int> hires;        // porters, manager, bench workers
  const char* counter;           // under Shop/Machines
  std::vector<CarryType> kinds;  // the counter's carry areas
  bool everyKind;                // false: the minivan asks for one kind at a time, any will do
  std::vector<std::pair<const char*, const char*>> pipes;  // outlet, inlet the player lays first
};

void PrintTo(const AreaStaff& a, std::ostream* os) { *os << a.name; }

class AreaPorters : public ShopFixture, public ::testing::WithParamInterface<AreaStaff> {};

TEST_P(AreaPorters, ThePortersKeepTheirCounterStockedWithNoHelp) {
  const AreaStaff& area = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartGame());
  for (int id : area.open) ASSERT_NO_FATAL_FAILURE(ActivateWithPrerequisites(id));
  Idle(1);
  CloseTipPanels();
  Idle(6);
  for (const auto& [outlet, inlet] : area.pipes) {
    // Standing long enough to swap a pipe end picked up on the way for this outlet's.
    ASSERT_TRUE(WalkPath(PositionOf(std::string("Shop/Machines/") + outlet)));
    Idle(1.5f);
    ASSERT_TRUE(WalkPath(PositionOf(std::string("Shop/Machines/") + inlet)));
    Idle(1);
  }
  for (int id : area.hires) WorkerMgr::Instance().ActiveUpgradeCell(id);
  auto* counter = Object(std::string("Shop/Machines/") + area.counter)->GetComponent<Reception>();
  ASSERT_NE(counter, nullptr);

  std::vector<bool> stocked(area.kinds.size(), false);
  Idle(300, [&] {
    for (size_t i = 0; i < area.kinds.size(); ++i) stocked[i] = stocked[i] || counter->GetItemCount(area.kinds[i]) > 0;
  });
  for (size_t i = 0; i < area.kinds.size() && area.everyKind; ++i) EXPECT_TRUE(stocked[i]) << EnumToString(area.kinds[i]);
  EXPECT_NE(std::find(stocked.begin(), stocked.end(), true), stocked.end());
  EXPECT_GT(counter->CreditsPaidIn(), 0) << "its customers were served";
}

INSTANTIATE_TEST_SUITE_P(
    EveryNewArea, AreaPorters,
    ::testing::Values(
        AreaStaff{"ShoesAndBags", {205, 207}, {1201, 1202, 1203, 1231, 1234}, "ReceptionB",
                  {CarryType::CleanShoes, CarryType::DryShoes, CarryType::CleanBag}, true, {}},
        AreaStaff{"PrintAndSew", {302, 306}, {1301, 1302, 1303, 1311}, "ReceptionC",
                  {CarryType::BluePrintCloth, CarryType::RedPrintCloth, CarryType::SewingClothes}, true,
                  {{"BlueColourant/Outlet", "PrintMachine/Inlet"}, {"RedColourant/Outlet", "PrintMachine2/Inlet"}}},
        AreaStaff{"Minivan", {403, 406}, {1401, 1402, 1403}, "MinivanCounter",
                  {CarryType::CleanSheets, CarryType::CleanCarpet}, false, {}}),
    [](const ::testing::TestParamInfo<AreaStaff>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace suds
