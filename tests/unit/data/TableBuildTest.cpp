// Building the four tables from content files: whole sets or error lists with file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "Version.h"
#include "platform/Log.h"
#include "data/TableBuild.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// Checks the table build at two levels: the sheet and config readers get text directly, while
// BuildTables reads a whole directory. Errors are gathered as strings that name file and line or
// field, so tests search them by substring and print the full list when a check fails. The
// directory tests work on copies of the shipped files and spoil one or two of them. A failed build
// must yield errors and no tables, not a partial set.
bool Mentions(const std::vector<std::string>& errors, const std::string& needle) {
  for (const std::string& e : errors)
    if (e.find(needle) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& errors) {
  std::string out;
  for (const std::string& e : errors) out += e + "\n";
  return out;
}

TEST(TableBuild, ShippedTablesLoad) {
  TableBuildResult r = BuildTables(fs::path(DefaultContentDir()) / "tables");
  // Stops the test on failure, because the next line dereferences the optional tables.
  ASSERT_TRUE(r.Ok()) << Joined(r.errors);
  const GameTables& t = *r.tables;
  EXPECT_EQ(t.Config.data.DefaultCredit, 20);
  EXPECT_GT(t.Config.data.PlayerSpeed, 0);
  EXPECT_GT(t.Config.data.PlayerDefaultCarryMax, 0);

  std::set<int32_t> machineIds;
  int washers = 0, freeWashers = 0;
  for (const MachineDataCell& m : t.Machines.dataArray) {
    machineIds.insert(m.Id);
    if (m.Type == MachineType::Drymachine) {
      ++washers;
      freeWashers += m.Price == 0;
    }
  }
  for (int32_t id : {101, 102, 103, 104, 105, 106}) EXPECT_TRUE(machineIds.count(id)) << id;
  EXPECT_EQ(washers, 3);
  EXPECT_EQ(freeWashers, 1);
  // The trigger is a machine Id, so it has to exist in the machine table.
  EXPECT_TRUE(machineIds.count(t.Config.data.MachineBrokeTrigger));
  // Every prerequisite names a machine of the table.
  for (const MachineDataCell& m : t.Machines.dataArray)
    for (int32_t need : m.UnlockId) EXPECT_TRUE(need == 0 || machineIds.count(need)) << m.Id << " needs " << need;

  ASSERT_FALSE(t.Customers.dataArray.empty());
  const ShopperDataCell& first = t.Customers.dataArray.front();
  EXPECT_EQ(first.DemandType, CarryType::CleanClothes);
  EXPECT_EQ(first.AreaId, 1);
  EXPECT_GE(first.ModelPaths.size(), 2u);
  EXPECT_LE(first.MinCarry, first.MaxCarry);
}

TEST(TableBuild, BadRowsAreReportedWithFileAndLine) {
  std::vector<MachineDataCell> machines;
  std::vector<std::string> errors;
  const char* text =
      "Id,Name,Price,UnlockId,Type,GroupId,Maxout,Maxput,Shopper,MaxShopper,ShopperFrequency\n"
      "101,Reception,0,0,1,1,0,40,1,3,4\n"
      "102,Basket,0\n"                           // ends before the list cell
      "103,Washer,0,102,3,1,12,6,0,1\n"          // one cell short
      "101,Again,0,0,1,1,0,40,1,3,4\n";          // repeated id
  EXPECT_FALSE(ReadMachinesCsv(text, "Machines.csv", machines, errors));
  EXPECT_TRUE(machines.empty());  // nothing half-loaded
  EXPECT_TRUE(Mentions(errors, "Machines.csv:3: row has 3 cells; a Machines row needs 11")) << Joined(errors);
  EXPECT_TRUE(Mentions(errors, "Machines.csv:4: row has 10 cells")) << Joined(errors);
  EXPECT_TRUE(Mentions(errors, "Machines.csv:5: Id 101 is already used on line 2")) << Joined(errors);
  // Three errors for three bad rows show that reading goes on after the first and that the valid
  // row adds none.
  EXPECT_EQ(errors.size(), 3u) << Joined(errors);

  std::vector<ShopperDataCell> customers;
  errors.clear();
  EXPECT_FALSE(ReadCustomersCsv("h\n1,1\n", "Customers.csv", customers, errors));
  EXPECT_TRUE(Mentions(errors, "Customers.csv:2: row has 2 cells")) << Joined(errors);
}

TEST(TableBuild, UpgradeRowWithEmptyCellsReads) {
  std::vector<UpgradeDataCell> upgrades;
  std::vector<std::string> errors;
  // The data row has eight filled and four empty cells, 12 in all, which is enough. The row of
  // commas has four cells, yet it is skipped instead of being reported as short.
  ASSERT_TRUE(ReadUpgradesCsv("header\r\n1,0,2,Carry,50,0,2,0,,,,\r\n,,,\r\n", "Upgrades.csv", upgrades, errors))
      << Joined(errors);
  ASSERT_EQ(upgrades.size(), 1u);  // the blank spreadsheet row is skipped
  EXPECT_TRUE(upgrades[0].UnlockUpgradeId.empty());
  EXPECT_TRUE(upgrades[0].UnlockMachineId.empty());
  EXPECT_EQ(upgrades[0].Describe, std::optional<std::string>(""));

  errors.clear();
  // Without its trailing commas the same row has 8 cells and is refused: a cell may be empty here
  // but not missing.
  EXPECT_FALSE(ReadUpgradesCsv("header\n1,0,2,Carry,50,0,2,0\n", "Upgrades.csv", upgrades, errors));
  EXPECT_TRUE(Mentions(errors, "Upgrades.csv:2: row has 8 cells")) << Joined(errors);
}

// Gives each test a directory named after it with copies of the four shipped files, so it can
// spoil them without touching the content or another test's files.
class TableBuildDir : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::path(SUDS_BINARY_DIR) / "table-build-test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // An interrupted run may leave files behind, and copy_file throws when its target exists.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    for (const char* name : {"Config.json", "Machines.csv", "Upgrades.csv", "Customers.csv"})
      fs::copy_file(fs::path(DefaultContentDir()) / "tables" / name, _dir / name);
  }
  void TearDown() override { fs::remove_all(_dir); }
  // Binary mode keeps line ends as written. The temporary stream closes at the end of the
  // statement, so the text is complete before BuildTables reads it.
  void Write(const char* name, const std::string& text) { std::ofstream(_dir / name, std::ios::binary) << text; }

  fs::path _dir;
};

