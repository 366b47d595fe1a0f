#include "data/Csv.h"

#include <algorithm>

namespace suds {
namespace {

// Reads one record starting at `pos`; advances `pos` past its line end and `line` past
// every line break read. Returns false on an unclosed quote.
class CsvScanner {
 public:
  explicit CsvScanner(std::string_view text) : _text(text) {
    if (_text.substr(0, 3) == "\xEF\xBB\xBF") _pos = 3;
  }

  bool AtEnd() const { return _pos >= _text.size(); }
  int Line() const { return _line; }

  // Reads one record; false on an unclosed quote (the error names the quote's line).
  bool ReadRecord(CsvRow& row, std::string& error) {
    row.line = _line;
    row.cells.assign(1, std::string());
    bool sawAnything = false;
    while (!AtEnd()) {
      char c = _text[_pos];
      if (c == '\n' || c == '\r') {
        EndLine();
        break;
      }
      sawAnything = true;
      ++_pos;
      if (c == ',') {
        row.cells.emplace_back();
      } else if (c == '"' && row.cells.back().empty()) {
        if (!ReadQuoted(row.cells.back(), error)) return false;
      } else {
        // The rest of the run at once: past its first character only a comma or a line end
        // ends an unquoted cell.
        const size_t end = std::min(_text.find_first_of(",\r\n", _pos), _text.size());
        row.cells.back().append(_text.substr(_pos - 1, end - _pos + 1));
        _pos = end;
      }
    }
    if (!sawAnything) row.cells.clear();
    return true;
  }

 private:
  void EndLine() {
    if (_text[_pos] == '\r' && _pos + 1 < _text.size() && _text[_pos + 1] == '\n') ++_pos;
    ++_pos;
    ++_line;
  }

  // After the opening quote: up to the closing one, "" standing for one quote.
  bool ReadQuoted(std::string& cell, std::string& error) {
    int startLine = _line;
    while (!AtEnd()) {
      const size_t stop = std::min(_text.find_first_of("\"\r\n", _pos), _text.size());
      cell.append(_text.substr(_pos, stop - _pos));
      _pos = stop;
      if (AtEnd()) break;
      char c = _text[_pos++];
      if (c == '"') {
        if (_pos < _text.size() && _text[_pos] == '"') {
          cell += '"';
          ++_pos;
          continue;
        }
        return true;
      }
      if (c == '\n' || (c == '\r' && (_pos >= _text.size() || _text[_pos] != '\n'))) ++_line;
      cell += c;
    }
    error = "line " + std::to_string(startLine) + ": a quoted cell is not closed";
    return false;
  }

  std::string_view _text;
  size_t _pos = 0;
  int _line = 1;
};

}  // namespace

CsvResult ReadCsv(std::string_view text) {
  CsvResult result;
  CsvScanner scanner(text);
  while (!scanner.AtEnd()) {
    CsvRow row;
    if (!scanner.ReadRecord(row, result.error)) {
      result.rows.clear();
      return result;
    }
    if (!row.cells.empty()) result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace suds
