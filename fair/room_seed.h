// Bau Cua fair rounds: the player seed of a round that guests' phones add
// randomness to.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "fair/digest.h"

namespace baucua::fair {

// One guest's part of a round: its chain's commitment G = g[0] and its
// reveal g[k] for round k (g[k] hashed k times gives G).
struct Contribution {
  Digest commitment;
  Digest seed;
};

// The room seed of round `round` of the table with commitment
// `commitmentHex` (64 lowercase hex digits): the lowercase hex of
// SHA-256("BAUCUA1 ROOM C=<commitmentHex> K=<round> " || x_1 || ... || x_n),
// the x_j being the 32 raw bytes of the contributions' seeds in ascending
// order of their commitments (the order given does not matter). 64 ASCII
// bytes, used as the round's player seed.
std::string roomSeed(std::string_view commitmentHex, int round, std::span<const Contribution> contributions);

}  // namespace baucua::fair
