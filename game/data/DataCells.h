#pragma once
// DataCells: the three table row records (machines, upgrades, customers) and their
// containers. Rows are plain values, shared read-only for the whole run.
//
// Read first: LoadData fills a row from one spreadsheet row of cells in column order
// (CellRules.h says how each cell reads). Column order differs from field order: the
// kColumns tables below are the sheets' layouts. A row shorter than its sheet, or with an
// absent list cell, is refused and the record is left as it was.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/CellRules.h"
#include "data/Enums.h"

namespace suds {

struct MachineDataCell {
  int32_t Id = 0;
  std::optional<std::string> Name;
  int32_t Price = 0;                 // credits paid at the buy pad
  std::vector<int32_t> UnlockId;     // prerequisite machine ids; 0 stands for none
  MachineType Type = MachineType::Null;
  int32_t Maxout = 0;                // output capacity
  int32_t Maxput = 0;                // input capacity; credit cap of an online or donation machine
  int32_t Shopper = 0;               // customer group opened while active; 0 = none
  float MaxShopper = 0;              // added to the area's customer cap while active
  float ShopperFrequency = 0;        // added to the area's customer frequency while active
  int32_t GroupId = 0;               // area

  static constexpr const char* kSheet = "Machines";
  static constexpr std::array<const char*, 11> kColumns = {
      "Id", "Name", "Price", "UnlockId", "Type", "GroupId", "Maxout", "Maxput", "Shopper", "MaxShopper",
      "ShopperFrequency"};
  RowStatus LoadData(const CellRow& data);
};

struct UpgradeDataCell {
  int32_t Id = 0;
  suds::WorkerType WorkerType = suds::WorkerType::Player;
  BuyType Type = static_cast<BuyType>(0);  // 0: an unparsable cell, neither hire nor upgrade
  std::optional<std::string> Name;
  int32_t Price = 0;
  int32_t MaxCarry = 0;                    // carry of a hired porter, or carry bonus
  float Speed = 0;                         // speed of a hired porter, or speed bonus
  std::vector<int32_t> UnlockUpgradeId;    // prerequisite upgrade ids; 0 ignored
  std::vector<int32_t> UnlockMachineId;    // prerequisite machine ids; 0 ignored
  std::optional<std::string> IconPath;
  std::optional<std::string> Describe;
  int32_t GroupId = 0;                     // area, and the panel group

  static constexpr const char* kSheet = "Upgrades";
  static constexpr std::array<const char*, 12> kColumns = {
      "Id",    "WorkerType", "Type",     "Name",     "Price",   "GroupId", "MaxCarry", "Speed", "UnlockUpgradeId",
      "UnlockMachineId", "IconPath", "Describe"};
  RowStatus LoadData(const CellRow& data);
};

struct ShopperDataCell {
  int32_t Id = 0;
  int32_t GroupId = 0;                     // customer group, opened by an active machine's Shopper
  std::vector<std::string> ModelPaths;     // customer templates; one is picked per customer
  CarryType DemandType = CarryType::Empty;
  int32_t MaxCarry = 0;
  int32_t MinCarry = 0;
  int32_t Weight = 0;                      // relative chance among matching rows
  int32_t AreaId = 0;
  ShopperType Type = ShopperType::Normal;  // not read from the sheet

  static constexpr const char* kSheet = "Customers";
  static constexpr std::array<const char*, 8> kColumns = {"Id",       "GroupId",  "ModelPaths", "DemandType",
                                                          "MinCarry", "MaxCarry", "Weight",     "AreaId"};
  RowStatus LoadData(const CellRow& data);
};

struct MachineDataCellMgr {
  std::vector<MachineDataCell> dataArray;
};
struct UpgradeDataCellMgr {
  std::vector<UpgradeDataCell> dataArray;
};
struct ShopperDataCellMgr {
  std::vector<ShopperDataCell> dataArray;
};

}  // namespace suds
