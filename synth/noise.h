// Bau Cua synth: the texture noise of the sounds.
#pragma once

#include <cstdint>

namespace baucua::sound {

// Texture noise for the synthesis only: a 32-bit linear congruential
// generator with a fixed seed, so every run gives the same sounds. It has no
// connection with any game outcome.
class NoiseLcg {
 public:
  explicit NoiseLcg(uint32_t seed) : state_(seed) {}
  // Uniform in [-1, 1).
  double bipolar() { return static_cast<int32_t>(step()) * (1.0 / 2147483648.0); }
  // Uniform in [0, 1).
  double unit() { return (step() >> 8) * (1.0 / 16777216.0); }

 private:
  uint32_t step() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_;
  }
  uint32_t state_;
};

}  // namespace baucua::sound
