// Bau Cua engine: the source of every random draw.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

// Every random draw of the game goes through one of these. The app owns the
// only shipped implementation (makeSystemRandom); tests pass their own.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer in [lo, hi). Requires lo < hi.
  virtual int range(int lo, int hi) = 0;
  // A uniform real in [lo, hi], both bounds included. Requires lo <= hi.
  virtual float rangeReal(float lo, float hi) = 0;
  // Fills every byte of out with a uniform value in 0..255. The default
  // draws each byte through range(0, 256); sources with a byte generator of
  // their own override it.
  virtual void fill(std::span<uint8_t> out) {
    for (uint8_t& b : out) b = static_cast<uint8_t>(range(0, 256));
  }
};

// libsodium's randombytes_uniform: unbiased, seeded by the operating system,
// and not seedable or replaceable from outside the process. Throws
// std::runtime_error if libsodium cannot initialise.
std::unique_ptr<RandomSource> makeSystemRandom();

}  // namespace engine
