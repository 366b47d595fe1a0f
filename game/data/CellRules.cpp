/*
 * Turns optional cell texts into numbers and lists, and builds the row errors. Single numbers fold
 * absent and unreadable text into 0, while lists keep absence apart as nullopt so that a caller
 * can report it.
 */
#include "data/CellRules.h"

#include <string_view>

#include "data/DecimalText.h"

namespace suds {
namespace {

// The pieces are views into the given text, which must outlive them. There is always one more
// piece than commas: "a,,b" gives three, the middle one empty.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) break;
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

int32_t IntegerCell(const Cell& cell) { return cell ? ParseInt32(*cell).value_or(0) : 0; }

float DecimalCell(const Cell& cell) { return cell ? ParseFloat(*cell).value_or(0.0f) : 0.0f; }

std::optional<std::vector<int32_t>> IntegerListCell(const Cell& cell) {
  if (!cell) return std::nullopt;
  std::vector<int32_t> values;
  if (cell->empty()) return values;
  // An unreadable piece shifts later values forward: "1,x,3" gives 1 and 3.
  for (std::string_view piece : SplitAtCommas(*cell))
    if (std::optional<int32_t> v = ParseInt32(piece)) values.push_back(*v);
  return values;
}

std::optional<std::vector<std::string>> TextListCell(const Cell& cell) {
  if (!cell) return std::nullopt;
  std::vector<std::string> values;
  for (std::string_view piece : SplitAtCommas(*cell)) values.emplace_back(piece);
  return values;
}

RowStatus CheckRowLength(const CellRow& row, size_t columns, const char* sheet) {
  // Extra cells are accepted; only a short row fails.
  if (row.size() >= columns) return RowStatus::Fine();
  return RowStatus::Fail("row has " + std::to_string(row.size()) + " cells; a " + sheet + " row needs " +
                         std::to_string(columns));
}

RowStatus AbsentListCell(size_t column, const char* field) {
  return RowStatus::Fail("column " + std::to_string(column) + " (" + field + ") is absent");
}

}  // namespace suds
