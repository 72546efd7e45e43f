// Bau Cua engine: the source of every random draw.
#pragma once

#include <memory>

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
};

// libsodium's randombytes_uniform: unbiased, seeded by the operating system,
// and not seedable or replaceable from outside the process. Throws
// std::runtime_error if libsodium cannot initialise.
std::unique_ptr<RandomSource> makeSystemRandom();

}  // namespace engine
