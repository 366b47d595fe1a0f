// Fuzz target: the CSV reader and the three table builds on arbitrary text. They must never
// crash or hang; the text is read once and each sheet is built from those records, as the
// table build does. A sheet accepted keeps one row per record that is not blank; building the
// machines again from the same records gives the same rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/Csv.h"
#include "data/TableBuild.h"

namespace {

bool IsBlank(const suds::CsvRow& row) {
  for (const std::string& cell : row.cells)
    if (cell.find_first_not_of(" \t") != std::string::npos) return false;
  return true;
}

template <typename Row, typename Read>
void CheckSheet(const suds::CsvResult& csv, size_t records, bool twice, Read read) {
  std::vector<std::string> errors;
  std::vector<Row> rows;
  if (!read(csv, rows, errors)) {
    if (errors.empty() || !rows.empty()) std::abort();  // a refusal says why and keeps nothing
    return;
  }
  if (!errors.empty() || rows.size() != records) std::abort();
  if (!twice) return;
  std::vector<Row> again;
  if (!read(csv, again, errors) || again.size() != rows.size()) std::abort();
  for (size_t i = 0; i < rows.size(); ++i)
    if (again[i].Id != rows[i].Id) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const suds::CsvResult csv = suds::ReadCsv(text);
  size_t records = 0;  // after the header, not blank
  if (csv.Ok()) {
    int line = 0;
    for (const suds::CsvRow& row : csv.rows) {
      if (row.line <= line || row.cells.empty()) std::abort();  // rows in order, no empty records
      line = row.line;
      if (&row != &csv.rows.front() && !IsBlank(row)) ++records;
    }
  } else if (!csv.rows.empty()) {
    std::abort();  // an unclosed quote leaves no rows
  }
  CheckSheet<suds::MachineDataCell>(csv, records, true, [](auto& c, auto& rows, auto& errors) {
    return suds::ReadMachinesCsv(c, "Machines.csv", rows, errors);
  });
  CheckSheet<suds::UpgradeDataCell>(csv, records, false, [](auto& c, auto& rows, auto& errors) {
    return suds::ReadUpgradesCsv(c, "Upgrades.csv", rows, errors);
  });
  CheckSheet<suds::ShopperDataCell>(csv, records, false, [](auto& c, auto& rows, auto& errors) {
    return suds::ReadCustomersCsv(c, "Customers.csv", rows, errors);
  });
  return 0;
}
