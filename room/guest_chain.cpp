/*
 * Draws a chain's top seed and bounds which seeds may be revealed.
 */
#include "room/guest_chain.h"

namespace baucua::room {

fair::Digest GuestChain::topFrom(engine::RandomSource& random) {
  fair::Digest top{};
  random.fill(top);
  return top;
}

GuestChain::GuestChain(engine::RandomSource& random) : GuestChain(topFrom(random)) {}

std::optional<fair::Digest> GuestChain::reveal(int round) const {
  // Index 0 is the public commitment, not a round's seed.
  if (round < 1 || round > chain_.length()) return std::nullopt;
  return chain_.seed(round);
}

}  // namespace baucua::room
