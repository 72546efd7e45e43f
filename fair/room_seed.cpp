/*
 * Hashes one round's contributions into a text seed, sorted first so that, while the commitments
 * differ, the order in which the caller gives them does not change the result.
 */
#include "fair/room_seed.h"

#include <algorithm>
#include <vector>

#include "fair/encoding.h"

namespace baucua::fair {

std::string roomSeed(std::string_view commitmentHex, int round, std::span<const Contribution> contributions) {
  std::vector<const Contribution*> sorted;
  for (const Contribution& c : contributions) sorted.push_back(&c);
  // Digests compare byte by byte, which is the order of their lowercase hex.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Contribution* a, const Contribution* b) { return a->commitment < b->commitment; });
  // The closing space ends the round number, so a seed byte that happens to be a digit cannot
  // lengthen it.
  const std::string prefix = "BAUCUA1 ROOM C=" + std::string(commitmentHex) + " K=" + std::to_string(round) + " ";
  std::vector<uint8_t> message(prefix.begin(), prefix.end());
  for (const Contribution* c : sorted) message.insert(message.end(), c->seed.begin(), c->seed.end());
  return toHex(sha256(message));
}

}  // namespace baucua::fair
