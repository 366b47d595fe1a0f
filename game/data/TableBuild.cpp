#include "data/TableBuild.h"

#include <fstream>
#include <map>
#include <sstream>

#include "data/Csv.h"

namespace suds {
namespace {

bool IsBlank(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells)
    if (cell.find_first_not_of(" \t") != std::string::npos) return false;
  return true;
}

// The sheet's row as LoadData takes it: the cells the row has are texts (empty ones
// included); the cells it ends before are absent.
// Every cell a CSV row holds is a text (perhaps empty); a row that stops short of its sheet's
// columns is rejected by LoadData rather than read with made-up zeros.
CellRow ToCellRow(const std::vector<std::string>& cells) { return CellRow(cells.begin(), cells.end()); }

std::string At(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

// Header row first, then one record per row; blank rows (a spreadsheet's empty lines) skipped.
template <typename Row>
bool ReadSheet(const CsvResult& csv, const std::string& file, std::vector<Row>& rows,
               std::vector<std::string>& errors) {
  size_t before = errors.size();
  if (!csv.Ok()) {
    errors.push_back(file + ": " + csv.error);
    return false;
  }
  if (csv.rows.empty()) {
    errors.push_back(file + ": has no header row");
    return false;
  }
  std::vector<Row> read;
  std::map<int32_t, int> lineOfId;
  for (size_t i = 1; i < csv.rows.size(); ++i) {
    const CsvRow& csvRow = csv.rows[i];
    if (IsBlank(csvRow.cells)) continue;
    Row row;
    if (RowStatus s = row.LoadData(ToCellRow(csvRow.cells)); !s.Ok()) {
      errors.push_back(At(file, csvRow.line) + s.error);
      continue;
    }
    auto [it, fresh] = lineOfId.emplace(row.Id, csvRow.line);
    if (!fresh) {
      errors.push_back(At(file, csvRow.line) + "Id " + std::to_string(row.Id) + " is already used on line " +
                       std::to_string(it->second));
      continue;
    }
    read.push_back(std::move(row));
  }
  if (errors.size() != before) return false;
  rows = std::move(read);
  return true;
}

// A table is a few kilobytes; far past that it is not one, and is not read into memory.
constexpr std::uintmax_t kMaxTableBytes = 8 * 1024 * 1024;

// Empty `why` on success, else what stops the file being read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& why) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) return why = "is a folder, not a table file", false;
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return why = "is not a regular file", false;
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) > kMaxTableBytes)
    return why = "is larger than " + std::to_string(kMaxTableBytes) + " bytes", false;
  why = "cannot be read";
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = buffer.str();
  return true;
}

// Reads one table file and hands its text to `parse`; a file that cannot be read is an error.
template <typename Parse>
void ReadTableFile(const std::filesystem::path& dir, const char* name, std::vector<std::string>& errors,
                   Parse&& parse) {
  std::filesystem::path path = dir / name;
  std::string text, why;
  if (!ReadWholeFile(path, text, why)) {
    errors.push_back(path.string() + ": " + why);
    return;
  }
  parse(text, path.string());
}

}  // namespace

bool ReadMachinesCsv(std::string_view text, const std::string& file, std::vector<MachineDataCell>& rows,
                     std::vector<std::string>& errors) {
  return ReadSheet(ReadCsv(text), file, rows, errors);
}

bool ReadMachinesCsv(const CsvResult& csv, const std::string& file, std::vector<MachineDataCell>& rows,
                     std::vector<std::string>& errors) {
  return ReadSheet(csv, file, rows, errors);
}

bool ReadUpgradesCsv(std::string_view text, const std::string& file, std::vector<UpgradeDataCell>& rows,
                     std::vector<std::string>& errors) {
  return ReadSheet(ReadCsv(text), file, rows, errors);
}

bool ReadUpgradesCsv(const CsvResult& csv, const std::string& file, std::vector<UpgradeDataCell>& rows,
                     std::vector<std::string>& errors) {
  return ReadSheet(csv, file, rows, errors);
}

bool ReadCustomersCsv(std::string_view text, const std::string& file, std::vector<ShopperDataCell>& rows,
                      std::vector<std::string>& errors) {
  return ReadSheet(ReadCsv(text), file, rows, errors);
}

bool ReadCustomersCsv(const CsvResult& csv, const std::string& file, std::vector<ShopperDataCell>& rows,
                      std::vector<std::string>& errors) {
  return ReadSheet(csv, file, rows, errors);
}

TableBuildResult BuildTables(const std::filesystem::path& tablesDir) {
  TableBuildResult result;
  GameTables tables;
  std::vector<std::string>& errors = result.errors;
  ReadTableFile(tablesDir, "Config.json", errors, [&](const std::string& text, const std::string& file) {
    ReadConfigJson(text, file, tables.Config.data, errors);
  });
  ReadTableFile(tablesDir, "Machines.csv", errors, [&](const std::string& text, const std::string& file) {
    ReadMachinesCsv(text, file, tables.Machines.dataArray, errors);
  });
  ReadTableFile(tablesDir, "Upgrades.csv", errors, [&](const std::string& text, const std::string& file) {
    ReadUpgradesCsv(text, file, tables.Upgrades.dataArray, errors);
  });
  ReadTableFile(tablesDir, "Customers.csv", errors, [&](const std::string& text, const std::string& file) {
    ReadCustomersCsv(text, file, tables.Customers.dataArray, errors);
  });
  if (errors.empty()) result.tables = std::move(tables);
  return result;
}

}  // namespace suds
