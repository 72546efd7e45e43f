// Bau Cua synth: resonators, the vibration modes of struck bodies.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace baucua::sound {

// One vibration mode: a two-pole resonator. An input impulse of 1 rings as a
// sine of amplitude 1 that decays with time constant tau seconds.
class Mode {
 public:
  Mode(double freq, double tau);  // Hz, seconds
  double tick(double x) {
    const double y = gain_ * x + b1_ * y1_ + b2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b1_, b2_, gain_;
  double y1_ = 0, y2_ = 0;
};

// One mode of a body: the definition a ModalBody is made from.
struct ModeDef {
  double freq, tau, amp;  // Hz, seconds, gain of the mode in the body's sum
};

// The modes of one body, struck together.
class ModalBody {
 public:
  ModalBody(std::initializer_list<ModeDef> defs);
  double tick(double x) {
    double y = 0;
    for (size_t i = 0; i < modes_.size(); ++i) y += amps_[i] * modes_[i].tick(x);
    return y;
  }

 private:
  std::vector<Mode> modes_;
  std::vector<double> amps_;
};

}  // namespace baucua::sound
