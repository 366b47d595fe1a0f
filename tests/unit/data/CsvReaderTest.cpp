// The CSV reader under the table build: quoting, line ends, line numbers.
#include <gtest/gtest.h>

#include "data/Csv.h"

namespace suds {
namespace {

using Cells = std::vector<std::string>;

TEST(CsvReader, QuotesCommasAndDoubledQuotes) {
  CsvResult r = ReadCsv("a,\"b, c\",\"say \"\"hi\"\"\",\"\"\n1,,3\n");
  ASSERT_TRUE(r.Ok()) << r.error;
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].cells, (Cells{"a", "b, c", "say \"hi\"", ""}));
  EXPECT_EQ(r.rows[1].cells, (Cells{"1", "", "3"}));
}

TEST(CsvReader, LineEndsAndLineNumbers) {
  // CRLF, a quoted cell spanning two lines, a blank line, no final line end.
  CsvResult r = ReadCsv("\xEF\xBB\xBFh1,h2\r\n\"x\r\ny\",2\r\n\r\nlast,4");
  ASSERT_TRUE(r.Ok()) << r.error;
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].cells, (Cells{"h1", "h2"}));  // byte-order mark dropped
  EXPECT_EQ(r.rows[1].cells, (Cells{"x\r\ny", "2"}));
  EXPECT_EQ(r.rows[1].line, 2);
  EXPECT_EQ(r.rows[2].cells, (Cells{"last", "4"}));
  EXPECT_EQ(r.rows[2].line, 5);

  CsvResult lf = ReadCsv("a\nb\n\n");
  ASSERT_EQ(lf.rows.size(), 2u);
  EXPECT_EQ(lf.rows[1].line, 2);
}

TEST(CsvReader, UnclosedQuoteIsAnError) {
  CsvResult r = ReadCsv("h\nok\n\"never closed,\nmore\n");
  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;
  EXPECT_TRUE(r.rows.empty());
}

TEST(CsvReader, QuoteInsideAPlainCellIsText) {
  CsvResult r = ReadCsv("5\" screen,b\n");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.rows[0].cells, (Cells{"5\" screen", "b"}));
}

// Cells are read a run at a time; each run must stop exactly where the cell's text changes rule.
TEST(CsvReader, RunsEndAtTheirCellsEdges) {
  const struct {
    const char* text;
    Cells first;
    int secondLine;  // 0: one record
  } cases[] = {
      {"\"ab\"cd,e", {"abcd", "e"}, 0},                     // text after a closing quote is the same cell
      {"ab\"c\"d,\"\"", {"ab\"c\"d", ""}, 0},                // quotes inside a plain cell stay
      {"\"\"\"x\"\"\",y", {"\"x\"", "y"}, 0},            // doubled quotes at a quoted cell's edges
      {"\"a\rb\",c\rnext", {"a\rb", "c"}, 3},              // a lone CR inside quotes is a line too
      {"\"a\r\nb\"\r\nnext", {"a\r\nb"}, 3},
      {"x,,\"\",", {"x", "", "", ""}, 0},
      {"long plain text,\"long quoted, with a comma\"", {"long plain text", "long quoted, with a comma"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CsvResult r = ReadCsv(c.text);
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.rows.size(), c.secondLine ? 2u : 1u);
    EXPECT_EQ(r.rows[0].cells, c.first);
    if (c.secondLine) {
      EXPECT_EQ(r.rows[1].line, c.secondLine);
    }
  }
}

}  // namespace
}  // namespace suds
