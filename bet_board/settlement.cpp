/*
 * Works out what stakes win or lose on three faces, keeping amounts within kMaxChips either way.
 * settle checks faces and animals, takes each player's delta from netGain and books the opposite
 * on the dealer. A broken limit is nullopt from addChips and mulChips, and std::invalid_argument
 * from netGain and settle.
 */
#include "bet_board/settlement.h"

#include <stdexcept>

namespace baucua::bets {
namespace {

std::optional<Chips> withinLimit(bool overflowed, Chips r) {
  if (overflowed || r > kMaxChips || r < -kMaxChips) return std::nullopt;
  return r;
}

std::string limitText() { return std::to_string(kMaxChips); }

}  // namespace

std::optional<Chips> addChips(Chips a, Chips b) {
  Chips r = 0;
  // On overflow r holds a wrapped value, so withinLimit looks at the flag first.
  const bool overflowed = __builtin_add_overflow(a, b, &r);
  return withinLimit(overflowed, r);
}

std::optional<Chips> mulChips(Chips a, Chips b) {
  Chips r = 0;
  const bool overflowed = __builtin_mul_overflow(a, b, &r);
  return withinLimit(overflowed, r);
}

// A stake is at most kMaxChips and m at most 3, so x + m*x cannot overflow.
Chips payBack(const Stake& stake, const Faces& faces) {
  const int m = matches(stake.animal, faces);
  // The stake comes back with its win: 10 chips with two matches return 30, with none 0.
  return m == 0 ? 0 : stake.amount * (1 + m);
}

Chips netGain(std::span<const Stake> stakes, const Faces& faces) {
  Chips staked = 0, gain = 0;
  for (const Stake& s : stakes) {
    if (s.amount <= 0 || s.amount > kMaxChips)
      throw std::invalid_argument("a stake of " + std::to_string(s.amount) + " chips, outside 1.." + limitText());
    const auto total = addChips(staked, s.amount);
    if (!total) throw std::invalid_argument("stakes of more than " + limitText() + " chips in all");
    staked = *total;
    gain += payBack(s, faces) - s.amount;  // |gain| <= 3 * staked <= 3 * kMaxChips
  }
  // Tested after the loop, since later losses may bring the gain back down. A loss needs no test:
  // it cannot exceed staked.
  if (gain > kMaxChips)
    throw std::invalid_argument("a gain of " + std::to_string(gain) + " chips, past the limit of " + limitText());
  return gain;
}

Settlement settle(std::span<const PlayerStakes> players, const Faces& faces) {
  if (!areFaces(faces)) throw std::invalid_argument("a face is outside 0..5");
  Settlement out;
  out.faces = faces;
  for (const PlayerStakes& p : players) {
    for (const Stake& s : p.stakes)
      if (!isAnimal(s.animal)) throw std::invalid_argument(p.name + " has a stake on animal " + std::to_string(s.animal));
    Chips delta = 0;
    try {
      delta = netGain(p.stakes, faces);
    } catch (const std::invalid_argument& e) {
      // netGain knows no names, so its message is completed here with the player's.
      throw std::invalid_argument(p.name + " has " + e.what());
    }
    out.players.push_back({p.name, p.stakes, delta});
    out.dealerDelta -= delta;
  }
  return out;
}

}  // namespace baucua::bets