TEST_F(TableBuildDir, ConfigErrorsNameFileAndField) {
  // Each field is wrong in its own way: a fraction for a whole number, text for a number, an
  // unknown name, a fraction inside a list, and a value above the int32 limit of 2147483647. All
  // five must be reported in one pass.
  Write("Config.json", R"({"DefaultCredit": 20.5, "PlayerSpeed": "fast", "Colour": 1,
                           "DonateClothesNums": [1, 2.5], "PlayerDefaultCarryMax": 3000000000})");
  TableBuildResult r = BuildTables(_dir);
  EXPECT_FALSE(r.Ok());
  EXPECT_FALSE(r.tables.has_value());
  for (const char* field : {"DefaultCredit", "PlayerSpeed", "Colour", "DonateClothesNums", "PlayerDefaultCarryMax"})
    EXPECT_TRUE(Mentions(r.errors, "Config.json: field \"" + std::string(field) + "\"")) << field << "\n"
                                                                                         << Joined(r.errors);
  EXPECT_TRUE(Mentions(r.errors, "\"Colour\" is unknown"));
}

TEST_F(TableBuildDir, ConfigSyntaxErrorHasItsLine) {
  Write("Config.json", "{\n  \"DefaultCredit\": 20,\n  \"PlayerSpeed\": ,\n}\n");
  TableBuildResult r = BuildTables(_dir);
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(Mentions(r.errors, "Config.json:3: not valid JSON")) << Joined(r.errors);
}

TEST_F(TableBuildDir, ConfigFieldLeftOutKeepsItsDefault) {
  Write("Config.json", R"({"DefaultCredit": 7})");
  LogCapture log;
  TableBuildResult r = BuildTables(_dir);
  // The record has 32 fields and the file sets one, which leaves 31 messages. The capture has to
  // start before BuildTables runs.
  EXPECT_EQ(log.Count("keeps its default"), 31);
  ASSERT_TRUE(r.Ok()) << Joined(r.errors);
  EXPECT_EQ(r.tables->Config.data.DefaultCredit, 7);
  EXPECT_FLOAT_EQ(r.tables->Config.data.PlayerCarpetSec, 120);
  EXPECT_FLOAT_EQ(r.tables->Config.data.PorterRestRate, 0.2f);
  EXPECT_EQ(r.tables->Config.data.DonateClothesNums, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TableBuildDir, OneBadFileRejectsTheWholeSet) {
  Write("Customers.csv", "Id,GroupId,ModelPaths\n101,1\n");
  fs::remove(_dir / "Upgrades.csv");
  TableBuildResult r = BuildTables(_dir);
  EXPECT_FALSE(r.tables.has_value());
  EXPECT_TRUE(Mentions(r.errors, "Customers.csv:2:")) << Joined(r.errors);
  EXPECT_TRUE(Mentions(r.errors, "Upgrades.csv: cannot be read")) << Joined(r.errors);
}

}  // namespace
}  // namespace suds

namespace suds {
namespace {

// The JSON form lists the fields in their fixed order and reads back as the same record.
TEST(TableConfig, JsonKeepsFieldOrderAndReadsBack) {
  ConfigData config;
  config.DefaultCredit = -5;
  config.PlayerSpeed = 5.25f;
  // One element differs from the default {1, 2, 3}, so a reader that kept the default or appended
  // to it would be caught.
  config.DonateClothesNums = {4};
  nlohmann::ordered_json json = ConfigToJson(config);
  // A new config field changes this count and the 31 in the default test. ordered_json keeps
  // insertion order, where plain json would sort the keys by name.
  ASSERT_EQ(json.size(), 32u);
  EXPECT_EQ(json.begin().key(), "DefaultCredit");
  EXPECT_EQ((--json.end()).key(), "DonateClothesNums");

  ConfigData back;
  std::vector<std::string> errors;
  ASSERT_TRUE(ReadConfigJson(json.dump(), "Config.json", back, errors)) << Joined(errors);
  EXPECT_EQ(ConfigToJson(back), json);
}

}  // namespace
}  // namespace suds
