/*
 * Turns round counts into the lines of text a player reads, in the given language. statsLines
 * composes the expected counts, one line per die and the verdict of fair::spreadOf, which
 * spreadText puts into words. Numbers passed through groupedNumber get the language's separators.
 */
#include "app/scenes/stats_lines.h"

#include <cmath>
#include <cstdlib>

namespace baucua::app {
namespace {

using texts::Text;

// n / 6 with at most one decimal: "10", "3,3".
std::string sixth(int n, const texts::Language& l) {
  // Rounds to whole tenths before splitting: 20 gives 33 tenths, shown as 3 and 3, while 60 gives
  // 100 tenths and no decimal.
  const int tenths = int(std::lround(n * 10.0 / 6));
  std::string s = groupedNumber(tenths / 10, l);
  if (tenths % 10 != 0) s += std::string(texts::text(Text::DecimalSeparator, l)) + std::to_string(tenths % 10);
  return s;
}

}  // namespace

std::string groupedNumber(long long n, const texts::Language& language) {
  const std::string digits = std::to_string(std::llabs(n));
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever the digits left are a multiple of three: 1234567 breaks at i =
    // 1 and i = 4. The test on i keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += texts::text(Text::ThousandsSeparator, language);
    out += digits[i];
  }
  return out;
}

std::string spreadText(const fair::Spread& s, const texts::Language& l) {
  switch (s.kind) {
    case fair::Spread::Kind::tooFew:
      return texts::format(Text::SpreadTooFew, {std::to_string(s.rounds), std::to_string(fair::kMinSpreadRounds)}, l);
    case fair::Spread::Kind::nothingUnusual:
      return texts::format(Text::SpreadNothingUnusual, {groupedNumber(s.rounds, l)}, l);
    case fair::Spread::Kind::uneven:
      return texts::format(s.rarer ? Text::SpreadUnevenRarer : Text::SpreadUneven, {groupedNumber(s.oneIn, l)}, l);
  }
  return "";
}

StatsLines statsLines(const std::array<int, 6>& animalCounts, const std::array<std::array<int, 6>, 3>& dieCounts,
                      int rounds, const texts::Language& l) {
  StatsLines out;
  // Three dice a round give each animal 3 * rounds / 6 expected showings, and rounds / 6 on a
  // single die. With no rounds the line stays empty.
  if (rounds > 0) out.expected = texts::format(Text::CountsExpected, {sixth(3 * rounds, l), sixth(rounds, l)}, l);
  for (size_t d = 0; d < dieCounts.size(); ++d) {
    std::string counts;
    for (int c : dieCounts[d]) {
      if (!counts.empty()) counts += texts::text(Text::DieCountsBetween, l);
      counts += std::to_string(c);
    }
    out.dice[d] = texts::format(Text::DieCounts, {std::to_string(d + 1), counts}, l);
  }
  out.spread = spreadText(fair::spreadOf(animalCounts, rounds), l);
  return out;
}

}  // namespace baucua::app
