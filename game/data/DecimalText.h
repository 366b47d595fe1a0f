#pragma once
// DecimalText: number <-> text in the one notation our content and labels use, whatever the
// device's locale: "." as the decimal separator, no group separators, no exponent on output.
//
// Read first: the parsers are strict (the whole text must be the number, apart from
// surrounding white space) and say "no number" with nullopt; they never throw. The decimal
// rounding works on the shortest decimal text of a double, so 0.125 and 2.675 are the ties a
// person reads them as, not the binary neighbours they are stored as.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace suds {

// A 32-bit signed decimal integer with an optional leading sign and optional surrounding
// white space (space, tab, CR, LF, VT, FF). "1.5", "", "12abc" and out-of-range text give nullopt.
std::optional<int32_t> ParseInt32(std::string_view text);

// A finite single-precision number: optional white space and sign, digits with an optional
// "." fraction and an optional exponent. Commas, infinities, NaN and out-of-range text give nullopt.
std::optional<float> ParseFloat(std::string_view text);

// The shortest decimal digits that read back as x: x = ±0.d1d2d3... x 10^pointPos.
// digits has no leading or trailing zeros; for x == 0 digits is empty.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int pointPos = 0;  // how many digits stand before the decimal point (may be <= 0 or > size)
};
DecimalDigits ShortestDigits(double x);  // x must be finite

// x rounded to `places` decimal places (places >= 0), ties going to the even digit, judged on
// x's shortest decimal digits. Non-finite x comes back unchanged.
double RoundHalfEvenDecimal(double x, int places);

// x in plain decimal notation with the fewest digits that read back as x: "1.2", "-1234",
// "0.05", "5000000000000". No exponent, no trailing zeros; zero (either sign) and
// non-finite values are "0".
std::string PlainDecimal(double x);

}  // namespace suds
