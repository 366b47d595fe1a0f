/*
 * Tests the raw cells of the machine, upgrade and customer tables and turns what it finds into
 * warnings that name the file, the row's line and the column. CheckTableCells pairs each sheet's
 * column layout with a rule table, CheckSheet walks the rows and finds the rule by column name,
 * and CellProblem runs the test for that rule's kind. A test answers with the message text, or
 * with an empty string when there is nothing to report. No cell is changed and nothing is kept
 * between calls.
 */
#include "shop/TableCellCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "data/Csv.h"
#include "data/DataCells.h"
#include "data/DecimalText.h"
#include "data/Enums.h"
#include "platform/PrintableText.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// What a column's cells have to hold. Text asks for nothing beyond the UTF-8 test that comes
// before every kind; Path and PathList judge the spelling alone and never look on the disk.
enum class Kind { Integer, NotNegative, Decimal, IntegerList, Text, Path, PathList, Machine, Worker, Buy, Carry };

// Ties a rule to a column by the spelling of its name. A rule whose name is not in the sheet's
// layout is silently never applied, so a renamed column has to change in both places.
struct ColumnRule {
  const char* column;
  Kind kind;
};

// By column name; the columns' places come from the sheets' layouts (DataCells.h).
constexpr ColumnRule kMachineRules[] = {
    {"Id", Kind::Integer},         {"Name", Kind::Text},           {"Price", Kind::NotNegative},
    {"UnlockId", Kind::IntegerList}, {"Type", Kind::Machine},      {"GroupId", Kind::Integer},
    {"Maxout", Kind::NotNegative}, {"Maxput", Kind::NotNegative},  {"Shopper", Kind::Integer},
    {"MaxShopper", Kind::Decimal}, {"ShopperFrequency", Kind::Decimal}};
constexpr ColumnRule kUpgradeRules[] = {
    {"Id", Kind::Integer},          {"WorkerType", Kind::Worker},           {"Type", Kind::Buy},
    {"Name", Kind::Text},           {"Price", Kind::NotNegative},           {"GroupId", Kind::Integer},
    {"MaxCarry", Kind::Integer},    {"Speed", Kind::Decimal},               {"UnlockUpgradeId", Kind::IntegerList},
    {"UnlockMachineId", Kind::IntegerList}, {"IconPath", Kind::Path},       {"Describe", Kind::Text}};
constexpr ColumnRule kCustomerRules[] = {
    {"Id", Kind::Integer},          {"GroupId", Kind::Integer},     {"ModelPaths", Kind::PathList},
    {"DemandType", Kind::Carry},    {"MinCarry", Kind::NotNegative}, {"MaxCarry", Kind::NotNegative},
    {"Weight", Kind::NotNegative},  {"AreaId", Kind::Integer}};

// A cell as a message shows it: escaped, and cut short when long.
std::string Shown(std::string_view cell) {
  // Counts the cell's bytes before escaping, so the text shown can come out longer than 40
  // characters.
  constexpr size_t kMaxShown = 40;
  std::string shown = PrintableText(cell.substr(0, kMaxShown));
  return "\"" + shown + (cell.size() > kMaxShown ? "...\"" : "\"");
}

template <typename E>
std::string EnumProblem(std::string_view cell, const char* what) {
  const std::optional<int32_t> v = ParseInt32(cell);
  if (!v) return Shown(cell) + " is not a whole number; the game reads it as 0";
  // A number is accepted only when EnumName knows it, so a new enum value needs its name there
  // before tables can use it.
  if (EnumName(static_cast<E>(*v)).empty()) return std::to_string(*v) + " names no " + what;
  return {};
}

