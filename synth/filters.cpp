// Bau Cua synth: the filters that shape noise and strings.
#include "synth/filters.h"

#include <cmath>

#include "synth/units.h"

namespace baucua::sound {

void Svf::set(double cutoff, double q) {
  g_ = std::tan(kPi * cutoff / kFs);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

OnePoleLowpass::OnePoleLowpass(double cutoff) : a_(1.0 - std::exp(-2 * kPi * cutoff / kFs)) {}

}  // namespace baucua::sound
