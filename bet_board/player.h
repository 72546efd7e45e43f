// A player at the table and the rules for names, colours and chips.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bet_board/settlement.h"

namespace baucua::bets {

inline constexpr int kMaxPlayers = 6;
inline constexpr Chips kStartBalance = 1000;
// Balances above this are not a table this game could have produced.
inline constexpr Chips kMaxBalance = kMaxChips;
inline constexpr std::array<Chips, 4> kChips{10, 20, 50, 100};
inline constexpr int kMaxNameLength = 24;  // Unicode code points

// One colour per seat, 0xRRGGBB, distinct on the red felt of the board.
inline constexpr std::array<std::uint32_t, kMaxPlayers> kSeatColours{
    0xF1C40F, 0x3498DB, 0x2ECC71, 0xECF0F1, 0x9B59B6, 0xE67E22};

struct Player {
  std::string name;
  std::uint32_t colour = 0;  // 0xRRGGBB
  Chips balance = kStartBalance;
  int topUps = 0;                // times the balance was refilled from 0
  std::vector<Stake> stakes;     // on the table now, in the order placed
  std::vector<Stake> lastRound;  // settled at the latest open, for a rebet
  friend bool operator==(const Player&, const Player&) = default;
};

bool isChip(Chips amount);

// A name is 1..kMaxNameLength code points of valid UTF-8, not only spaces,
// without control characters.
bool isValidName(std::string_view name);

// The number of Unicode code points in UTF-8 text.
int codePointCount(std::string_view utf8);

// The name without the spaces at either end: the name a player keeps, and
// the one compared with the others'.
std::string_view trimmedName(std::string_view name);

// The default name of a player seated at number n (1-based), in the
// players' language; given by whoever makes the board.
using SeatName = std::function<std::string(int n)>;

Chips stakedTotal(const Player& p);

}  // namespace baucua::bets
