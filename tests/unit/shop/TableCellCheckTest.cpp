// Content the cell rules let through: each spoiled cell of a copy of the shipped tables is
// reported once, with its file, line and column, and never with its raw invalid bytes; tables
// that are folders and Config.json files too large or too deep are refused before reading.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/TempDir.h"
#include "data/TableBuild.h"
#include "shop/Game.h"
#include "shop/TableCellCheck.h"
#include "platform/PrintableText.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// Binary mode brings back line ends and invalid bytes unchanged. A file that cannot be opened
// gives an empty string.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller's next step reads it.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

// Replaces the first occurrence of `from` on line `line` (1-based) of `file`.
void Spoil(const fs::path& file, int line, const std::string& from, const std::string& to) {
  // The whole text is read before anything is written, because the result goes back to the same
  // path.
  std::istringstream in(ReadText(file));
  std::string out, l;
  // Counts physical lines, so a line break inside a quoted cell would also move the count on.
  for (int n = 1; std::getline(in, l); ++n) {
    if (n == line) {
      const size_t at = l.find(from);
      // A fatal failure only leaves this helper, before the file is rewritten. The caller has to
      // check for it to stop its own test.
      ASSERT_NE(at, std::string::npos) << file << ":" << line << " has no " << from;
      l.replace(at, from.size(), to);
    }
    out += l + "\n";
  }
  WriteText(file, out);
}

// Each test spoils its own copy of the content folder, so the source tree stays as it is and tests
// do not see each other's changes.
class CellCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = test::FreshTempDir("suds-cells");
    fs::copy(fs::path(SUDS_SOURCE_DIR) / "content", _dir / "content", fs::copy_options::recursive);
  }
  // Removing a folder that is already gone is not an error, so this can be called by hand as well
  // as by the test framework.
  void TearDown() override { fs::remove_all(_dir); }
  fs::path Tables() const { return _dir / "content" / "tables"; }

  fs::path _dir;
};

