#include "fair/digest.h"

#include <sodium.h>

#include <stdexcept>

namespace baucua::fair {
namespace {

// libsodium must be initialised before its first use; sodium_init is safe to
// call from any thread and only the first call does any work.
void ensureSodium() {
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw std::runtime_error("libsodium failed to initialise; fair rounds cannot be computed");
}

}  // namespace

Digest sha256(std::span<const uint8_t> bytes) {
  ensureSodium();
  Digest d;
  crypto_hash_sha256(d.data(), bytes.data(), bytes.size());
  return d;
}

Digest hmacSha256(const Digest& key, std::string_view message) {
  static_assert(crypto_auth_hmacsha256_KEYBYTES == 32);
  ensureSodium();
  Digest d;
  crypto_auth_hmacsha256(d.data(), reinterpret_cast<const unsigned char*>(message.data()), message.size(), key.data());
  return d;
}

Digest hashTimes(const Digest& seed, int times) {
  Digest d = seed;
  for (int i = 0; i < times; ++i) d = sha256(d);
  return d;
}

}  // namespace baucua::fair
