// Bau Cua fair rounds: one hash chain of seeds, fixed by its commitment.
#pragma once

#include <string>
#include <vector>

#include "fair/digest.h"

namespace baucua::room {
class GuestChain;
}

namespace baucua::fair {

class Table;

// s[length] = top, s[i-1] = SHA-256(s[i]); the commitment is s[0]. The seeds
// s[1..length] are reachable only by the Table or the room guest that
// reveals them in order.
class Chain {
 public:
  static constexpr int kLength = 1000;

  explicit Chain(const Digest& top, int length = kLength);
  ~Chain();
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  Chain(Chain&&) = default;
  Chain& operator=(Chain&&) = delete;

  int length() const { return int(seeds_.size()) - 1; }
  const Digest& commitment() const { return seeds_.front(); }
  std::string commitmentHex() const;

 private:
  friend class Table;
  friend class room::GuestChain;
  // s[k], 1 <= k <= length.
  const Digest& seed(int k) const { return seeds_.at(size_t(k)); }

  std::vector<Digest> seeds_;  // s[0..length]
};

}  // namespace baucua::fair
