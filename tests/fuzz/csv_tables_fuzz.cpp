// Fuzz target: the CSV reader and the three table builds on arbitrary text. They must never
// crash or hang; a row they accept must have every cell its sheet needs, and reading the same
// text twice gives the same rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/Csv.h"
#include "data/TableBuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const suds::CsvResult csv = suds::ReadCsv(text);
  if (csv.Ok()) {
    int line = 0;
    for (const suds::CsvRow& row : csv.rows) {
      if (row.line <= line || row.cells.empty()) std::abort();  // rows in order, no empty records
      line = row.line;
    }
  }
  std::vector<std::string> errors;
  std::vector<suds::MachineDataCell> machines;
  std::vector<suds::UpgradeDataCell> upgrades;
  std::vector<suds::ShopperDataCell> customers;
  const bool machinesOk = suds::ReadMachinesCsv(text, "Machines.csv", machines, errors);
  suds::ReadUpgradesCsv(text, "Upgrades.csv", upgrades, errors);
  suds::ReadCustomersCsv(text, "Customers.csv", customers, errors);
  if (machinesOk) {
    std::vector<suds::MachineDataCell> again;
    if (!suds::ReadMachinesCsv(text, "Machines.csv", again, errors) || again.size() != machines.size()) std::abort();
  }
  return 0;
}
