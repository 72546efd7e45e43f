// Bau Cua rooms: the player seed of a round that the guests' phones fed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fair/digest.h"

namespace baucua::room {

// One guest's part of a round: its chain's commitment (64 lowercase hex
// digits) and its reveal g[k].
struct Contribution {
  std::string commitment;
  fair::Digest seed{};
  friend bool operator==(const Contribution&, const Contribution&) = default;
};

// The contributions in the order the room seed reads them: ascending by
// the commitment's hex.
std::vector<Contribution> inSeedOrder(std::vector<Contribution> contributions);

// True when the contributions are in seed order with no commitment twice.
bool isInSeedOrder(const std::vector<Contribution>& contributions);

// P = lowercase hex of SHA-256("BAUCUA1 ROOM C=<table> K=<round> " || x_1 ||
// ... || x_n), the x_j the raw reveals in ascending order of their
// commitments (fair::roomSeed; 64 ASCII bytes). Throws
// std::invalid_argument for a commitment that is not 64 hex digits.
std::string roomSeed(std::string_view tableCommitment, int round, const std::vector<Contribution>& contributions);

}  // namespace baucua::room
