// Bau Cua fair rounds: are the counts of the six animals as even as fair
// dice make them? A chi-square test against the uniform sixth, and its
// verdict as a kind and numbers for the words a view shows (in its own
// table of texts).
#pragma once

#include <array>
#include <string>

namespace baucua::fair {

// Fewer rounds than this are too few to judge: at 30, a single die expects
// 5 of each face, the least the chi-square test is good for.
inline constexpr int kMinSpreadRounds = 30;
// A p-value below this is "uneven"; at or above, "nothing unusual".
inline constexpr double kUnevenBelow = 0.01;
// The largest "once in X tables" said; a rarer spread says "rarer than".
inline constexpr long long kMaxOneIn = 1'000'000'000;

// Regularised upper incomplete gamma Q(a, x) = Γ(a, x) / Γ(a), a > 0,
// x >= 0: by its series for x < a + 1 and by its continued fraction
// (modified Lentz) beyond, as in Press et al., Numerical Recipes in C,
// 2nd ed., §6.2 (gser, gcf); see also Abramowitz & Stegun 6.5.
double upperGammaQ(double a, double x);

// P(X >= x) for X chi-square distributed with dof degrees of freedom:
// Q(dof / 2, x / 2).
double chiSquareTail(double x, int dof);

// Σ (c - e)² / e over the six counts, e = their sum / 6; 0 when all are 0.
double chiSquareUniform(const std::array<int, 6>& counts);

// 1 / p rounded to the nearest of 1, 2 or 5 times a power of ten (nearest
// on a log scale: 150 -> 200, 140 -> 100), at most kMaxOneIn; p in (0, 1].
long long oneInTables(double p);

struct Spread {
  enum class Kind {
    tooFew,          // rounds < kMinSpreadRounds: nothing judged
    nothingUnusual,  // p >= kUnevenBelow
    uneven,          // p < kUnevenBelow: "counts this uneven come by chance once in oneIn tables"
  };
  Kind kind = Kind::tooFew;
  int rounds = 0;
  double chiSquare = 0;   // 0 when tooFew
  double p = 1;           // chance of a spread at least this uneven from fair dice; 1 when tooFew
  long long oneIn = 0;    // uneven: oneInTables(p)
  bool rarer = false;     // uneven: p is below 1 / kMaxOneIn, so "rarer than once in oneIn"
};

// The spread of counts of six faces drawn over `rounds` rounds (the three
// dice together, or one die), against the uniform sixth, 5 degrees of freedom.
Spread spreadOf(const std::array<int, 6>& counts, int rounds);

}  // namespace baucua::fair
