#include <sodium.h>

#include <stdexcept>

#include "engine/random.h"

namespace engine {
namespace {

class SodiumRandom final : public RandomSource {
 public:
  int range(int lo, int hi) override {
    if (lo >= hi) throw std::invalid_argument("random range needs lo < hi");
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(randombytes_uniform(span)));
  }

  float rangeReal(float lo, float hi) override {
    if (!(lo <= hi)) throw std::invalid_argument("random range needs lo <= hi");
    // 2^24 + 1 equally likely steps from 0 to 1 inclusive: every step is
    // exactly representable in a float, so both bounds can come out.
    constexpr uint32_t kSteps = (1u << 24) + 1;
    const float t = static_cast<float>(randombytes_uniform(kSteps)) / float(1u << 24);
    return lo + (hi - lo) * t;
  }

  void fill(std::span<uint8_t> out) override { randombytes_buf(out.data(), out.size()); }
};

}  // namespace

std::unique_ptr<RandomSource> makeSystemRandom() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise; the game cannot draw dice");
  return std::make_unique<SodiumRandom>();
}

}  // namespace engine
