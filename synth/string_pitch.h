// Bau Cua synth: the pitch of a plucked note over time.
#pragma once

#include "synth/pluck.h"

namespace baucua::sound {

// The pitch of one pluck over time, as the length of its string's delay
// loop. A pressed bend holds below the note, then glides up to it; the
// vibrato wavers round the note, deepening from 0.3 s.
class StringPitch {
 public:
  // loopTap: the tap a of the string's loop filter (1 - a) + a z^-1.
  StringPitch(const Pluck& p, double loopTap);
  double fundamental() const { return f0_; }           // Hz
  double filterDelay() const { return filterDelay_; }  // samples
  bool varies() const { return bendFrom_ > 0 || vibrato_; }

  // The line delay in samples at sample i of the note, in [2, kMaxStringPeriod - 1].
  double delayAt(int i) const;

 private:
  double f0_, bendFrom_;
  bool vibrato_;
  double filterDelay_ = 0;
};

}  // namespace baucua::sound
