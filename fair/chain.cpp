#include "fair/chain.h"

#include <sodium.h>

#include <stdexcept>

#include "fair/encoding.h"

namespace baucua::fair {

Chain::Chain(const Digest& top, int length) {
  if (length < 1) throw std::invalid_argument("a chain needs at least one seed");
  seeds_.resize(size_t(length) + 1);
  seeds_.back() = top;
  for (size_t i = seeds_.size() - 1; i > 0; --i) seeds_[i - 1] = sha256(seeds_[i]);
}

Chain::~Chain() {
  // Seeds left in freed memory could be read later; clear them.
  if (!seeds_.empty()) sodium_memzero(seeds_.data(), seeds_.size() * sizeof(Digest));
}

std::string Chain::commitmentHex() const { return toHex(commitment()); }

}  // namespace baucua::fair
