// Fair rounds: the chi-square spread of the animals' counts, its p-value
// and the verdict in words.
#include <gtest/gtest.h>

#include <cmath>

#include "app/scenes/stats_lines.h"
#include "fair/stats.h"

namespace baucua::test {
namespace {

using namespace baucua::fair;

// Q(5/2, x) in closed form, from Q(1/2, x) = erfc(√x) and
// Q(a + 1, x) = Q(a, x) + x^a e^-x / Γ(a + 1): a second way to the tail of
// 5 degrees of freedom, apart from the series and the continued fraction.
double closedQ(double x) {
  const double pi = std::acos(-1.0);
  return std::erfc(std::sqrt(x)) + std::exp(-x) / std::sqrt(pi) * (std::sqrt(x) / 0.5 + std::pow(x, 1.5) / 0.75);
}

TEST(FairStats, TheTailOfFiveDegreesOfFreedomAtTheTabulatedValues) {
  // Upper critical values of the chi-square distribution, 5 degrees of freedom.
  const struct {
    double chi2, p;
  } table[] = {{11.0705, 0.05}, {15.0863, 0.01}, {20.5150, 0.001}};
  for (const auto& t : table) EXPECT_NEAR(chiSquareTail(t.chi2, 5), t.p, t.p * 1e-4) << t.chi2;
  // Both expansions (the series below x = a + 1 = 3.5, the fraction above)
  // and their meeting point, against the closed form.
  for (double chi2 : {0.0, 0.1, 1.0, 6.9, 7.0, 7.1, 11.0, 30.0, 100.0, 400.0}) {
    const double want = chi2 == 0 ? 1 : closedQ(chi2 / 2);
    EXPECT_NEAR(chiSquareTail(chi2, 5), want, want * 1e-10) << chi2;
  }
  // Other degrees of freedom: 2 has the tail e^(-x/2); 1 the 5% point 3.8415.
  for (double chi2 : {0.5, 3.0, 9.0, 40.0}) EXPECT_NEAR(chiSquareTail(chi2, 2), std::exp(-chi2 / 2), 1e-12) << chi2;
  EXPECT_NEAR(chiSquareTail(3.8415, 1), 0.05, 1e-5);
}

TEST(FairStats, OneInTablesIsRoundedToOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double oneIn;
    long long said;
  } cases[] = {{1, 1},       {100, 100},       {140, 100},   {150, 200},    {300, 200},
               {320, 500},   {700, 500},       {710, 1000},  {1000, 1000},  {1400, 1000},
               {2.5e6, 2000000}, {9.9e8, kMaxOneIn}, {1e9, kMaxOneIn}, {1e300, kMaxOneIn}};
  for (const auto& c : cases) EXPECT_EQ(oneInTables(1 / c.oneIn), c.said) << c.oneIn;
  EXPECT_EQ(oneInTables(0), kMaxOneIn);
}

// Counts over 100 rounds (300 faces, 50 expected each) on both sides of
// p = 0.01, and fewer rounds than are judged.
TEST(FairStats, TheVerdictOnBothSidesOfItsThresholds) {
  const struct {
    std::array<int, 6> counts;
    int rounds;
    Spread::Kind kind;
    double chi2;
    long long oneIn;
    const char* words;
  } cases[] = {
      {{50, 50, 50, 50, 50, 50}, 100, Spread::Kind::nothingUnusual, 0, 0, "Không có gì bất thường sau 100 ván"},
      {{69, 31, 53, 47, 50, 50}, 100, Spread::Kind::nothingUnusual, 14.8, 0, "Không có gì bất thường sau 100 ván"},
      {{69, 31, 55, 45, 50, 50}, 100, Spread::Kind::uneven, 15.44, 100,
       "Lệch thế này: tình cờ 1 lần trong 100 bàn"},
      {{300, 0, 0, 0, 0, 0}, 100, Spread::Kind::uneven, 1500, kMaxOneIn,
       "Lệch thế này: tình cờ chưa tới 1 lần/1.000.000.000 bàn"},
      {{90, 0, 0, 0, 0, 0}, 30, Spread::Kind::uneven, 450, kMaxOneIn,
       "Lệch thế này: tình cờ chưa tới 1 lần/1.000.000.000 bàn"},
      {{87, 0, 0, 0, 0, 0}, 29, Spread::Kind::tooFew, 0, 0, "Mới 29 ván: cần 30 ván mới so được"},
      {{0, 0, 0, 0, 0, 0}, 0, Spread::Kind::tooFew, 0, 0, "Mới 0 ván: cần 30 ván mới so được"},
  };
  for (const auto& c : cases) {
    const Spread s = spreadOf(c.counts, c.rounds);
    EXPECT_EQ(s.kind, c.kind) << c.words;
    EXPECT_EQ(s.rounds, c.rounds);
    EXPECT_NEAR(s.chiSquare, c.chi2, 1e-9) << c.words;
    EXPECT_EQ(s.oneIn, c.oneIn) << c.words;
    EXPECT_EQ(app::spreadText(s), c.words);
  }
  // A die alone: 30 rounds, 5 of each face expected.
  EXPECT_EQ(spreadOf({5, 5, 5, 5, 5, 5}, 30).kind, Spread::Kind::nothingUnusual);
  EXPECT_EQ(spreadOf({15, 3, 3, 3, 3, 3}, 30).kind, Spread::Kind::uneven);  // chi2 = 24, p ≈ 0.0002
  EXPECT_EQ(spreadOf({15, 3, 3, 3, 3, 3}, 30).oneIn, 5000);
}

}  // namespace
}  // namespace baucua::test

namespace baucua::test {
namespace {

// The lines the check and watch views show: what fair dice expect of each
// animal (three dice a round) and of each face of one die, with at most one
// decimal and grouped thousands, each die's counts in animal order, and the
// verdict of the animals' spread.
TEST(FairStats, TheStatisticsLinesSayTheExpectedSixthAndEachDiesCounts) {
  struct Case {
    int rounds;
    const char* expected;
  } cases[] = {
      {0, ""},
      {1, "Xúc xắc đều: mỗi con 0,5, mỗi mặt 0,2"},
      {6, "Xúc xắc đều: mỗi con 3, mỗi mặt 1"},
      {20, "Xúc xắc đều: mỗi con 10, mỗi mặt 3,3"},
      {1000, "Xúc xắc đều: mỗi con 500, mỗi mặt 166,7"},
      {12000, "Xúc xắc đều: mỗi con 6.000, mỗi mặt 2.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::statsLines({}, {}, c.rounds).expected, c.expected) << c.rounds;

  const std::array<std::array<int, 6>, 3> dice{{{5, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 12}}};
  const app::StatsLines l = app::statsLines({5, 1, 1, 1, 1, 13}, dice, 5);
  EXPECT_EQ(l.dice[0], "Xúc xắc 1: 5 0 0 0 0 0");
  EXPECT_EQ(l.dice[1], "Xúc xắc 2: 0 1 1 1 1 1");
  EXPECT_EQ(l.dice[2], "Xúc xắc 3: 0 0 0 0 0 12");
  EXPECT_EQ(l.spread, "Mới 5 ván: cần 30 ván mới so được");
  EXPECT_EQ(app::statsLines({50, 50, 50, 50, 50, 50}, {}, 100).spread, "Không có gì bất thường sau 100 ván");
  EXPECT_EQ(app::groupedNumber(1234567), "1.234.567");
  EXPECT_EQ(app::groupedNumber(999), "999");
}

}  // namespace
}  // namespace baucua::test
