/*
 * Turns six counts into a verdict. spreadOf runs the steps in order: chiSquareUniform measures the
 * distance from equal counts, chiSquareTail makes that a probability through upperGammaQ, and
 * oneInTables rounds its inverse when the probability is low.
 */
#include "fair/stats.h"

#include <cmath>
#include <limits>

namespace baucua::fair {
namespace {

constexpr int kMaxTerms = 1000;  // both expansions converge in far fewer at a = 2.5
constexpr double kEpsilon = 1e-15;

// P(a, x) by the series e^-x x^a / Γ(a + 1) Σ x^n / ((a + 1)...(a + n)).
double lowerSeries(double a, double x) {
  double term = 1 / a, sum = term;
  for (int n = 1; n < kMaxTerms; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
  }
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction, evaluated with the modified Lentz method.
double upperFraction(double a, double x) {
  // Stands in for a zero denominator in the fraction, so that no step divides by zero.
  constexpr double tiny = std::numeric_limits<double>::min() / kEpsilon;
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < kMaxTerms; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < kEpsilon) break;
  }
  return h * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

}  // namespace

double upperGammaQ(double a, double x) {
  // Also keeps zero and negative x away from std::log in both expansions.
  if (x <= 0) return 1;
  return x < a + 1 ? 1 - lowerSeries(a, x) : upperFraction(a, x);
}

// Dividing by 2.0 matters for odd dof: 5 must give a = 2.5, not 2.
double chiSquareTail(double x, int dof) { return upperGammaQ(dof / 2.0, x / 2); }

double chiSquareUniform(const std::array<int, 6>& counts) {
  double total = 0;
  for (int c : counts) total += c;
  if (total == 0) return 0;
  const double e = total / 6;
  double x = 0;
  // Counts 10, 4, 4, 4, 4, 4 have e = 5 and give 25/5 + 5 * 1/5 = 6.
  for (int c : counts) x += (c - e) * (c - e) / e;
  return x;
}

long long oneInTables(double p) {
  // Written as !(p > 0) so that NaN takes this exit too.
  if (!(p > 0) || 1 / p >= double(kMaxOneIn)) return kMaxOneIn;
  const double x = 1 / p;
  long long power = 1;
  while (double(power) * 10 <= x) power *= 10;
  // For p = 0.004, x is 250, power 100 and m 2.5, so step is 2 and the result 200.
  const double m = x / double(power);  // 1 <= m < 10
  // Midpoints on a log scale between 1, 2, 5 and 10.
  const long long step = m < std::sqrt(2.0) ? 1 : m < std::sqrt(10.0) ? 2 : m < std::sqrt(50.0) ? 5 : 10;
  return std::min(step * power, kMaxOneIn);
}

Spread spreadOf(const std::array<int, 6>& counts, int rounds) {
  Spread s;
  s.rounds = rounds;
  if (rounds < kMinSpreadRounds) return s;
  s.chiSquare = chiSquareUniform(counts);
  s.p = chiSquareTail(s.chiSquare, 5);
  if (s.p >= kUnevenBelow) {
    s.kind = Spread::Kind::nothingUnusual;
    return s;
  }
  s.kind = Spread::Kind::uneven;
  s.oneIn = oneInTables(s.p);
  s.rarer = s.p * double(kMaxOneIn) < 1;
  return s;
}

}  // namespace baucua::fair
