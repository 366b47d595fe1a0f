#pragma once
// TableBuild: reads the four game tables from content/tables/ into their containers.
//
// Read first: Machines.csv, Upgrades.csv and Customers.csv hold one header row, then one row
// per record in the sheet's column order (DataCells.h); a row with fewer cells is refused.
// Config.json holds one ConfigData object. The build either gives all four tables or only
// the list of what is wrong, each message with its file and line (or field): a half-loaded
// shop never starts.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigData.h"
#include "data/Csv.h"
#include "data/DataCells.h"

namespace suds {

struct GameTables {
  ConfigDataMgr Config;
  MachineDataCellMgr Machines;
  UpgradeDataCellMgr Upgrades;
  ShopperDataCellMgr Customers;
};

struct TableBuildResult {
  std::optional<GameTables> tables;  // set only when errors is empty
  std::vector<std::string> errors;
  bool Ok() const { return tables.has_value(); }
};

// Reads the four files of `tablesDir` (normally DefaultContentDir() + "/tables").
TableBuildResult BuildTables(const std::filesystem::path& tablesDir);

// Reads one sheet's CSV text (or records already read from it) into rows; `file` names it in
// messages. Appends an error per bad row (and one per repeated Id) and returns false if there
// was any.
bool ReadMachinesCsv(std::string_view text, const std::string& file, std::vector<MachineDataCell>& rows,
                     std::vector<std::string>& errors);
bool ReadMachinesCsv(const CsvResult& csv, const std::string& file, std::vector<MachineDataCell>& rows,
                     std::vector<std::string>& errors);
bool ReadUpgradesCsv(std::string_view text, const std::string& file, std::vector<UpgradeDataCell>& rows,
                     std::vector<std::string>& errors);
bool ReadUpgradesCsv(const CsvResult& csv, const std::string& file, std::vector<UpgradeDataCell>& rows,
                     std::vector<std::string>& errors);
bool ReadCustomersCsv(std::string_view text, const std::string& file, std::vector<ShopperDataCell>& rows,
                      std::vector<std::string>& errors);
bool ReadCustomersCsv(const CsvResult& csv, const std::string& file, std::vector<ShopperDataCell>& rows,
                      std::vector<std::string>& errors);

}  // namespace suds
