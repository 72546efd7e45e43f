// Bau Cua synth: resonators, the vibration modes of struck bodies.
#include "synth/resonator.h"

#include <cmath>

#include "synth/units.h"

namespace baucua::sound {

Mode::Mode(double freq, double tau) {
  const double w = 2 * kPi * freq / kFs;
  const double r = std::exp(-1.0 / (tau * kFs));
  b1_ = 2 * r * std::cos(w);
  b2_ = -r * r;
  gain_ = std::sin(w);
}

ModalBody::ModalBody(std::initializer_list<ModeDef> defs) {
  for (const ModeDef& d : defs) {
    modes_.emplace_back(d.freq, d.tau);
    amps_.push_back(d.amp);
  }
}

}  // namespace baucua::sound
