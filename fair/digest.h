// Bau Cua fair rounds: the two hash functions of the protocol.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace baucua::fair {

// A SHA-256 or HMAC-SHA256 output; seeds of a chain are digests too.
using Digest = std::array<uint8_t, 32>;

// SHA-256 of bytes.
Digest sha256(std::span<const uint8_t> bytes);

// HMAC-SHA256 with a 32-byte key over the bytes of message.
Digest hmacSha256(const Digest& key, std::string_view message);

// sha256 applied `times` times (0 gives seed back). Round k's seed hashed
// k times gives the table's commitment.
Digest hashTimes(const Digest& seed, int times);

}  // namespace baucua::fair
