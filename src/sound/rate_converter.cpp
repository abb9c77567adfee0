#include "sound/rate_converter.h"

#include <cmath>
#include <numeric>

// The table is made with + - * / on doubles alone, in one fixed order (this file is
// built without contracting a * b + c into one rounding), and the system's sin is not
// used: its last bits differ between C libraries. So every machine makes the same table.
namespace {

constexpr double kPi = 3.14159265358979323846;

// sin(x) for |x| <= pi / 2, by its series.
double seriesSin(double x) {
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int k = 1; k <= 10; ++k) {
    term = term * -x2 / ((2.0 * k) * (2.0 * k + 1.0));
    sum = sum + term;
  }
  return sum;
}

// sin(x) for any x, brought into -pi/2..pi/2 first.
double ownSin(double x) {
  // Into -pi..pi.
  const double turns = std::floor((x + kPi) / (2.0 * kPi));
  x = x - turns * (2.0 * kPi);
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  return seriesSin(x);
}

double ownCos(double x) { return ownSin(x + kPi / 2); }

// The kernel at distance d input frames from the output's position: a sinc cut off a
// little below the input's half rate (less when the input is the faster), under a
// Blackman window kTaps wide.
double kernel(double d, double cutoff) {
  constexpr double half = RateConverter::kTaps / 2;
  if (d <= -half || d >= half) return 0.0;
  const double x = kPi * d * cutoff;
  const double sinc = d == 0.0 ? 1.0 : ownSin(x) / x;
  const double w = kPi * d / half;
  const double window = 0.42 + 0.5 * ownCos(w) + 0.08 * ownCos(2.0 * w);
  return cutoff * sinc * window;
}

}  // namespace

bool RateConverter::supports(int rate) {
  if (rate < 8000 || rate > kOutRate) return false;
  return kOutRate / std::gcd(rate, kOutRate) <= kMaxPhases;
}

RateConverter::RateConverter(int rate) : rate_(rate) {
  const int common = std::gcd(rate, kOutRate);
  up_ = kOutRate / common;
  down_ = rate / common;
  if (passesThrough()) return;
  const double cutoff = 0.9;
  table_.assign(static_cast<std::size_t>(up_) * kTaps, 0);
  constexpr int one = 1 << kFractionBits;
  for (int p = 0; p < up_; ++p) {
    std::int16_t* taps = &table_[static_cast<std::size_t>(p) * kTaps];
    const double at = static_cast<double>(p) / up_;
    double weights[kTaps];
    double total = 0.0;
    for (int k = 0; k < kTaps; ++k) {
      weights[k] = kernel(static_cast<double>(k - (kTaps / 2 - 1)) - at, cutoff);
      total = total + weights[k];
    }
    // Each phase passes a constant through unchanged: what rounding leaves over goes to
    // the tap nearest the position.
    int sum = 0;
    for (int k = 0; k < kTaps; ++k) {
      taps[k] = static_cast<std::int16_t>(std::lround(weights[k] / total * one));
      sum += taps[k];
    }
    taps[kTaps / 2 - 1 + (at >= 0.5 ? 1 : 0)] =
        static_cast<std::int16_t>(taps[kTaps / 2 - 1 + (at >= 0.5 ? 1 : 0)] + (one - sum));
  }
}
