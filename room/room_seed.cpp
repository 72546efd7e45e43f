/*
 * Sorts contributions by commitment, checks that order, and derives the room seed from them.
 * roomSeed passes them on in the order given, without calling the other two.
 */
#include "room/room_seed.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "fair/encoding.h"
#include "fair/room_seed.h"

namespace baucua::room {

std::vector<Contribution> inSeedOrder(std::vector<Contribution> contributions) {
  // Compares text, not bytes: an uppercase B sorts before a lowercase a, so the order relies on
  // lowercase hex.
  std::sort(contributions.begin(), contributions.end(),
            [](const Contribution& a, const Contribution& b) { return a.commitment < b.commitment; });
  return contributions;
}

bool isInSeedOrder(const std::vector<Contribution>& contributions) {
  // Empty and single lists pass. The strict comparison also fails equal neighbours, so a duplicate
  // commitment that inSeedOrder keeps is caught here.
  for (size_t i = 1; i < contributions.size(); ++i)
    if (!(contributions[i - 1].commitment < contributions[i].commitment)) return false;
  return true;
}

// The checkers' own room seed (fair/room_seed.h), so that a phone and
// `verify` can never compute two different ones.
std::string roomSeed(std::string_view tableCommitment, int round, const std::vector<Contribution>& contributions) {
  std::vector<fair::Contribution> parts;
  parts.reserve(contributions.size());
  for (const Contribution& c : contributions) {
    const std::optional<fair::Digest> g = fair::parseHex(c.commitment);
    if (!g) throw std::invalid_argument("a contribution's commitment is not 64 hex digits");
    parts.push_back({*g, c.seed});
  }
  return fair::roomSeed(tableCommitment, round, parts);
}

}  // namespace baucua::room
