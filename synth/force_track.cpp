// Bau Cua synth: the contacts that strike a body, as a force over time.
#include "synth/force_track.h"

#include <algorithm>

namespace baucua::sound {

void ForceTrack::pulse(double t, double width, double amp) {
  const int len = std::max(1, samplesFor(width));
  add({samplesFor(t), len, amp * kPi / (2.0 * len)});
}

void ForceTrack::impulse(double t, double amp) { add({samplesFor(t), 1, amp}); }

void ForceTrack::add(const Event& e) {
  events_.insert(std::upper_bound(events_.begin(), events_.end(), e,
                                  [](const Event& x, const Event& y) { return x.start < y.start; }),
                 e);
}

}  // namespace baucua::sound
