// Money labels: significant-digit cut and the K/M/G/T form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/DecimalText.h"
#include "presentation/NumberTool.h"

namespace suds {
namespace {

struct KmbCase {
  double data;
  const char* with2;
  const char* with3;
};

TEST(NumberTool, WorkedExamples) {
  const KmbCase cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {55, "55", "55"},
      {155, "150", "155"},
      {999, "990", "999"},
      {1000, "1K", "1K"},
      {1234, "1.2K", "1.23K"},
      {9999, "9.9K", "9.99K"},
      {12345, "12K", "12.3K"},
      {123456, "120K", "123K"},
      {999999, "990K", "999K"},
      {1234567, "1.2M", "1.23M"},
      {2147483647, "2.1G", "2.14G"},
      {5e12, "5T", "5T"},
      {-1234, "-1.2K", "-1.23K"},
  };
  for (const KmbCase& c : cases) {
    EXPECT_EQ(NumberTool::DoubleToKMB(c.data, 2), c.with2) << c.data;
    EXPECT_EQ(NumberTool::DoubleToKMB(c.data, 3), c.with3) << c.data;
  }
}

TEST(NumberTool, FloorToSigFigRoundsSmallAmountsAndCutsLargeOnes) {
  EXPECT_EQ(NumberTool::FloorToSigFig(0, 2), 0);
  EXPECT_EQ(NumberTool::FloorToSigFig(1999, 2), 1900);   // cut, not rounded
  EXPECT_EQ(NumberTool::FloorToSigFig(-1999, 2), -1900);  // toward zero
  EXPECT_EQ(NumberTool::FloorToSigFig(7.25, 2), 7.2);    // decimal tie goes to the even digit
  EXPECT_EQ(NumberTool::FloorToSigFig(7.35, 2), 7.4);
  EXPECT_EQ(NumberTool::FloorToSigFig(0.125, 2), 0.12);  // 0 < |data| <= 1
  EXPECT_EQ(NumberTool::FloorToSigFig(1, 2), 1);
  EXPECT_EQ(NumberTool::FloorToSigFig(1e20, 2), 1e20);
  EXPECT_TRUE(std::isinf(NumberTool::FloorToSigFig(std::numeric_limits<double>::infinity(), 2)));
  // Far more places than 32 bits can carry, and tiny values: finite, no undefined behaviour.
  EXPECT_EQ(NumberTool::FloorToSigFig(123456789012345.0, 12), 123456789012000.0);
  EXPECT_EQ(NumberTool::FloorToSigFig(5e-324, 2), 5e-324);
  EXPECT_EQ(NumberTool::DoubleToKMB(1234, -1), "0");
}

TEST(NumberTool, DecimalRoundingOnTheDigitsAPersonReads) {
  // 2.675 and 0.125 are stored just below and exactly at the tie; both are decimal ties.
  EXPECT_EQ(RoundHalfEvenDecimal(2.675, 2), 2.68);
  EXPECT_EQ(RoundHalfEvenDecimal(2.665, 2), 2.66);
  EXPECT_EQ(RoundHalfEvenDecimal(0.125, 2), 0.12);
  EXPECT_EQ(RoundHalfEvenDecimal(9.995, 2), 10);
  EXPECT_EQ(RoundHalfEvenDecimal(-0.5, 0), 0);
  EXPECT_EQ(RoundHalfEvenDecimal(1.5, 0), 2);
  EXPECT_EQ(RoundHalfEvenDecimal(0.004, 2), 0);
  EXPECT_EQ(RoundHalfEvenDecimal(0.006, 2), 0.01);
  EXPECT_EQ(PlainDecimal(0.05), "0.05");
  EXPECT_EQ(PlainDecimal(5e12), "5000000000000");
  EXPECT_EQ(PlainDecimal(-1.25), "-1.25");
  EXPECT_EQ(PlainDecimal(-0.0), "0");
  EXPECT_EQ(PlainDecimal(1e-7), "0.0000001");
}

}  // namespace
}  // namespace suds