std::string PathProblem(std::string_view piece) {
  if (piece.empty()) return {};
  // Catches a leading slash of either kind and a drive letter, as in "C:/x", where the second
  // character is a colon.
  if (piece.front() == '/' || piece.front() == '\\' || (piece.size() > 1 && piece[1] == ':'))
    return Shown(piece) + " is an absolute path; content paths are relative to the content folder";
  size_t start = 0;
  for (;;) {
    const size_t end = piece.find_first_of("/\\", start);
    // Compares whole segments between slashes: "a/../b" splits into "a", ".." and "b" and is
    // reported, while "a..b" is one segment and passes.
    if (piece.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..")
      return Shown(piece) + " climbs out of the content folder with \"..\"";
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

// Splits at commas and keeps empty pieces: "1,,2" gives three, and an empty cell gives one empty
// piece. The pieces are views into the cell's text, which must outlive them.
std::vector<std::string_view> Pieces(std::string_view cell) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t comma = cell.find(',', start);
    pieces.push_back(cell.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return pieces;
    start = comma + 1;
  }
}

// What is wrong with one cell by its column's rule; empty when nothing is.
std::string CellProblem(std::string_view cell, Kind kind) {
  // Comes before the switch so that Text columns are covered too, and so that the later tests only
  // see valid text.
  if (!IsValidUtf8(cell)) return Shown(cell) + " is not valid UTF-8";
  switch (kind) {
    case Kind::Integer:
    case Kind::NotNegative: {
      const std::optional<int32_t> v = ParseInt32(cell);
      if (!v) return Shown(cell) + " is not a whole number in the 32-bit range; the game reads it as 0";
      if (kind == Kind::NotNegative && *v < 0) return std::to_string(*v) + " must not be negative";
      return {};
    }
    case Kind::Decimal:
      return ParseFloat(cell) ? std::string() : Shown(cell) + " is not a number; the game reads it as 0";
    case Kind::IntegerList:
      // An empty list is legal. It has to be let through here, because Pieces would hand back one
      // empty piece to be parsed as a number.
      if (cell.empty()) return {};
      // Stops at the first bad piece, so a cell yields one message at most; further bad pieces
      // show up once that one is corrected.
      for (std::string_view piece : Pieces(cell))
        if (!ParseInt32(piece)) return Shown(piece) + " is not a whole number; the game skips it";
      return {};
    case Kind::Path: return PathProblem(cell);
    case Kind::PathList:
      for (std::string_view piece : Pieces(cell))
        if (std::string why = PathProblem(piece); !why.empty()) return why;
      return {};
    case Kind::Machine: return EnumProblem<MachineType>(cell, "machine type");
    case Kind::Worker: return EnumProblem<WorkerType>(cell, "worker type");
    case Kind::Buy: return EnumProblem<BuyType>(cell, "upgrade type");
    case Kind::Carry: return EnumProblem<CarryType>(cell, "kind of item");
    case Kind::Text: return {};
  }
  return {};
}

template <size_t N, size_t M>
void CheckSheet(const fs::path& file, const std::array<const char*, N>& columns, const ColumnRule (&rules)[M],
                ContentReport& report) {
  std::error_code ec;
  // The error_code form answers false for a missing file instead of throwing, and the sheet is
  // then skipped without a message from here.
  if (!fs::is_regular_file(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const CsvResult csv = ReadCsv(text.str());
  if (!csv.Ok()) return;  // the table build reports it
  const std::string name = file.string();
  // Row 0 is never checked, and an empty file gives no rows to loop over.
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    const CsvRow& row = csv.rows[r];
    // Builds the place part of a message. Cell indexes count from 0 but the message counts from 1,
    // so index 2 reads "column 3"; the name falls back to "beyond the sheet" because a merged row
    // can hold its line break past the last column.
    const auto where = [&](size_t c) {
      return name + ":" + std::to_string(row.line) + ", column " + std::to_string(c + 1) + " (" +
             (c < N ? columns[c] : "beyond the sheet") + ")";
    };
    // Rows merged by a quote left open: the cells after it are shifted, so only that is said.
    const auto merged = std::find_if(row.cells.begin(), row.cells.end(), [](const std::string& cell) {
      return cell.find_first_of("\r\n") != std::string::npos;
    });
    if (merged != row.cells.end()) {
      report.Warning(where(static_cast<size_t>(merged - row.cells.begin())),
                     "holds a line break: a quote left open merges the rows after it");
      continue;
    }
    // Bounded by both the row and the layout: a short row is checked as far as it goes, and cells
    // past the layout's last column are ignored.
    for (size_t c = 0; c < row.cells.size() && c < N; ++c) {
      for (const ColumnRule& rule : rules) {
        // Wrapping one side in a string_view makes this compare characters; two plain char
        // pointers would compare addresses.
        if (std::string_view(rule.column) != columns[c]) continue;
        if (std::string why = CellProblem(row.cells[c], rule.kind); !why.empty()) report.Warning(where(c), why);
      }
    }
  }
}

}  // namespace

void CheckTableCells(const fs::path& tablesDir, ContentReport& report) {
  CheckSheet(tablesDir / "Machines.csv", MachineDataCell::kColumns, kMachineRules, report);
  CheckSheet(tablesDir / "Upgrades.csv", UpgradeDataCell::kColumns, kUpgradeRules, report);
  CheckSheet(tablesDir / "Customers.csv", ShopperDataCell::kColumns, kCustomerRules, report);
}

}  // namespace suds