TEST_F(CellCheck, EachCellTheRulesReadAsZeroOrSkipIsReportedWithItsPlace) {
  struct Case {
    const char* file;
    int line;
    // Neighbouring cells pin the column. In row 102, ",20,0,0,0,0" starts at column 7, so the -5
    // that replaces the next 0 lands in column 8, Maxput.
    const char* from;
    // A hex escape takes in all hex digits that follow it, so the basket case splits its literal
    // to keep the letter e out of the \xfe byte.
    const char* to;
    const char* where;  // file:line, column N (Name)
    const char* why;
  };
  // Line 3 of Machines.csv: 102,Dirty clothes basket,0,101,2,1,20,0,0,0,0
  // Line 2 of Upgrades.csv:  1,0,2,Player carry 1,50,0,2,0,0,106,UI/UpgradeIcon/PlayerCarry,Carry +2
  // Line 3 of Upgrades.csv:  2,0,2,Player speed 1,80,0,0,0.5,0,106,UI/UpgradeIcon/PlayerSpeed,Speed +10%
  // Line 2 of Customers.csv: 101,1,"Prefab/Customer/Customer1,Prefab/Customer/Customer2",1,1,3,10,1
  const Case cases[] = {
      {"Machines.csv", 3, ",0,101,", ",99999999999,101,", "Machines.csv:3, column 3 (Price)", "32-bit range"},
      {"Machines.csv", 3, ",0,101,", ",sixty,101,", "Machines.csv:3, column 3 (Price)", "reads it as 0"},
      {"Machines.csv", 3, ",20,0,0,0,0", ",20,-5,0,0,0", "Machines.csv:3, column 8 (Maxput)", "must not be negative"},
      {"Machines.csv", 3, ",101,2,1,", ",101,77,1,", "Machines.csv:3, column 5 (Type)", "77 names no machine type"},
      {"Machines.csv", 3, ",101,2,", ",\"101,x1\",2,", "Machines.csv:3, column 4 (UnlockId)", "\"x1\" is not a whole"},
      {"Machines.csv", 3, "basket", "bask\xff\xfe" "et", "Machines.csv:3, column 2 (Name)", "bask\\xFF\\xFEet"},
      {"Upgrades.csv", 2, "UI/UpgradeIcon/PlayerCarry", "../../etc/passwd", "Upgrades.csv:2, column 11 (IconPath)",
       "climbs out"},
      {"Upgrades.csv", 2, "UI/UpgradeIcon/PlayerCarry", "/etc/passwd", "Upgrades.csv:2, column 11 (IconPath)",
       "absolute path"},
      {"Upgrades.csv", 3, ",0.5,", ",fast,", "Upgrades.csv:3, column 8 (Speed)", "is not a number"},
      {"Upgrades.csv", 2, "1,0,2,", "1,0,9,", "Upgrades.csv:2, column 3 (Type)", "names no upgrade type"},
      {"Customers.csv", 2, "Prefab/Customer/Customer2", "Prefab/../../Customer2", "Customers.csv:2, column 3 (ModelPaths)",
       "climbs out"},
      {"Customers.csv", 2, "\"Prefab/Customer/Customer1,", "\"Prefab/Customer/Customer1\n,",
       "Customers.csv:2, column 3 (ModelPaths)", "line break"},
      {"Customers.csv", 2, "Customer2\",", "Customer2,", "Customers.csv:2, column 3 (ModelPaths)", "line break"},
      {"Customers.csv", 2, ",1,1,3,10,1", ",1,1,3,-10,1", "Customers.csv:2, column 7 (Weight)", "must not be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + PrintableText(c.to));
    // Each case needs an unspoiled copy, or earlier problems would add to the count. The old
    // folder goes first because SetUp assigns _dir anew.
    TearDown();
    SetUp();
    // Without this wrapper a pattern that is not found would leave the file unspoiled and the case
    // would fail later with a misleading count.
    ASSERT_NO_FATAL_FAILURE(Spoil(Tables() / c.file, c.line, c.from, c.to));
    ContentReport report;
    CheckTableCells(Tables(), report);
    ASSERT_EQ(report.problems.size(), 1u) << report.Text();
    const std::string text = report.Text();
    EXPECT_NE(text.find(c.where), std::string::npos) << text;
    EXPECT_NE(text.find(c.why), std::string::npos) << text;
    // Matters for the basket case, whose cell holds the bytes FF and FE: the report must show them
    // as escapes.
    EXPECT_TRUE(IsValidUtf8(text)) << "raw invalid bytes in the report";
    // The game keeps its cell rules: a warning, never a refusal to start.
    EXPECT_FALSE(report.HasErrors());
  }
}

TEST_F(CellCheck, TheCheckCommandFailsOnASpoiledCellAndTheShippedTablesPass) {
  ContentReport clean;
  CheckTableCells(Tables(), clean);
  EXPECT_TRUE(clean.Empty()) << clean.Text();
  Spoil(Tables() / "Machines.csv", 3, ",0,101,", ",sixty,101,");
  const ContentReport report = CheckShopContent(_dir / "content");
  // The finding has to reach the report of the whole content folder, yet only as a warning, so
  // Empty and HasErrors give different answers here.
  EXPECT_FALSE(report.Empty());
  EXPECT_FALSE(report.HasErrors()) << report.Text();
}

TEST_F(CellCheck, ATableThatIsAFolderOrTooLargeSaysWhatItIs) {
  // The file has to go first, since a folder cannot be created under a name that a file still
  // holds.
  fs::remove(Tables() / "Customers.csv");
  fs::create_directory(Tables() / "Customers.csv");
  WriteText(Tables() / "Upgrades.csv", std::string(9 * 1024 * 1024, 'x'));
  TableBuildResult built = BuildTables(Tables());
  ASSERT_FALSE(built.Ok());
  // Both tables are bad in one build, and joining the errors lets the test find each message
  // whatever their order.
  std::string all;
  for (const std::string& e : built.errors) all += e + "\n";
  EXPECT_NE(all.find("Customers.csv: is a folder, not a table file"), std::string::npos) << all;
  EXPECT_NE(all.find("Upgrades.csv: is larger than"), std::string::npos) << all;
  // Neither a folder nor 9 MiB of x has a header, but that message would hide the real cause.
  EXPECT_EQ(all.find("has no header row"), std::string::npos) << all;
}

TEST_F(CellCheck, ConfigTooLargeOrTooDeepIsRefusedBeforeParsing) {
  // Read before the loop overwrites the file, because the second case is built from the shipped
  // text.
  const std::string config = ReadText(Tables() / "Config.json");
  struct Case {
    std::string text;
    const char* why;
  };
  // Both texts stay well-formed JSON, so only the limit can refuse them. The first balances 100000
  // brackets; the second cuts the last brace, adds a 2 MiB string of spaces and closes the object
  // again.
  const Case cases[] = {
      {"{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nests arrays and objects"},
      {config.substr(0, config.rfind('}')) + ",\"pad\":\"" + std::string(2 * 1024 * 1024, ' ') + "\"}",
       "more than the"},
  };
  for (const Case& c : cases) {
    WriteText(Tables() / "Config.json", c.text);
    TableBuildResult built = BuildTables(Tables());
    ASSERT_FALSE(built.Ok());
    ASSERT_FALSE(built.errors.empty());
    EXPECT_NE(built.errors[0].find(c.why), std::string::npos) << built.errors[0];
  }
}

TEST(PrintableText, ValidUtf8StaysAndEverythingElseIsEscaped) {
  // Valid sequences of two, three and four bytes pass unchanged. The last case shows that control
  // characters are escaped too, although they are valid UTF-8: a line feed becomes the four
  // characters \x0A.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x91\x95", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x91\x95"},
      {"\xff", "\\xFF"},
      {"\xc0\xaf", "\\xC0\\xAF"},          // overlong
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xe2\x82", "\\xE2\\x82"},          // cut short
      {"a\x1b[2Jb\n", "a\\x1B[2Jb\\x0A"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(PrintableText(in), out) << out;
    EXPECT_TRUE(IsValidUtf8(PrintableText(in)));
  }
}

}  // namespace
}  // namespace suds
