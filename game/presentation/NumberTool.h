#pragma once
// NumberTool: shortens money amounts for labels (the purse, buy-pad prices, the online
// machine's tag) to a few significant digits with a thousands suffix: 1234 -> "1.2K".
//
// Read first: DoubleToKMB is what labels call; FloorToSigFig is its first step. Both are
// pure functions. Amounts keep `decimalPlaces` significant digits; extra digits of amounts
// above 1 are cut, not rounded, so a label never shows more money than there is (999 with 2
// digits is "990"). Rounding elsewhere goes to the even digit on the decimal digits.
#include <string>

namespace suds {

class NumberTool {
 public:
  // data cut to decimalPlaces significant digits (rounded, ties to even, when data has fewer
  // digits before the point than that). 0 stays 0; non-finite data comes back unchanged.
  static double FloorToSigFig(double data, int decimalPlaces);

  // The label text: FloorToSigFig, then scaled by 1000s with the suffix "", "K", "M", "G" or
  // "T", rounded to decimalPlaces places and written in plain decimal with no trailing zeros.
  // "0" for 0; "-1.2K" for -1234 with 2.
  static std::string DoubleToKMB(double data, int decimalPlaces);
};

}  // namespace suds
