#pragma once
// CellRules: how one spreadsheet cell becomes a field of a table row. Shared by the three
// LoadData parsers (DataCells.h); read those first.
//
// A cell is a text, possibly empty, or absent (std::nullopt: no text at all). A cell that does
// not parse never stops a row: numbers fall back to 0, lists skip the pieces that do not parse.
// Only an absent list cell is an error, and the row parser reports it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace suds {

using Cell = std::optional<std::string>;
using CellRow = std::vector<Cell>;

// What LoadData reports: empty error text when the row was read.
struct [[nodiscard]] RowStatus {
  std::string error;
  bool Ok() const { return error.empty(); }
  static RowStatus Fine() { return {}; }
  static RowStatus Fail(std::string why) { return {std::move(why)}; }
};

// Integer cell: 32-bit signed decimal, else 0.
int32_t IntegerCell(const Cell& cell);
// Decimal cell: single precision with "." as separator, else 0.
float DecimalCell(const Cell& cell);
// Enumeration cell: the integer cell's number, stored unchanged even when it names no value.
template <typename E>
E EnumCell(const Cell& cell) {
  return static_cast<E>(IntegerCell(cell));
}
// Integer list cell: comma-separated pieces that parse, in order. Absent gives nullopt.
std::optional<std::vector<int32_t>> IntegerListCell(const Cell& cell);
// Text list cell: every comma-separated piece unchanged, empty ones included ("" -> one
// empty piece). Absent gives nullopt.
std::optional<std::vector<std::string>> TextListCell(const Cell& cell);

// Checks the row has at least `columns` cells; names the sheet in the message.
RowStatus CheckRowLength(const CellRow& row, size_t columns, const char* sheet);
// The message for an absent list cell at `column`.
RowStatus AbsentListCell(size_t column, const char* field);

}  // namespace suds
