// Test support: the chi-square test of counts against a uniform spread.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace baucua::test {

// Upper tail of the chi-square distribution, by the Wilson-Hilferty cube
// root approximation (good to well under a factor of 2 in p at these tails).
inline double chiSquareTail(double x, int dof) {
  const double k = dof;
  const double z = (std::cbrt(x / k) - (1 - 2 / (9 * k))) / std::sqrt(2 / (9 * k));
  return 0.5 * std::erfc(z / std::sqrt(2.0));
}

template <size_t N>
double chiSquare(const std::array<long, N>& counts, double expected) {
  double x = 0;
  for (long c : counts) x += (c - expected) * (c - expected) / expected;
  return x;
}

}  // namespace baucua::test
