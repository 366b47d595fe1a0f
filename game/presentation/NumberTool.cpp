#include "presentation/NumberTool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/DecimalText.h"

namespace suds {
namespace {

// Rounding places beyond what a double holds change nothing; the bound keeps the
// arithmetic below finite for any input, subnormals included.
constexpr double kMaxPlaces = 400;

// The number of places to keep: decimalPlaces plus the shift that brings the first
// significant digit to the units place.
double PlacesToKeep(double data, int decimalPlaces) {
  double a = std::fabs(data);
  double k = (data > 1 || data < -1) ? -std::trunc(std::log10(a)) - 1 : std::trunc(std::log10(1 / a));
  return std::clamp(decimalPlaces + k, -kMaxPlaces, kMaxPlaces);
}

// Toward zero; through a 32-bit integer as labels expect, wider only where that would overflow.
double CutTowardZero(double q) {
  if (q >= std::numeric_limits<int32_t>::min() && q <= std::numeric_limits<int32_t>::max())
    return static_cast<double>(static_cast<int32_t>(q));
  return std::trunc(q);
}

struct Scale {
  const char* suffix;
  double divisor;
};

Scale ScaleFor(double v) {
  double a = std::fabs(v);
  if (a < 1e3) return {"", 1};
  if (a < 1e6) return {"K", 1e3};
  if (a < 1e9) return {"M", 1e6};
  if (a < 1e12) return {"G", 1e9};
  return {"T", 1e12};
}

}  // namespace

double NumberTool::FloorToSigFig(double data, int decimalPlaces) {
  if (data == 0 || !std::isfinite(data)) return data;
  int d = static_cast<int>(PlacesToKeep(data, decimalPlaces));
  if (d >= 0) return RoundHalfEvenDecimal(data, d);
  if (-d > std::numeric_limits<double>::max_exponent10) return 0.0;  // every digit is cut
  double p = std::pow(10.0, -d);
  return CutTowardZero(data / p) * p;
}

std::string NumberTool::DoubleToKMB(double data, int decimalPlaces) {
  double v = FloorToSigFig(data, decimalPlaces);
  if (v == 0 || !std::isfinite(v)) return "0";
  Scale scale = ScaleFor(v);
  double shown = RoundHalfEvenDecimal(v / scale.divisor, std::max(decimalPlaces, 0));
  return PlainDecimal(shown) + scale.suffix;
}

}  // namespace suds
