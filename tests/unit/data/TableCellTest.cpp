// The cell rules of the three table sheets and the row parsers built on them.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>

#include "data/CellRules.h"
#include "data/DataCells.h"
#include "data/DecimalText.h"
#include "data/Enums.h"

namespace suds {
namespace {

// Checks how the text of one cell becomes a value, and how LoadData spreads a row of cells over a
// record's fields by column position. A Cell may be absent (nullopt) or empty, and several rules
// turn on that difference. A bad number becomes 0 and the row still loads, whereas a row with too
// few cells or a required list cell absent is refused whole. The last tests cover enumeration
// names and numbers that must read the same under any locale tried.
struct IntCase {
  Cell cell;
  int32_t expected;
};

// The whole trimmed text has to be one number: \"12abc\" gives 0, not 12, and a value out of range
// gives 0 and is not clamped. A caller cannot tell a bad cell from a real 0.
TEST(TableCells, IntegerCellRules) {
  const IntCase cases[] = {
      {"42", 42},
      {"  -7\t", -7},
      {"+13", 13},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", 0},  // out of range
      {"-2147483649", 0},
      {"1.5", 0},         // a decimal point is no integer
      {"", 0},
      {std::nullopt, 0},
      {"12abc", 0},
      {"+-3", 0},
      {"- 3", 0},
      {"1 2", 0},
      {"0x10", 0},
  };
  for (const IntCase& c : cases) EXPECT_EQ(IntegerCell(c.cell), c.expected) << c.cell.value_or("<absent>");
}

struct FloatCase {
  Cell cell;
  float expected;
};

TEST(TableCells, DecimalCellRules) {
  const FloatCase cases[] = {
      {"1.5", 1.5f},  {" -0.25 ", -0.25f}, {"+2", 2.0f},   {".5", 0.5f},      {"3.", 3.0f},
      {"1e2", 100.0f}, {"1,5", 0.0f},      {"", 0.0f},     {std::nullopt, 0.0f}, {"abc", 0.0f},
      {"inf", 0.0f},  {"nan", 0.0f},       {"1e39", 0.0f}, {"--1", 0.0f},     {"0.1", 0.1f},
  };
  // Compared exactly, so parsing \"0.1\" must give the same float as the literal 0.1f. \"1e39\"
  // gives 0 because it exceeds the float maximum of about 3.4e38.
  for (const FloatCase& c : cases) EXPECT_EQ(DecimalCell(c.cell), c.expected) << c.cell.value_or("<absent>");
}

TEST(TableCells, ListCellRules) {
  EXPECT_EQ(IntegerListCell(Cell("3,,5")), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(IntegerListCell(Cell("0")), (std::vector<int32_t>{0}));
  EXPECT_EQ(IntegerListCell(Cell("")), (std::vector<int32_t>{}));
  // A bad element is dropped from a list, while a bad lone cell becomes 0: of four pieces, \"x\"
  // and \"1.5\" vanish and 7 and -2 remain.
  EXPECT_EQ(IntegerListCell(Cell(" 7 ,x,1.5,-2")), (std::vector<int32_t>{7, -2}));
  EXPECT_FALSE(IntegerListCell(std::nullopt).has_value());

  EXPECT_EQ(TextListCell(Cell("a,b")), (std::vector<std::string>{"a", "b"}));
  // Text lists keep each piece as it stands, so an empty cell yields one empty string, unlike the
  // empty integer list above, and \"b \" keeps its space.
  EXPECT_EQ(TextListCell(Cell("")), (std::vector<std::string>{""}));
  EXPECT_EQ(TextListCell(Cell("a,,b ")), (std::vector<std::string>{"a", "", "b "}));
  EXPECT_FALSE(TextListCell(std::nullopt).has_value());
}

CellRow Row(std::initializer_list<Cell> cells) { return CellRow(cells); }

TEST(TableCells, MachineRowFollowsColumnOrder) {
  MachineDataCell m;
  // The numeric cells all differ, so two swapped columns would show up in the checks.
  ASSERT_TRUE(m.LoadData(Row({"103", "Washer", "60", "3,,5", "3", "1", "12", "6", "2", "1.5", "0.25"})).Ok());
  EXPECT_EQ(m.Id, 103);
  EXPECT_EQ(m.Name, "Washer");
  EXPECT_EQ(m.Price, 60);
  EXPECT_EQ(m.UnlockId, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(m.Type, MachineType::Drymachine);
  EXPECT_EQ(m.GroupId, 1);  // column 5, last field
  EXPECT_EQ(m.Maxout, 12);
  EXPECT_EQ(m.Maxput, 6);
  EXPECT_EQ(m.Shopper, 2);
  EXPECT_FLOAT_EQ(m.MaxShopper, 1.5f);
  EXPECT_FLOAT_EQ(m.ShopperFrequency, 0.25f);
}

TEST(TableCells, MachineRowOddCells) {
  MachineDataCell m;
  ASSERT_TRUE(m.LoadData(Row({"7", std::nullopt, "1.5", "0", "15", "x", "", "", "", "", ""})).Ok());
  EXPECT_FALSE(m.Name.has_value());  // absent text stores no text
  EXPECT_EQ(m.Price, 0);
  EXPECT_EQ(m.UnlockId, (std::vector<int32_t>{0}));
  EXPECT_EQ(static_cast<int32_t>(m.Type), 15);  // kept, though it names nothing
  EXPECT_FALSE(EnumIsDeclared(m.Type));
  EXPECT_EQ(m.GroupId, 0);

  // The same record is loaded again: the list {0} from the first row must be replaced by an empty
  // one, not kept or added to.
  ASSERT_TRUE(m.LoadData(Row({"8", "", "5", "", "2", "1", "0", "0", "0", "0", "0"})).Ok());
  EXPECT_EQ(m.Name, "");  // empty, not absent
  EXPECT_TRUE(m.UnlockId.empty());
}

TEST(TableCells, UpgradeRowRules) {
  UpgradeDataCell u;
  ASSERT_TRUE(u.LoadData(Row({"5", "22", "1", "Tailor", "300", "3", "4", "2.5", "1,2", "301", "UI/Icon", "Hire"})).Ok());
  EXPECT_EQ(u.WorkerType, WorkerType::Tailor);
  EXPECT_EQ(u.Type, BuyType::UnLockWorker);
  EXPECT_EQ(u.GroupId, 3);
  EXPECT_EQ(u.MaxCarry, 4);
  EXPECT_FLOAT_EQ(u.Speed, 2.5f);
  EXPECT_EQ(u.UnlockUpgradeId, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(u.UnlockMachineId, (std::vector<int32_t>{301}));
  EXPECT_EQ(u.IconPath, "UI/Icon");
  EXPECT_EQ(u.Describe, "Hire");

  // Unparsable enumeration cells leave 0: Player, and a BuyType that is neither value.
  ASSERT_TRUE(u.LoadData(Row({"6", "porter", "buy", "n", "1", "0", "0", "0", "0", std::nullopt, std::nullopt,
                              std::nullopt}))
                  .Ok());
  // The cell is read as a number, not a name, so \"porter\" becomes 0, which is Player.
  EXPECT_EQ(u.WorkerType, WorkerType::Player);
  EXPECT_EQ(static_cast<int32_t>(u.Type), 0);
  EXPECT_NE(u.Type, BuyType::UnLockWorker);
  EXPECT_NE(u.Type, BuyType::Upgrade);
  // The earlier {301} must be gone too. Column 8, UnlockUpgradeId, is stricter: a row where it is
  // absent is refused.
  EXPECT_TRUE(u.UnlockMachineId.empty());  // column 9 may be absent
  EXPECT_FALSE(u.IconPath.has_value());
}

TEST(TableCells, CustomerRowRules) {
  ShopperDataCell s;
  s.Type = ShopperType::VIP;  // not a column: the parser leaves it alone
  ASSERT_TRUE(s.LoadData(Row({"101", "1", "Prefab/Customer/Customer1,Prefab/Customer/Customer2", "1", "2", "4",
                              "10", "1"}))
                  .Ok());
  EXPECT_EQ(s.ModelPaths, (std::vector<std::string>{"Prefab/Customer/Customer1", "Prefab/Customer/Customer2"}));
  EXPECT_EQ(s.DemandType, CarryType::CleanClothes);
  EXPECT_EQ(s.MinCarry, 2);  // column 4 comes before MaxCarry
  EXPECT_EQ(s.MaxCarry, 4);
  EXPECT_EQ(s.Weight, 10);
  EXPECT_EQ(s.AreaId, 1);
  EXPECT_EQ(s.Type, ShopperType::VIP);

  // An empty path cell still gives a list of one empty string, so the list's size does not tell
  // whether a model was named.
  ASSERT_TRUE(s.LoadData(Row({"102", "1", "", "x", "", "", "", ""})).Ok());
  EXPECT_EQ(s.ModelPaths, (std::vector<std::string>{""}));
  EXPECT_EQ(s.DemandType, CarryType::Empty);
}

// Rows that cannot be read are refused and leave the record as it was.
TEST(TableCells, RowsThatCannotBeRead) {
  MachineDataCell m;
  m.Id = 99;
  RowStatus shortRow = m.LoadData(Row({"1", "a", "0", "0", "1", "1", "0", "0", "0", "0"}));
  EXPECT_FALSE(shortRow.Ok());
  EXPECT_NE(shortRow.error.find("10 cells"), std::string::npos) << shortRow.error;
  EXPECT_FALSE(m.LoadData(Row({"1", "a", "0", std::nullopt, "1", "1", "0", "0", "0", "0", "0"})).Ok());
  // Both refused rows carry Id 1 in their first column, so 99 shows that nothing was stored before
  // the refusal.
  EXPECT_EQ(m.Id, 99);

  UpgradeDataCell u;
  RowStatus absent = u.LoadData(Row({"1", "0", "2", "n", "1", "0", "0", "0", std::nullopt, "0", "i", "d"}));
  EXPECT_FALSE(absent.Ok());
  EXPECT_NE(absent.error.find("UnlockUpgradeId"), std::string::npos) << absent.error;
  EXPECT_FALSE(u.LoadData(Row({"1", "0", "2", "n", "1", "0", "0", "0", "0", "0", "i"})).Ok());

  ShopperDataCell s;
  EXPECT_FALSE(s.LoadData(Row({"1", "1", std::nullopt, "1", "1", "1", "1", "1"})).Ok());
  EXPECT_FALSE(s.LoadData(Row({"1", "1", "m", "1", "1", "1", "1"})).Ok());
}

TEST(TableEnums, NamesAndNumbers) {
  // Table cells hold these numbers, so renumbering a member would change what existing rows mean.
  EXPECT_EQ(static_cast<int32_t>(CarryType::RedPrintCloth), 1002);
  EXPECT_EQ(static_cast<int32_t>(WorkerType::BagCleaner), 25);
  EXPECT_EQ(static_cast<int32_t>(MachineType::ColourantCreator), 23);
  EXPECT_EQ(EnumName(MachineType::CleanShonesMachine), "CleanShonesMachine");
  EXPECT_EQ(EnumFromName<CarryType>("DirtyClothes"), CarryType::DirtyClothes);
  EXPECT_EQ(EnumFromName<CarryType>("dirtyclothes"), std::nullopt);
  // A value without a declared name is written as its number.
  EXPECT_EQ(EnumToString(static_cast<MachineType>(15)), "15");
  EXPECT_EQ(EnumToString(CarryColor::Yellow), "Yellow");
  // Adding a member means raising the count here.
  EXPECT_EQ(EnumEntries<CarryType>().size(), 21u);
  EXPECT_EQ(EnumEntries<MachineType>().size(), 19u);
  // Every name reads back as its own value.
  for (const auto& e : EnumEntries<CarryType>()) EXPECT_EQ(EnumFromName<CarryType>(e.name), e.value);
  for (const auto& e : EnumEntries<MachineType>()) EXPECT_EQ(EnumFromName<MachineType>(e.name), e.value);
}

// A German number locale writes "1,5"; our content still reads "1.5" and labels write ".".
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // \"\\3\" groups digits by three, so this locale would write 1234.25 as 1.234,25.
  std::string do_grouping() const override { return "\3"; }
};

void ExpectPointDecimals() {
  EXPECT_FLOAT_EQ(DecimalCell(Cell("1.5")), 1.5f);
  EXPECT_EQ(DecimalCell(Cell("1,5")), 0.0f);
  EXPECT_EQ(PlainDecimal(1234.25), "1234.25");
  // The double nearest 2.675 lies slightly below it, so rounding its binary value would give 2.67.
  // 2.68 shows that the decimal text is rounded: a tie between 2.67 and 2.68 that goes to the even
  // digit 8.
  EXPECT_EQ(RoundHalfEvenDecimal(2.675, 2), 2.68);
}

TEST(TableCells, DecimalsIgnoreTheLocale) {
  // The locale object takes ownership of the facet made with new. The C++ global locale and the C
  // numeric locale are checked in turn.
  std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  ExpectPointDecimals();
  std::locale::global(savedGlobal);

  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text that the returned pointer refers
  // to.
  std::string saved = previous ? previous : "C";
  bool set = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (std::setlocale(LC_NUMERIC, name)) {
      set = true;
      break;
    }
  // Nothing needs restoring on this path, as a failed setlocale leaves the locale unchanged.
  if (!set) GTEST_SKIP() << "no German C locale installed; checked the C++ locale only";
  ExpectPointDecimals();
  // The C locale belongs to the whole process, so later tests would otherwise run with comma
  // decimals.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace suds
