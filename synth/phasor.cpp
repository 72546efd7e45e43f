// Bau Cua synth: the sine oscillator of the gliding low tones.
#include "synth/phasor.h"

#include <cmath>

#include "synth/units.h"

namespace baucua::sound {

void Phasor::setFreq(double freq) {
  const double w = 2 * kPi * freq / kFs;
  c_ = std::cos(w);
  s_ = std::sin(w);
}

void Phasor::renormalise() {
  const double m = 1.0 / std::sqrt(re_ * re_ + im_ * im_);
  re_ *= m;
  im_ *= m;
}

}  // namespace baucua::sound
