#include "room/room_seed.h"

#include <algorithm>

#include "fair/encoding.h"

namespace baucua::room {

std::vector<Contribution> inSeedOrder(std::vector<Contribution> contributions) {
  std::sort(contributions.begin(), contributions.end(),
            [](const Contribution& a, const Contribution& b) { return a.commitment < b.commitment; });
  return contributions;
}

bool isInSeedOrder(const std::vector<Contribution>& contributions) {
  for (size_t i = 1; i < contributions.size(); ++i)
    if (!(contributions[i - 1].commitment < contributions[i].commitment)) return false;
  return true;
}

std::string roomSeed(std::string_view tableCommitment, int round, const std::vector<Contribution>& contributions) {
  std::string bytes = "BAUCUA1 ROOM C=" + std::string(tableCommitment) + " K=" + std::to_string(round) + " ";
  for (const Contribution& c : contributions) bytes.append(c.seed.begin(), c.seed.end());
  return fair::toHex(fair::sha256({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
}

}  // namespace baucua::room
