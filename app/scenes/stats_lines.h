// Bau Cua app: the dice's statistics in words, as the check view and the
// watch view show them: the counts of each animal and of each die, what
// fair dice expect (a sixth), and the chi-square verdict of the spread.
#pragma once

#include <array>
#include <string>

#include "app/texts/texts.h"
#include "fair/stats.h"

namespace baucua::app {

struct StatsLines {
  std::string expected;           // "Xúc xắc đều: mỗi con 10, mỗi mặt 3,3"; "" before any round
  std::array<std::string, 3> dice;  // "Xúc xắc 1: 5 4 6 3 4 5", faces in animal order
  std::string spread;             // spreadText of the six animals' counts over the rounds
};

// The lines for `rounds` rounds whose animals came up animalCounts times
// (three dice together) and dieCounts[die][face] times.
StatsLines statsLines(const std::array<int, 6>& animalCounts, const std::array<std::array<int, 6>, 3>& dieCounts,
                      int rounds, const texts::Language& language = texts::kVietnamese);

// The verdict of a spread, one line: "Không có gì bất thường sau 214 ván",
// "Lệch thế này: tình cờ 1 lần trong 1.000 bàn".
std::string spreadText(const fair::Spread& s, const texts::Language& language = texts::kVietnamese);

// n with its thousands grouped: "1.000.000".
std::string groupedNumber(long long n, const texts::Language& language = texts::kVietnamese);

}  // namespace baucua::app
