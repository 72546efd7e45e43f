// Bau Cua rooms: a guest phone's own chain, made exactly as a table's.
#pragma once

#include <optional>
#include <string>

#include "engine/random.h"
#include "fair/chain.h"

namespace baucua::room {

// g[1000] is a top seed from the random source, g[i-1] = SHA-256(g[i]); the
// commitment G = g[0] is sent at the join, and g[k] only after the lock of
// round k.
class GuestChain {
 public:
  // random gives the 32-byte top seed (the app's one source: the operating
  // system's); it is not kept.
  explicit GuestChain(engine::RandomSource& random);
  // For known-answer tests: the chain of a given top seed.
  explicit GuestChain(const fair::Digest& top) : chain_(top), commitment_(chain_.commitmentHex()) {}

  // G, 64 lowercase hex digits.
  const std::string& commitment() const { return commitment_; }
  // g[1000], the top seed: kept by the phone (and by it only) so that the
  // chain survives a reload.
  const fair::Digest& top() const { return chain_.seeds_.back(); }
  // g[k] for 1 <= k <= fair::Chain::kLength, nullopt otherwise.
  std::optional<fair::Digest> reveal(int round) const;

 private:
  static fair::Digest topFrom(engine::RandomSource& random);

  fair::Chain chain_;
  std::string commitment_;
};

}  // namespace baucua::room
