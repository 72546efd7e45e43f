// Bau Cua synth: the pitch of a plucked note over time.
#include "synth/string_pitch.h"

#include <algorithm>
#include <cmath>

#include "synth/units.h"

namespace baucua::sound {

StringPitch::StringPitch(const Pluck& p, double loopTap)
    : f0_(midiHz(p.note)), bendFrom_(p.bendFrom), vibrato_(p.vibrato) {
  // Phase delay of the loop filter at the fundamental, taken off the line
  // length so the note is in tune.
  const double w0 = 2 * kPi * f0_ / kFs;
  const double a = loopTap;
  filterDelay_ = std::atan2(a * std::sin(w0), 1.0 - a + a * std::cos(w0)) / w0;
}

double StringPitch::delayAt(int i) const {
  const double t = i / kFs;
  double semis = 0;
  if (bendFrom_ > 0) {
    constexpr double kHold = 0.05, kGlide = 0.09;
    if (t < kHold) {
      semis = -bendFrom_;
    } else if (t < kHold + kGlide) {
      const double u = (t - kHold) / kGlide;
      semis = -bendFrom_ * (1.0 - u * u * (3.0 - 2.0 * u));
    }
  }
  if (vibrato_) {
    const double depth = 0.2 * std::clamp((t - 0.3) / 0.3, 0.0, 1.0);
    semis += depth * std::sin(2 * kPi * 5.2 * t);
  }
  return std::clamp(kFs / (f0_ * std::exp2(semis / 12.0)) - filterDelay_, 2.0, kMaxStringPeriod - 1.0);
}

}  // namespace baucua::sound
