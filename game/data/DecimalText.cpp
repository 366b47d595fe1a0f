/*
 * Converts numbers to and from text without the device's locale, using charconv where the library
 * supports floating point and classic-locale streams elsewhere. The parsers trim, split off the
 * sign and check the characters by hand before the library converts, so both builds accept the
 * same notation. For output, ShortestDigits cuts a double into decimal digits and a point
 * position; RoundHalfEvenDecimal rounds those digits and PlainDecimal lays them out.
 */
#include "data/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
// Standard libraries without floating-point <charconv> (libc++ before 17, used by the web
// build) fall back to streams pinned to the classic locale: slower, same results.
#include <iomanip>
#include <locale>
#include <sstream>
#endif

namespace suds {
namespace {

// The range from tab to CR also covers LF, VT and FF.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits an optional leading sign off; a second sign right after it is left in place, and
// the callers reject it as not a digit.
bool TakeSign(std::string_view& text) {
  // False means either no sign or a "+"; only the shortened text tells them apart.
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// Digits, an optional "." fraction (at least one digit in all), an optional exponent.
bool IsPlainFloatSyntax(std::string_view t) {
  size_t i = 0, digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass but "." does not.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    // An exponent mark needs digits: "1e" and "1e+" are refused.
    if (expDigits == 0) return false;
  }
  // Leftover characters fail here: "1.2.3" stops at the second point.
  return i == t.size();
}

std::optional<double> ReadDouble(std::string_view t) {
#if defined(__cpp_lib_to_chars)
  double value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
#else
  std::istringstream in{std::string(t)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  // Characters left after the number, such as the "x" in "1x", make the whole text no number.
  if (!in || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return value;
#endif
}

// Shortest round-trip text of |x| in scientific form, "d.ddde±x".
std::string ShortestScientific(double x) {
#if defined(__cpp_lib_to_chars)
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  if (ec != std::errc()) return "0e0";
  return std::string(buf, end);
#else
  // Tries ever more digits until the text reads back as x, so the first hit is the shortest. For
  // 0.125 precisions 0 and 1 miss and 2 gives "1.25e-01". Precision 16, which is 17 significant
  // digits, is enough to identify a double.
  for (int precision = 0; precision <= 17; ++precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::scientific << std::setprecision(precision) << x;
    std::optional<double> back = ReadDouble(out.str());
    if (back && *back == x) return out.str();
  }
  return "0e0";
#endif
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
  std::string_view t = Trim(text);
  // Keeps the signed view, because TakeSign shortens t.
  std::string_view withSign = t;
  bool negative = TakeSign(t);
  if (t.empty()) return std::nullopt;
  for (char c : t)
    if (!IsDigit(c)) return std::nullopt;
  // from_chars takes "-" but not "+"; hand it the minus so INT32_MIN parses.
  std::string_view digits = negative ? withSign.substr(withSign.size() - t.size() - 1) : t;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Overflow shows up in ec: "2147483648" is all digits but does not fit.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = TakeSign(t);
  // Also keeps out "inf" and "nan", which from_chars would accept.
  if (!IsPlainFloatSyntax(t)) return std::nullopt;
#if defined(__cpp_lib_to_chars)
  float value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
#else
  std::optional<double> wide = ReadDouble(t);
  // The bound is the largest finite float, tested before the narrowing cast.
  if (!wide || std::fabs(*wide) > 3.4028234663852886e38) return std::nullopt;
  float value = static_cast<float>(*wide);
#endif
  if (!std::isfinite(value)) return std::nullopt;
  // The sign was split off before conversion, so it is put back here; "-0" gives negative zero.
  return negative ? -value : value;
}

DecimalDigits ShortestDigits(double x) {
  DecimalDigits out;
  // Zero and non-finite values keep the defaults: no digits and not negative, even for -0.0.
  if (x == 0 || !std::isfinite(x)) return out;
  out.negative = std::signbit(x);
  std::string sci = ShortestScientific(std::fabs(x));
  size_t e = sci.find_first_of("eE");
  for (size_t i = 0; i < e; ++i)
    if (IsDigit(sci[i])) out.digits += sci[i];
  int exponent = std::atoi(sci.c_str() + e + 1);
  while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
  // Scientific form has one digit before the point and 0.ddd has none, hence the +1: 2.675 is
  // "2.675e+00", giving digits "2675" and pointPos 1.
  out.pointPos = exponent + 1;
  return out;
}

double RoundHalfEvenDecimal(double x, int places) {
  if (!std::isfinite(x) || x == 0) return x;
  DecimalDigits d = ShortestDigits(x);
  // How many leading digits survive. For 2.675 to 2 places that is 1 + 2 = 3: "267" stays, the
  // next digit is a lone 5 and 7 is odd, so it becomes "268" and 2.68. For 0.125 it is 0 + 2: "12"
  // ends in an even digit, so the result is 0.12.
  long keep = static_cast<long>(d.pointPos) + places;
  if (keep >= static_cast<long>(d.digits.size())) return x;  // already has no more places
  if (keep < 0) return 0.0;                                  // below half a unit of the last place
  std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
  char next = d.digits[static_cast<size_t>(keep)];
  bool moreAfterNext = d.digits.size() > static_cast<size_t>(keep) + 1;  // shortest: no trailing zeros
  // With nothing kept, the digit before the tie counts as an even 0, so 0.05 to 1 place gives 0.
  bool lastOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
  bool up = next > '5' || (next == '5' && (moreAfterNext || lastOdd));
  if (up) {
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    // The carry ran past the first digit: 9.96 to 1 place goes from "99" to "00" to "100", read as
    // 100e-1. With nothing kept, 0.06 to 1 place becomes "1", read as 1e-1.
    if (i == 0) kept.insert(kept.begin(), '1');
    else ++kept[i - 1];
  }
  if (kept.empty()) return 0.0;
  // kept x 10^-places, read back exactly as a double.
  std::string text = (d.negative ? "-" : "") + kept + "e" + std::to_string(-places);
  return ReadDouble(text).value_or(0.0);
}

std::string PlainDecimal(double x) {
  if (x == 0 || !std::isfinite(x)) return "0";
  DecimalDigits d = ShortestDigits(x);
  std::string out = d.negative ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  // The point stands before all digits: 0.05 has digits "5" and pointPos -1, so one zero follows
  // "0.".
  if (d.pointPos <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-d.pointPos), '0');
    out += d.digits;
  } else if (d.pointPos >= n) {
    // A whole number, padded up to the point: 5e12 has digits "5" and pointPos 13, so 12 zeros
    // follow.
    out += d.digits;
    out.append(static_cast<size_t>(d.pointPos - n), '0');
  } else {
    // The point falls inside the digits: "12" with pointPos 1 gives "1.2".
    out += d.digits.substr(0, static_cast<size_t>(d.pointPos));
    out += '.';
    out += d.digits.substr(static_cast<size_t>(d.pointPos));
  }
  return out;
}

}  // namespace suds
