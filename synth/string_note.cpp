// Bau Cua synth: one Karplus-Strong note, mixed into the music's loop.
#include "synth/string_note.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "synth/filters.h"

namespace baucua::sound {
namespace {

// Writes the pluck into y[0, length): low-passed noise, combed by the pick
// position (which notches the harmonics that have a node there).
void excite(double* y, int length, const StringVoice& v, NoiseLcg& noise) {
  const int comb = std::max(1, static_cast<int>(std::lround(v.pickPosition * length)));
  OnePoleLowpass exciteFilter1(v.exciteCutoff), exciteFilter2(v.exciteCutoff);
  for (int j = 0; j < length; ++j) y[j] = 1.4 * exciteFilter2.tick(exciteFilter1.tick(noise.bipolar()));
  for (int j = length - 1; j >= comb; --j) y[j] -= y[j - comb];
}

}  // namespace

StringNote::StringNote(const Pluck& p, const StringVoice& v, int length, double* y, const std::vector<double>& fade,
                       NoiseLcg& noise)
    : pitch_(p, v.loopTap),
      y_(y),
      fade_(fade.data()),
      len_(length),
      fadeStart_(std::max(0, length - static_cast<int>(fade.size()))),
      level_(p.level),
      g_(std::pow(10.0, -3.0 / (v.t60 * pitch_.fundamental()))),
      a_(v.loopTap),
      delay_(pitch_.delayAt(0)),
      taps_(delay_, g_, a_) {
  exLen_ = std::min(len_, static_cast<int>(delay_ + pitch_.filterDelay()));
  excite(y_, exLen_, v, noise);
}

void StringNote::mixInto(MusicBuffer& loop, int start) {
  const int loopLen = static_cast<int>(loop.size());
  int out = ((start % loopLen) + loopLen) % loopLen;
  for (int j = 0; j < len_;) {
    int end = std::min(len_, j + (loopLen - out));
    if (j < fadeStart_) end = std::min(end, fadeStart_);
    if (j < exLen_) end = std::min(end, exLen_);
    float* dst = loop.data() + out;
    if (pitch_.varies()) {
      glideRun(dst, j, end);
    } else if (j < exLen_) {
      exciteRun(dst, j, end);
    } else if (j < fadeStart_) {
      ringRun(dst, j, end);
    } else {
      fadeRun(dst, j, end);
    }
    out += end - j;
    if (out == loopLen) out = 0;
    j = end;
  }
}

// Pitch moving: the taps follow the delay, taken from the pitch curve every
// 16 samples and interpolated linearly between. Within the excitation y[j]
// is added to; past it y[j] is stale (finite, from an earlier note) and is
// overwritten.
void StringNote::glideRun(float* dst, int j, int end) {
  double* y = y_;
  const double input = j < exLen_ ? 1.0 : 0.0;
  double delay = delay_, delayStep = delayStep_;
  for (const int j0 = j; j < end; ++j) {
    if ((j & 15) == 0) {
      delay = pitch_.delayAt(j);
      delayStep = (pitch_.delayAt(j + 16) - delay) / 16.0;
    }
    const FeedbackTaps t(delay, g_, a_);
    delay += delayStep;
    y[j] = input * y[j] + t.c0 * y[j - t.back + 1] + t.c1 * y[j - t.back] + t.c2 * y[j - t.back - 1];
    dst[j - j0] += static_cast<float>(level_ * (j < fadeStart_ ? 1.0 : fade_[size_t(j - fadeStart_)]) * y[j]);
  }
  delay_ = delay, delayStep_ = delayStep;
}

// Fixed pitch, within the excitation.
void StringNote::exciteRun(float* dst, int j, int end) const {
  double* y = y_;
  const FeedbackTaps t = taps_;
  const double level = level_;
  const int fadeStart = fadeStart_;
  for (const int j0 = j; j < end; ++j) {
    y[j] += t.c0 * y[j - t.back + 1] + t.c1 * y[j - t.back] + t.c2 * y[j - t.back - 1];
    dst[j - j0] += static_cast<float>(level * (j < fadeStart ? 1.0 : fade_[size_t(j - fadeStart)]) * y[j]);
  }
}

// Fixed pitch, past the excitation, before the fade.
void StringNote::ringRun(float* dst, int j, int end) const {
  double* y = y_;
  const FeedbackTaps t = taps_;
  const double level = level_;
  for (const int j0 = j; j < end; ++j) {
    y[j] = t.c0 * y[j - t.back + 1] + t.c1 * y[j - t.back] + t.c2 * y[j - t.back - 1];
    dst[j - j0] += static_cast<float>(level * y[j]);
  }
}

// Fixed pitch, past the excitation, fading.
void StringNote::fadeRun(float* dst, int j, int end) const {
  double* y = y_;
  const FeedbackTaps t = taps_;
  const double level = level_;
  const double* fade = fade_ + (j - fadeStart_);
  for (const int j0 = j; j < end; ++j) {
    y[j] = t.c0 * y[j - t.back + 1] + t.c1 * y[j - t.back] + t.c2 * y[j - t.back - 1];
    dst[j - j0] += static_cast<float>(level * fade[j - j0] * y[j]);
  }
}

}  // namespace baucua::sound
