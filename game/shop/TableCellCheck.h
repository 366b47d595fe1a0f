#pragma once
// TableCellCheck: the content check's look at every cell of the three CSV tables. Read
// ContentCheck.h first.
//
// The game reads cells by its cell rules (data/CellRules.h): a cell that does not parse reads 0
// and a list skips the pieces that do not parse, so a price of "sixty" makes a machine free.
// The game keeps those rules; this check reports each such cell with its file, line and column
// (as a warning, so the game still starts and `suds check-content` fails):
//   a number that does not parse, or out of the 32-bit range            every number column
//   a negative capacity, price, carry or weight
//   an enumeration value that names nothing (machine type 77)
//   a line break inside a cell (a quote left open merges the rows after it)
//   text that is not valid UTF-8 (the message shows its bytes escaped)
//   an IconPath or ModelPaths piece that is absolute or climbs out with ".."
#include <filesystem>

#include "shop/ContentCheck.h"

namespace suds {

// Reads Machines.csv, Upgrades.csv and Customers.csv of `tablesDir`; files that cannot be read
// as tables are left to the table build, which reports them.
void CheckTableCells(const std::filesystem::path& tablesDir, ContentReport& report);

}  // namespace suds
