// The table <-> level check: each kind of mismatch is reported once, with its file and row or
// object path, at the severity that decides whether the game may start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shop/ContentCheck.h"
#include "machines/MachineCell.h"
#include "platform/World.h"

namespace suds {
namespace {

// Fills only the id and the prerequisite list, so the other fields keep their defaults. A 0 in the
// list means no prerequisite: Row(1, {0}) passes the check although no row has id 0.
MachineDataCell Row(int32_t id, std::vector<int32_t> unlock) {
  MachineDataCell row;
  row.Id = id;
  row.UnlockId = std::move(unlock);
  return row;
}

// Both lists have the same type, so swapped arguments would still compile: upgrades come first,
// machines second. Upgrade(10, {0}, {2}) waits for no upgrade and for machine 2.
UpgradeDataCell Upgrade(int32_t id, std::vector<int32_t> needUpgrades, std::vector<int32_t> needMachines) {
  UpgradeDataCell row;
  row.Id = id;
  row.UnlockUpgradeId = std::move(needUpgrades);
  row.UnlockMachineId = std::move(needMachines);
  return row;
}

// A shop of three machines in a chain 1 <- 2 <- 3, all placed, with one upgrade after machine 2.
struct Shop {
  // Members are initialized in the order they are declared, so the world must stay above root and
  // machines, which are created from it.
  World world;
  GameObject* root = world.CreateObject("Shop");
  GameObject* machines = world.CreateObject("Machines", root);
  GameTables tables;

  // Row(3, {2, 0}) puts a 0 beside a real id, so the clean case also shows that a 0 is ignored
  // within a longer list.
  Shop() {
    for (int id : {1, 2, 3}) Place("M" + std::to_string(id), id);
    tables.Machines.dataArray = {Row(1, {0}), Row(2, {1}), Row(3, {2, 0})};
    tables.Upgrades.dataArray = {Upgrade(10, {0}, {2})};
  }
  // Leaves the tables alone, so placing an id without a row is itself a mismatch. The name ends
  // the object path in the report, as in Shop/Machines/M2.
  void Place(const std::string& name, int32_t id) {
    world.CreateObject(name, machines)->AddComponent<MachineCell>()->Id = id;
  }
  // Starts from an empty report on each call, so a test can change the shop and check again
  // without counting earlier problems twice.
  ContentReport Check() {
    ContentReport report;
    CheckTablesAgainstLevel(tables, machines, ContentFiles{}, report);
    return report;
  }
};

TEST(ContentCheck, TheShippedShapeOfAShopHasNoProblems) {
  Shop shop;
  EXPECT_TRUE(shop.Check().Empty()) << shop.Check().Text();
}

// breakIt makes one change to a fresh shop. The place must match exactly, while mentions need only
// occur somewhere in the message.
struct Case {
  const char* name;
  std::function<void(Shop&)> breakIt;
  ContentSeverity severity;
  std::string where;
  std::string mentions;
};

TEST(ContentCheck, EachMismatchIsReportedOnceWithItsFileAndRowOrObjectPath) {
  // Each change leaves the rest valid, or more than one problem would show. Row 4 waits for
  // machine 3, which exists, so only its own missing machine is reported.
  const std::vector<Case> cases = {
      {"a row no machine is placed for", [](Shop& s) { s.tables.Machines.dataArray.push_back(Row(4, {3})); },
       ContentSeverity::Warning, "content/tables/Machines.csv: Id 4", "no placed machine"},
      {"a placed machine without a row", [](Shop& s) { s.Place("Stray", 9); }, ContentSeverity::Error,
       "content/levels/shop.json: Shop/Machines/Stray", "has no row"},
      {"two placed machines with one id", [](Shop& s) { s.Place("Twin", 2); }, ContentSeverity::Error,
       "content/levels/shop.json: Shop/Machines/Twin", "already placed at Shop/Machines/M2"},
      {"a machine-less child of the machine root", [](Shop& s) { s.world.CreateObject("Crate", s.machines); },
       ContentSeverity::Error, "content/levels/shop.json: Shop/Machines/Crate", "carries no machine"},
      {"an UnlockId naming no row", [](Shop& s) { s.tables.Machines.dataArray[2] = Row(3, {2, 77}); },
       ContentSeverity::Error, "content/tables/Machines.csv: Id 3", "UnlockId 77 names no row"},
      {"an upgrade waiting for an unknown upgrade", [](Shop& s) { s.tables.Upgrades.dataArray[0].UnlockUpgradeId = {5}; },
       ContentSeverity::Error, "content/tables/Upgrades.csv: Id 10", "UnlockUpgradeId 5"},
      {"an upgrade waiting for a machine not placed",
       [](Shop& s) { s.tables.Upgrades.dataArray[0].UnlockMachineId = {8}; }, ContentSeverity::Error,
       "content/tables/Upgrades.csv: Id 10", "UnlockMachineId 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop shop;
    c.breakIt(shop);
    const ContentReport report = shop.Check();
    // Must be fatal, because the next line indexes the first problem. A failure here also ends the
    // loop, so later cases do not run.
    ASSERT_EQ(report.problems.size(), 1u) << report.Text();
    const ContentProblem& p = report.problems[0];
    EXPECT_EQ(p.severity, c.severity);
    EXPECT_EQ(p.where, c.where);
    EXPECT_NE(p.what.find(c.mentions), std::string::npos) << p.what;
  }
}

TEST(ContentCheck, APrerequisiteThatIsNeverOfferedBlocksEveryMachineAfterIt) {
  Shop shop;
  // 2 now waits for 3, which waits for 2: neither can ever be offered, and the upgrade after 2
  // is fine as data (it names a placed machine) but the two machines are reported.
  shop.tables.Machines.dataArray[1] = Row(2, {3});
  const ContentReport report = shop.Check();
  // Machine 1 still waits for nothing and is not reported. The 0 in Row(3, {2, 0}) does not free
  // machine 3 from waiting for 2.
  ASSERT_EQ(report.problems.size(), 2u) << report.Text();
  EXPECT_TRUE(report.HasErrors());
  EXPECT_EQ(report.problems[0].where, "content/tables/Machines.csv: Id 2");
  EXPECT_NE(report.problems[0].what.find("cycle"), std::string::npos);
  EXPECT_EQ(report.problems[1].where, "content/tables/Machines.csv: Id 3");
}

TEST(ContentCheck, AMissingMachineRootIsAnErrorAndWarningsAloneLetTheGameStart) {
  Shop shop;
  ContentReport report;
  CheckTablesAgainstLevel(shop.tables, nullptr, ContentFiles{}, report);
  EXPECT_TRUE(report.HasErrors());

  // The null root went into a separate report, so the only problem left in the next check is this
  // row without a machine.
  shop.tables.Machines.dataArray.push_back(Row(4, {3}));
  const ContentReport warned = shop.Check();
  EXPECT_FALSE(warned.HasErrors());
  EXPECT_EQ(warned.Text(), "warning: content/tables/Machines.csv: Id 4: no placed machine has this id\n");
}

}  // namespace
}  // namespace suds
