// Bau Cua synth: the contacts that strike a body, as a force over time.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "synth/units.h"

namespace baucua::sound {

// A sparse force signal, read in sample order: the contacts that strike a
// body. Each is a half-sine pulse or a one-sample impulse. All contacts are
// added before the first read.
class ForceTrack {
 public:
  // A half-sine pulse of area amp from t seconds, `width` seconds long. A
  // wider pulse rounds off the highest modes: a softer, fuller hit.
  void pulse(double t, double width, double amp);
  // A one-sample impulse of height amp at t seconds.
  void impulse(double t, double amp);

  // The force at sample i; calls must come with i = 0, 1, 2, ...
  double next(int i) {
    while (first_ < events_.size() && events_[first_].start + events_[first_].len <= i) ++first_;
    double v = 0;
    for (size_t k = first_; k < events_.size() && events_[k].start <= i; ++k) {
      const Event& e = events_[k];
      if (i < e.start + e.len) v += e.scale * (e.len == 1 ? 1.0 : std::sin(kPi * (i - e.start + 0.5) / e.len));
    }
    return v;
  }

 private:
  struct Event {
    int start, len;  // samples
    double scale;
  };
  // Kept in order of start, so that reading only looks past the events at
  // the front that have ended.
  void add(const Event& e);
  std::vector<Event> events_;
  size_t first_ = 0;
};

}  // namespace baucua::sound
