// Settlement at the open: a pure function of the stakes and the three faces.
// Amounts are whole chips (integers); nothing is rounded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bet_board/animals.h"

namespace baucua::bets {

using Chips = std::int64_t;

// The one limit for chips: no balance, stake, stake total or payout of a
// table goes past it. The board refuses a stake that could win a balance
// past it, the table loader refuses a table beyond it, and both journal
// checkers refuse a journal beyond it.
inline constexpr Chips kMaxChips = 1'000'000'000'000;

// a + b and a * b when the result lies within -kMaxChips..kMaxChips;
// nullopt otherwise (never an overflow, whatever the operands).
std::optional<Chips> addChips(Chips a, Chips b);
std::optional<Chips> mulChips(Chips a, Chips b);

// One stake on the table: amount chips (> 0) on an animal (0..5).
struct Stake {
  int animal = 0;
  Chips amount = 0;
  friend bool operator==(const Stake&, const Stake&) = default;
};

// What the open hands back for a stake of x (1..kMaxChips) on an animal
// showing on m dice: x + m*x when m >= 1, 0 when m == 0 (the stake is lost).
Chips payBack(const Stake& stake, const Faces& faces);

// A player's gain (> 0) or loss (< 0) over their stakes: the sum of
// payBack - amount. Throws std::invalid_argument when an amount is not
// 1..kMaxChips, the amounts add up to more than kMaxChips, or the gain
// passes kMaxChips.
Chips netGain(std::span<const Stake> stakes, const Faces& faces);

// One player's stakes at the open, in the order they were placed.
struct PlayerStakes {
  std::string name;
  std::vector<Stake> stakes;
  friend bool operator==(const PlayerStakes&, const PlayerStakes&) = default;
};

struct PlayerResult {
  std::string name;
  std::vector<Stake> stakes;
  Chips delta = 0;  // netGain of the stakes
  friend bool operator==(const PlayerResult&, const PlayerResult&) = default;
};

// The result of one open. dealerDelta is minus the sum of the players'
// deltas, so the two always add up to 0.
struct Settlement {
  Faces faces{};
  std::vector<PlayerResult> players;
  Chips dealerDelta = 0;
  friend bool operator==(const Settlement&, const Settlement&) = default;
};

// Settles every player's stakes against the faces, players in the given
// order. Throws std::invalid_argument when a face or an animal is outside
// 0..5, or when netGain refuses a player's stakes (the message names the
// player).
Settlement settle(std::span<const PlayerStakes> players, const Faces& faces);

}  // namespace baucua::bets
