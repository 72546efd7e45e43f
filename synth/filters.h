// Bau Cua synth: the filters that shape noise and strings.
#pragma once

namespace baucua::sound {

// Topology-preserving state-variable filter; stable while its cutoff moves.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  // cutoff in Hz, below half the sample rate; q > 0 (0.5 to 1 here).
  void set(double cutoff, double q);
  Out tick(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

 private:
  double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// One-pole low-pass, a gentle 6 dB per octave above cutoff (Hz).
class OnePoleLowpass {
 public:
  explicit OnePoleLowpass(double cutoff);
  double tick(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_;
  double y_ = 0;
};

}  // namespace baucua::sound
