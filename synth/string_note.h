// Bau Cua synth: one Karplus-Strong note, mixed into the music's loop.
#pragma once

#include <vector>

#include "synth/loop_buffer.h"
#include "synth/noise.h"
#include "synth/pluck.h"
#include "synth/string_pitch.h"

namespace baucua::sound {

// The string's feedback y[j] += g * ((1 - a) s[j] + a s[j - 1]), where s[j]
// is y read `delay` = back - frac samples back with linear interpolation and
// a is the loop filter's tap. Expanded, that is three taps on y: c0 at
// back - 1, c1 at back and c2 at back + 1 samples back. delay >= 2.
struct FeedbackTaps {
  FeedbackTaps(double delay, double g, double a) : back(static_cast<int>(delay) + 1) {
    const double frac = double(back) - delay;
    c0 = g * (1.0 - a) * frac;
    c1 = g * ((1.0 - a) * (1.0 - frac) + a * frac);
    c2 = g * a * (1.0 - frac);
  }
  int back;
  double c0 = 0, c1 = 0, c2 = 0;
};

// One Karplus-Strong note: the string's output y[j] for j in [0, length)
// and its mix into the loop. The delay is read with linear interpolation so
// the pitch can glide (the zither's pressed bend) and waver (its vibrato)
// without clicks. Borrows the line and the damping curve for its lifetime.
class StringNote {
 public:
  // y: room for `length` samples, after at least kMaxStringPeriod + 2 zero
  // samples of history. y[0, one period) first holds the excitation; over
  // its last fade.size() samples the note is damped by fade.
  StringNote(const Pluck& p, const StringVoice& v, int length, double* y, const std::vector<double>& fade,
             NoiseLcg& noise);

  // Adds the note into the circular loop from sample `start` on (wrapping),
  // in runs that cross none of: the end of the loop, the end of the
  // excitation, the start of the fade.
  void mixInto(MusicBuffer& loop, int start);

 private:
  // Each run computes y[j] for j in [j, end) and adds it into dst[j - first
  // j]. The hot loops work on local copies: stores into y could otherwise
  // alias the members and force them to be reloaded on every sample.
  void glideRun(float* dst, int j, int end);
  void exciteRun(float* dst, int j, int end) const;
  void ringRun(float* dst, int j, int end) const;
  void fadeRun(float* dst, int j, int end) const;

  const StringPitch pitch_;
  double* const y_;
  const double* const fade_;
  const int len_, fadeStart_;
  const double level_, g_, a_;
  double delay_, delayStep_ = 0;  // of a varying pitch, carried between runs
  const FeedbackTaps taps_;       // of a fixed pitch
  int exLen_ = 0;
};

}  // namespace baucua::sound
