#pragma once
// Csv: reads comma-separated text as a spreadsheet program writes it.
//
// Read first: cells are separated by ","; a cell may be quoted ("a, b" keeps its comma, ""
// inside quotes is one quote, a quoted cell may span lines); records end at LF, CRLF or CR.
// A UTF-8 byte-order mark at the start is skipped, and empty lines (the usual trailing one
// included) are no records. Only an unclosed quote is an error.
#include <string>
#include <string_view>
#include <vector>

namespace suds {

struct CsvRow {
  int line = 0;  // 1-based line on which the record starts
  std::vector<std::string> cells;
};

struct CsvResult {
  std::vector<CsvRow> rows;
  std::string error;  // with its line; empty when the text was read whole
  bool Ok() const { return error.empty(); }
};

CsvResult ReadCsv(std::string_view text);

}  // namespace suds
