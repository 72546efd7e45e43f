// Bau Cua synth: the sine oscillator of the gliding low tones.
#pragma once

namespace baucua::sound {

// Sine oscillator by complex rotation: no trigonometry per sample, so a
// frequency change costs one cos/sin pair. Starts at phase 0.
class Phasor {
 public:
  void setFreq(double freq);  // Hz
  // The next sample, in [-1, 1] up to the drift renormalise() removes.
  double tick() {
    const double re = re_ * c_ - im_ * s_;
    im_ = re_ * s_ + im_ * c_;
    re_ = re;
    return im_;
  }
  // Removes the slow magnitude drift of repeated rotation.
  void renormalise();

 private:
  double c_ = 1, s_ = 0, re_ = 1, im_ = 0;
};

}  // namespace baucua::sound
