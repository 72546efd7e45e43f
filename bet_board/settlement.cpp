#include "bet_board/settlement.h"

#include <stdexcept>

namespace baucua::bets {

Chips payBack(const Stake& stake, const Faces& faces) {
  const int m = matches(stake.animal, faces);
  return m == 0 ? 0 : stake.amount + m * stake.amount;
}

Chips netGain(std::span<const Stake> stakes, const Faces& faces) {
  Chips sum = 0;
  for (const Stake& s : stakes) sum += payBack(s, faces) - s.amount;
  return sum;
}

Settlement settle(std::span<const PlayerStakes> players, const Faces& faces) {
  if (!areFaces(faces)) throw std::invalid_argument("a face is outside 0..5");
  Settlement out;
  out.faces = faces;
  for (const PlayerStakes& p : players) {
    for (const Stake& s : p.stakes) {
      if (!isAnimal(s.animal)) throw std::invalid_argument(p.name + " has a stake on animal " + std::to_string(s.animal));
      if (s.amount <= 0) throw std::invalid_argument(p.name + " has a stake of " + std::to_string(s.amount) + " chips");
    }
    const Chips delta = netGain(p.stakes, faces);
    out.players.push_back({p.name, p.stakes, delta});
    out.dealerDelta -= delta;
  }
  return out;
}

}  // namespace baucua::bets
