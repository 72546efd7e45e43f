// Bau Cua fair rounds: how one round's three faces follow from its seed,
// the player seed and the round number, and the texts that let anyone check.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "fair/digest.h"

namespace baucua::fair {

// Face index of dice 0, 1, 2; each 0..5.
using Faces = std::array<int, 3>;

// Face f shows animal kAnimals[f].
inline constexpr std::array<const char*, 6> kAnimals{"Bau", "Cua", "Tom", "Ca", "Ga", "Nai"};

// The longest player seed, in bytes of UTF-8.
inline constexpr size_t kMaxPlayerSeedBytes = 64;

// Why text cannot be a player seed ("" when it can): at most 64 bytes of
// well-formed UTF-8.
std::string playerSeedProblem(std::string_view text);

// Round `round` (1 and up): facesFromBlocks over roundBlocks(seed,
// playerSeed, round).
Faces deriveFaces(const Digest& seed, std::string_view playerSeed, int round);

// The message of block j of a round: m = playerSeed + ":" + round for
// j = 0, then m + ":" + j ("abc:7", "abc:7:1", "abc:7:2", ...).
std::string blockMessage(std::string_view playerSeed, int round, int j);

// The blocks a round's faces are read from: block j is
// HMAC-SHA256(key = seed, blockMessage(playerSeed, round, j)).
std::function<Digest(int)> roundBlocks(const Digest& seed, std::string_view playerSeed, int round);

// The byte-skip rule over a stream of blocks: block(0), block(1), ... are
// read in order until three bytes below 252 have been kept.
Faces facesFromBlocks(const std::function<Digest(int)>& block);

// "7F3A-91C2": the first 8 hex digits of a commitment, upper case, 4-4.
std::string tableCode(std::string_view commitmentHex);

// "BAUCUA1 C=<hex> K=<k> S=<hex> P=<base64url> F=<3 digits>".
std::string qrText(std::string_view commitmentHex, int round, const Digest& seed, std::string_view playerSeed,
                   const Faces& faces);

}  // namespace baucua::fair
