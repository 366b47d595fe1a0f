/*
 * Turns one row of cells into a typed record for each of the three tables. Each LoadData checks
 * the row's length, then reads the list cells that can refuse the row, and only then fills a fresh
 * local record. That record replaces *this in one move at the end, so an early return never leaves
 * a half-filled one.
 */
#include "data/DataCells.h"

namespace suds {

RowStatus MachineDataCell::LoadData(const CellRow& data) {
  // Has to come first: the cells up to data[10] are indexed below with no further check.
  if (RowStatus s = CheckRowLength(data, kColumns.size(), kSheet); !s.Ok()) return s;
  std::optional<std::vector<int32_t>> unlock = IntegerListCell(data[3]);
  // The index appears three times, for the cell, the error and the column name; all three must
  // change together if the column moves.
  if (!unlock) return AbsentListCell(3, kColumns[3]);
  MachineDataCell row;
  row.Id = IntegerCell(data[0]);
  row.Name = data[1];
  row.Price = IntegerCell(data[2]);
  row.UnlockId = std::move(*unlock);
  row.Type = EnumCell<MachineType>(data[4]);
  // Indexes follow kColumns, not the struct, where GroupId is the last field.
  row.GroupId = IntegerCell(data[5]);
  row.Maxout = IntegerCell(data[6]);
  row.Maxput = IntegerCell(data[7]);
  row.Shopper = IntegerCell(data[8]);
  row.MaxShopper = DecimalCell(data[9]);
  row.ShopperFrequency = DecimalCell(data[10]);
  *this = std::move(row);
  return RowStatus::Fine();
}

RowStatus UpgradeDataCell::LoadData(const CellRow& data) {
  if (RowStatus s = CheckRowLength(data, kColumns.size(), kSheet); !s.Ok()) return s;
  std::optional<std::vector<int32_t>> unlockUpgrades = IntegerListCell(data[8]);
  if (!unlockUpgrades) return AbsentListCell(8, kColumns[8]);
  // Column 9 was added to the sheet later; rows written before it leave it absent.
  std::vector<int32_t> unlockMachines = IntegerListCell(data[9]).value_or(std::vector<int32_t>{});
  UpgradeDataCell row;
  row.Id = IntegerCell(data[0]);
  row.WorkerType = EnumCell<suds::WorkerType>(data[1]);
  row.Type = EnumCell<BuyType>(data[2]);
  row.Name = data[3];
  row.Price = IntegerCell(data[4]);
  row.GroupId = IntegerCell(data[5]);
  row.MaxCarry = IntegerCell(data[6]);
  row.Speed = DecimalCell(data[7]);
  row.UnlockUpgradeId = std::move(*unlockUpgrades);
  row.UnlockMachineId = std::move(unlockMachines);
  row.IconPath = data[10];
  row.Describe = data[11];
  *this = std::move(row);
  return RowStatus::Fine();
}

RowStatus ShopperDataCell::LoadData(const CellRow& data) {
  if (RowStatus s = CheckRowLength(data, kColumns.size(), kSheet); !s.Ok()) return s;
  std::optional<std::vector<std::string>> models = TextListCell(data[2]);
  if (!models) return AbsentListCell(2, kColumns[2]);
  ShopperDataCell row;
  row.Id = IntegerCell(data[0]);
  row.GroupId = IntegerCell(data[1]);
  row.ModelPaths = std::move(*models);
  row.DemandType = EnumCell<CarryType>(data[3]);
  // The sheet has MinCarry before MaxCarry, the reverse of the field order.
  row.MinCarry = IntegerCell(data[4]);
  row.MaxCarry = IntegerCell(data[5]);
  row.Weight = IntegerCell(data[6]);
  row.AreaId = IntegerCell(data[7]);
  // Without this line the move below would reset Type to the fresh row's default, Normal.
  row.Type = Type;  // not a column: keeps what the record held
  *this = std::move(row);
  return RowStatus::Fine();
}

}  // namespace suds
