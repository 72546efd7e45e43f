// Bau Cua app: the game's sounds, synthesised at start-up.
//
// Effects are modal synthesis: two-pole resonators (one per vibration mode of
// the bowl, the plate or a die) struck by short impulses, plus filtered noise.
// The music is Karplus-Strong plucked strings with percussion, rendered into a
// circular buffer so that anything still ringing at the end of the loop
// continues from its start.
#include "synth/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace baucua::sound {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFs = kSampleRate;
constexpr double kEffectPeak = 23197;  // -3 dBFS
constexpr double kMusicPeak = 8000;    // about -12 dBFS

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kFs)); }

// Texture noise for the synthesis only: a 32-bit linear congruential
// generator with a fixed seed, so every run gives the same sounds. It has no
// connection with any game outcome.
class NoiseLcg {
 public:
  explicit NoiseLcg(uint32_t seed) : state_(seed) {}
  // Uniform in [-1, 1).
  double bipolar() { return static_cast<int32_t>(step()) * (1.0 / 2147483648.0); }
  // Uniform in [0, 1).
  double unit() { return (step() >> 8) * (1.0 / 16777216.0); }

 private:
  uint32_t step() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_;
  }
  uint32_t state_;
};

// One vibration mode: a two-pole resonator. An input impulse of 1 rings as a
// sine of amplitude 1 that decays with time constant tau seconds.
class Mode {
 public:
  Mode(double freq, double tau) {
    const double w = 2 * kPi * freq / kFs;
    const double r = std::exp(-1.0 / (tau * kFs));
    b1_ = 2 * r * std::cos(w);
    b2_ = -r * r;
    gain_ = std::sin(w);
  }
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

struct ModeSpec {
  double freq, tau, amp;
};

// The modes of one body, struck together.
class ModalBody {
 public:
  ModalBody(std::initializer_list<ModeSpec> specs) {
    for (const ModeSpec& s : specs) {
      modes_.emplace_back(s.freq, s.tau);
      amps_.push_back(s.amp);
    }
  }
  double tick(double x) {
    double y = 0;
    for (size_t i = 0; i < modes_.size(); ++i) y += amps_[i] * modes_[i].tick(x);
    return y;
  }

 private:
  std::vector<Mode> modes_;
  std::vector<double> amps_;
};

// Topology-preserving state-variable filter; stable while its cutoff moves.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  void set(double cutoff, double q) {
    g_ = std::tan(kPi * cutoff / kFs);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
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

class OnePoleLowpass {
 public:
  explicit OnePoleLowpass(double cutoff) : a_(1.0 - std::exp(-2 * kPi * cutoff / kFs)) {}
  double tick(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_;
  double y_ = 0;
};

// Sine oscillator by complex rotation: no trigonometry per sample, so a
// frequency change costs one cos/sin pair.
class Phasor {
 public:
  void setFreq(double freq) {
    const double w = 2 * kPi * freq / kFs;
    c_ = std::cos(w);
    s_ = std::sin(w);
  }
  double tick() {
    const double re = re_ * c_ - im_ * s_;
    im_ = re_ * s_ + im_ * c_;
    re_ = re;
    return im_;
  }
  // Removes the slow magnitude drift of repeated rotation.
  void renormalise() {
    const double m = 1.0 / std::sqrt(re_ * re_ + im_ * im_);
    re_ *= m;
    im_ *= m;
  }

 private:
  double c_ = 1, s_ = 0, re_ = 1, im_ = 0;
};

// A sparse force signal, read in sample order: the contacts that strike a
// body. Each is a half-sine pulse or a one-sample impulse.
class ForceTrack {
 public:
  // A half-sine pulse of area amp. A wider pulse rounds off the highest
  // modes: a softer, fuller hit.
  void pulse(double t, double width, double amp) {
    const int len = std::max(1, samplesFor(width));
    add({samplesFor(t), len, amp * kPi / (2.0 * len)});
  }
  // A one-sample impulse of height amp.
  void impulse(double t, double amp) { add({samplesFor(t), 1, amp}); }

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
    int start, len;
    double scale;
  };
  // Kept in order of start, so that reading only looks past the events at
  // the front that have ended.
  void add(const Event& e) {
    events_.insert(std::upper_bound(events_.begin(), events_.end(), e,
                                    [](const Event& x, const Event& y) { return x.start < y.start; }),
                   e);
  }
  std::vector<Event> events_;
  size_t first_ = 0;
};

// Raised-cosine fade over the last `seconds`, ending at exactly zero.
void fadeTail(std::vector<double>& x, double seconds) {
  const int n = static_cast<int>(x.size());
  const int len = std::min(n, samplesFor(seconds));
  for (int i = 0; i < len; ++i) {
    const double u = double(i + 1) / len;  // reaches 1 on the last sample
    x[size_t(n - len + i)] *= 0.5 * (1.0 + std::cos(kPi * u));
  }
}

// Scales x (less a constant offset) to the given peak and rounds to 16 bits.
template <class Sample>
std::vector<int16_t> toPcm(const std::vector<Sample>& x, double peakTarget, double offset = 0) {
  // Four running extremes so the scan is not one long dependency chain.
  double hi0 = 0, hi1 = 0, hi2 = 0, hi3 = 0, lo0 = 0, lo1 = 0, lo2 = 0, lo3 = 0;
  const size_t whole = x.size() - x.size() % 4;
  for (size_t i = 0; i < whole; i += 4) {
    hi0 = std::max(hi0, double(x[i])), lo0 = std::min(lo0, double(x[i]));
    hi1 = std::max(hi1, double(x[i + 1])), lo1 = std::min(lo1, double(x[i + 1]));
    hi2 = std::max(hi2, double(x[i + 2])), lo2 = std::min(lo2, double(x[i + 2]));
    hi3 = std::max(hi3, double(x[i + 3])), lo3 = std::min(lo3, double(x[i + 3]));
  }
  for (size_t i = whole; i < x.size(); ++i) hi0 = std::max(hi0, double(x[i])), lo0 = std::min(lo0, double(x[i]));
  const double hi = std::max(std::max(hi0, hi1), std::max(hi2, hi3)) - offset;
  const double lo = std::min(std::min(lo0, lo1), std::min(lo2, lo3)) - offset;
  const double peak = std::max(std::fabs(hi), std::fabs(lo));
  const double scale = peak > 0 ? peakTarget / peak : 0;
  // Offset to positive so that truncation rounds to nearest, with no branch.
  const double bias = 32768.5 - offset * scale;
  std::vector<int16_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double v = std::min(std::max(double(x[i]) * scale + bias, 1.0), 65535.0);
    out[i] = static_cast<int16_t>(static_cast<int>(v) - 32768);
  }
  return out;
}

// ---------------------------------------------------------------------------
// The bowl set down on the plate.

// The landing's contacts {seconds, strength}: the main one, a rebound and a
// last settle.
constexpr std::array<std::array<double, 2>, 3> kLandingHits{{{0.003, 1.0}, {0.021, 0.30}, {0.033, 0.10}}};

// The low body of the landing felt through the table: a sine falling from
// 160 Hz towards 100 Hz, struck at sample `start`, decaying.
class LandingThump {
 public:
  explicit LandingThump(int start) : start_(start), glideEnd_(start + samplesFor(0.2)) {}
  // Sample i; calls must come with i = 0, 1, 2, ...
  double tick(int i) {
    if (i == start_) amp_ = 0.45;
    if ((i & 15) == 0 && i < glideEnd_) {
      osc_.setFreq(100.0 + 60.0 * std::exp(-std::max(0, i - start_) / kFs / 0.02));
      osc_.renormalise();
    }
    const double low = amp_ * osc_.tick();
    amp_ *= decay_;
    return low;
  }

 private:
  int start_, glideEnd_;
  Phasor osc_;
  const double decay_ = std::exp(-1.0 / (0.035 * kFs));
  double amp_ = 0;
};

// The whole bowl sounds as it lands: lower, fuller modes than the lifted rim,
// damped quickly because it now rests on the plate, which answers with its
// own modes. Also the hiss of the contact and the thump through the table.
class BowlLanding {
 public:
  BowlLanding() {
    // Wide pulses keep the top modes down for a rounder clonk.
    for (const auto& h : kLandingHits) {
      force_.pulse(h[0], 0.00025, h[1]);
      contact_.impulse(h[0], h[1]);
    }
  }
  // A further impulse of height amp on the bowl at t seconds; all come
  // before the first tick.
  void knock(double t, double amp) { force_.impulse(t, amp); }
  // Sample i; calls must come with i = 0, 1, 2, ...
  double tick(int i, NoiseLcg& noise) {
    const double low = thump_.tick(i);
    contactEnv_ = contactEnv_ * contactDecay_ + contact_.next(i);
    const double contactHiss = 0.25 * contactEnv_ * contactSoft_.tick(noise.bipolar());
    const double f = force_.next(i);
    return bowl_.tick(f) + plate_.tick(f) + low + contactHiss;
  }

 private:
  ModalBody bowl_{{905, 0.20, 1.00}, {911, 0.19, 0.60}, {1610, 0.15, 0.80}, {1621, 0.14, 0.45},
                  {2700, 0.10, 0.55}, {4090, 0.06, 0.30}, {5630, 0.035, 0.15}};
  ModalBody plate_{{620, 0.13, 0.55}, {1340, 0.09, 0.35}, {2310, 0.06, 0.20}};
  ForceTrack force_, contact_;
  LandingThump thump_{samplesFor(kLandingHits[0][0])};
  OnePoleLowpass contactSoft_{2500};
  const double contactDecay_ = std::exp(-1.0 / (0.004 * kFs));
  double contactEnv_ = 0;
};

// The three dice knocked about inside the bowl from 0.5 s: quick clicks of
// their own tiny high modes and a noise burst, muffled by the bowl over them.
class DiceRattle {
 public:
  // Draws the clicks from noise; each also makes the bowl ring faintly.
  DiceRattle(NoiseLcg& noise, BowlLanding& bowl) {
    int die = 0;
    double t = 0.50;
    for (int k = 0; k < 9 && t < 0.74; ++k) {
      const double amp = (1.0 - 0.075 * k) * (0.65 + 0.35 * noise.unit());
      die = (die + 1 + (noise.unit() < 0.4 ? 1 : 0)) % 3;
      knock_[size_t(die)].impulse(t, amp);
      bowl.knock(t, 0.04 * amp);
      click_.impulse(t, amp);
      t += 0.011 + 0.024 * noise.unit();
    }
  }
  // Sample i; calls must come with i = 0, 1, 2, ...
  double tick(int i, NoiseLcg& noise) {
    clickEnv_ = clickEnv_ * clickDecay_ + click_.next(i);
    double rattle = 0.15 * clickEnv_ * noise.bipolar();
    for (size_t d = 0; d < dice_.size(); ++d) rattle += dice_[d].tick(knock_[d].next(i));
    return clickSoft_.tick(rattle);
  }

 private:
  std::array<ModalBody, 3> dice_{ModalBody{{3150, 0.006, 1.0}, {4870, 0.004, 0.6}},
                                 ModalBody{{3560, 0.005, 1.0}, {5420, 0.0035, 0.6}},
                                 ModalBody{{2830, 0.007, 1.0}, {6130, 0.003, 0.5}}};
  std::array<ForceTrack, 3> knock_;
  ForceTrack click_;
  OnePoleLowpass clickSoft_{7000};
  const double clickDecay_ = std::exp(-1.0 / (0.0008 * kFs));
  double clickEnv_ = 0;
};

// The music is mixed in single precision: that halves the memory of the long
// loop, and filling fresh memory is a large part of the start-up time.
using MusicBuffer = std::vector<float>;

double midiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// ---------------------------------------------------------------------------
// Music: plucked strings.

struct StringVoice {
  double loopTap;       // two-tap low-pass in the feedback loop, 0..0.5: higher is duller
  double t60;           // seconds for the fundamental to fall by 60 dB
  double pickPosition;  // fraction of the string from the bridge where it is plucked
  double exciteCutoff;  // Hz, of a two-pole low-pass: brightness of the pluck
};

struct Pluck {
  double note;      // MIDI number
  double start;     // seconds into the loop (wraps)
  double ring;      // seconds before the string is damped
  double level;
  double bendFrom;  // semitones below the note the string starts at; 0 for none
  bool vibrato;
};

constexpr int kMaxStringPeriod = 2048;  // samples; above any period used, bends included

// The pitch of one pluck over time, as the length of its string's delay
// loop. A pressed bend holds below the note, then glides up to it; the
// vibrato wavers round the note, deepening from 0.3 s.
class StringPitch {
 public:
  // loopTap: the tap a of the string's loop filter (1 - a) + a z^-1.
  StringPitch(const Pluck& p, double loopTap) : f0_(midiHz(p.note)), bendFrom_(p.bendFrom), vibrato_(p.vibrato) {
    // Phase delay of the loop filter at the fundamental, taken off the line
    // length so the note is in tune.
    const double w0 = 2 * kPi * f0_ / kFs;
    const double a = loopTap;
    filterDelay_ = std::atan2(a * std::sin(w0), 1.0 - a + a * std::cos(w0)) / w0;
  }
  double fundamental() const { return f0_; }  // Hz
  double filterDelay() const { return filterDelay_; }  // samples
  bool varies() const { return bendFrom_ > 0 || vibrato_; }

  // The line delay in samples at sample i of the note, in [2, kMaxStringPeriod - 1].
  double delayAt(int i) const {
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

 private:
  double f0_, bendFrom_;
  bool vibrato_;
  double filterDelay_ = 0;
};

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

// Writes the pluck into y[0, length): low-passed noise, combed by the pick
// position (which notches the harmonics that have a node there).
void excite(double* y, int length, const StringVoice& v, NoiseLcg& noise) {
  const int comb = std::max(1, static_cast<int>(std::lround(v.pickPosition * length)));
  OnePoleLowpass exciteFilter1(v.exciteCutoff), exciteFilter2(v.exciteCutoff);
  for (int j = 0; j < length; ++j) y[j] = 1.4 * exciteFilter2.tick(exciteFilter1.tick(noise.bipolar()));
  for (int j = length - 1; j >= comb; --j) y[j] -= y[j - comb];
}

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

  // Adds the note into the circular loop from sample `start` on (wrapping),
  // in runs that cross none of: the end of the loop, the end of the
  // excitation, the start of the fade.
  void mixInto(MusicBuffer& loop, int start) {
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

 private:
  // Each run computes y[j] for j in [j, end) and adds it into dst[j - first
  // j]. The hot loops work on local copies: stores into y could otherwise
  // alias the members and force them to be reloaded on every sample.

  // Pitch moving: the taps follow the delay, taken from the pitch curve every
  // 16 samples and interpolated linearly between. Within the excitation y[j]
  // is added to; past it y[j] is stale (finite, from an earlier note) and is
  // overwritten.
  void glideRun(float* dst, int j, int end) {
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
  void exciteRun(float* dst, int j, int end) const {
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
  void ringRun(float* dst, int j, int end) const {
    double* y = y_;
    const FeedbackTaps t = taps_;
    const double level = level_;
    for (const int j0 = j; j < end; ++j) {
      y[j] = t.c0 * y[j - t.back + 1] + t.c1 * y[j - t.back] + t.c2 * y[j - t.back - 1];
      dst[j - j0] += static_cast<float>(level * y[j]);
    }
  }
  // Fixed pitch, past the excitation, fading.
  void fadeRun(float* dst, int j, int end) const {
    double* y = y_;
    const FeedbackTaps t = taps_;
    const double level = level_;
    const double* fade = fade_ + (j - fadeStart_);
    for (const int j0 = j; j < end; ++j) {
      y[j] = t.c0 * y[j - t.back + 1] + t.c1 * y[j - t.back] + t.c2 * y[j - t.back - 1];
      dst[j - j0] += static_cast<float>(level * fade[j - j0] * y[j]);
    }
  }

  const StringPitch pitch_;
  double* const y_;
  const double* const fade_;
  const int len_, fadeStart_;
  const double level_, g_, a_;
  double delay_, delayStep_ = 0;  // of a varying pitch, carried between runs
  const FeedbackTaps taps_;       // of a fixed pitch
  int exLen_ = 0;
};

// Renders Karplus-Strong strings into the circular loop buffer; owns the
// working memory that the notes share.
class StringRenderer {
 public:
  static constexpr double kMaxRing = 2.0;  // seconds

  void render(MusicBuffer& loop, const Pluck& p, const StringVoice& v, NoiseLcg& noise) {
    std::fill(line_.begin(), line_.begin() + kHistory, 0.0);
    const int len = std::min(samplesFor(p.ring), samplesFor(kMaxRing));
    StringNote note(p, v, len, line_.data() + kHistory, fade_, noise);
    note.mixInto(loop, samplesFor(p.start));
  }

 private:
  static constexpr int kHistory = kMaxStringPeriod + 2;
  // Damping of a string at the end of its ring: a raised-cosine fade.
  static std::vector<double> makeFade() {
    std::vector<double> f(size_t(samplesFor(0.04)));
    for (size_t k = 0; k < f.size(); ++k) f[k] = 0.5 * (1.0 + std::cos(kPi * double(k + 1) / double(f.size())));
    return f;
  }
  const std::vector<double> fade_ = makeFade();
  // On the heap: start-up may run on a thread with a small stack.
  std::vector<double> line_ = std::vector<double>(size_t(kHistory + samplesFor(kMaxRing)));
};

// ---------------------------------------------------------------------------
// Music: percussion, each hit added into the circular loop buffer.

// Sequential writer into the circular loop, from any start sample.
class LoopCursor {
 public:
  LoopCursor(MusicBuffer& loop, int start)
      : loop_(loop), n_(static_cast<int>(loop.size())), k_(((start % n_) + n_) % n_) {}
  void add(double v) {
    loop_[size_t(k_)] += static_cast<float>(v);
    if (++k_ == n_) k_ = 0;
  }

 private:
  MusicBuffer& loop_;
  int n_, k_;
};

// Small barrel drum. Its membrane tone, falling from about 170 Hz to 95 Hz,
// is the same for every hit, so it is computed once.
std::vector<double> makeDrumTone() {
  std::vector<double> tone(size_t(samplesFor(0.32)));
  Phasor osc;
  const double decay = std::exp(-1.0 / (0.10 * kFs));
  double amp = 1;
  const int fadeLen = 400;
  const int len = static_cast<int>(tone.size());
  for (int i = 0; i < len; ++i) {
    if ((i & 15) == 0) {
      osc.setFreq(95.0 + 75.0 * std::exp(-(i / kFs) / 0.025));
      osc.renormalise();
    }
    const double fadeOut = i > len - fadeLen ? double(len - i) / fadeLen : 1.0;
    tone[size_t(i)] = amp * osc.tick() * fadeOut;
    amp *= decay;
  }
  return tone;
}

// One drum hit: the tone and a short muffled skin noise.
void addDrum(MusicBuffer& loop, const std::vector<double>& tone, double t, double level, NoiseLcg& noise) {
  LoopCursor out(loop, samplesFor(t));
  OnePoleLowpass skin(900);
  const double noiseDecay = std::exp(-1.0 / (0.006 * kFs));
  const size_t noiseLen = size_t(samplesFor(0.04));
  double noiseAmp = 0.5;
  for (size_t i = 0; i < tone.size(); ++i) {
    double v = tone[i];
    if (i < noiseLen) {
      v += noiseAmp * skin.tick(noise.bipolar());
      noiseAmp *= noiseDecay;
    }
    out.add(level * v);
  }
}

// Woodblock: two short wooden modes.
void addWoodblock(MusicBuffer& loop, double t, double freq, double level) {
  LoopCursor out(loop, samplesFor(t));
  const int len = samplesFor(0.12);
  Mode m1(freq, 0.022), m2(freq * 2.31, 0.009);
  for (int i = 0; i < len; ++i) {
    const double x = i == 0 ? 1.0 : 0.0;
    out.add(level * (m1.tick(x) + 0.35 * m2.tick(x)));
  }
}

// Small cymbal: bright inharmonic modes and a hiss.
void addCymbal(MusicBuffer& loop, double t, double level, NoiseLcg& noise) {
  LoopCursor out(loop, samplesFor(t));
  const int len = samplesFor(0.6);
  ModalBody plate{{3310, 0.22, 0.25}, {4580, 0.18, 0.22}, {6120, 0.15, 0.18}, {7930, 0.12, 0.12}};
  Svf hiss;
  hiss.set(6500, 0.8);
  const double decay = std::exp(-1.0 / (0.09 * kFs));
  double amp = 1;
  for (int i = 0; i < len; ++i) {
    const double fadeOut = i > len - 800 ? double(len - i) / 800.0 : 1.0;
    const double v = plate.tick(i == 0 ? 1.0 : 0.0) + 0.7 * amp * hiss.tick(noise.bipolar()).high;
    out.add(level * v * fadeOut);
    amp *= decay;
  }
}

// Adds two sines that each make a whole number of cycles over the loop, so
// they meet themselves at the seam, under an envelope given every
// `envelopeStep` samples. Each sine is four interleaved recursive oscillators
// (one per fourth sample), which keeps the dependency chains short.
void addLoopSinePair(MusicBuffer& loop, long cyclesA, double ampA, long cyclesB, double ampB,
                     const std::vector<double>& envelope, int envelopeStep) {
  const int n = static_cast<int>(loop.size());
  const double wa = 2 * kPi * double(cyclesA) / n, wb = 2 * kPi * double(cyclesB) / n;
  const double ka = 2 * std::cos(4 * wa), kb = 2 * std::cos(4 * wb);
  std::array<double, 4> a1{}, a2{}, b1{}, b2{};  // each lane's last two outputs
  for (size_t lane = 0; lane < 4; ++lane) {
    a1[lane] = ampA * std::sin(wa * (double(lane) - 4)), a2[lane] = ampA * std::sin(wa * (double(lane) - 8));
    b1[lane] = ampB * std::sin(wb * (double(lane) - 4)), b2[lane] = ampB * std::sin(wb * (double(lane) - 8));
  }
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const double e = envelope[size_t(i / envelopeStep)];
    for (size_t lane = 0; lane < 4; ++lane) {
      const double ya = ka * a1[lane] - a2[lane];
      const double yb = kb * b1[lane] - b2[lane];
      a2[lane] = a1[lane], a1[lane] = ya;
      b2[lane] = b1[lane], b1[lane] = yb;
      loop[size_t(i) + lane] += static_cast<float>(e * (ya + yb));
    }
  }
  for (; i < n; ++i)
    loop[size_t(i)] += static_cast<float>(envelope[size_t(i / envelopeStep)] * (ampA * std::sin(wa * i) + ampB * std::sin(wb * i)));
}

// Feedback-comb + all-pass room, applied to a periodic signal: it first runs
// over the loop's last seconds so that the tail of the end is already in the
// room when the start is processed; the result is periodic again. It runs at
// half the sample rate (the room is dark anyway), in blocks shorter than
// every delay with each stage over a whole block in turn, so that no sample
// waits on the one before it.
class Room {
 public:
  // Sends send * x through the room and adds wet times its answer to x;
  // with wet 0 it only fills the room. count must be even.
  void process(float* x, int count, double send, double wet) {
    std::array<double, kBlock> in{}, acc{};
    const int half = count / 2;
    for (int start = 0; start < half; start += kBlock) {
      const int m = std::min(kBlock, half - start);
      for (int k = 0; k < m; ++k) {
        const int i = 2 * (start + k);
        in[size_t(k)] = 0.5 * send * (double(x[i]) + double(x[i + 1]));
        acc[size_t(k)] = 0;
      }
      for (size_t c = 0; c < kCombLen.size(); ++c) {
        double* line = mem_.data() + c * kSize;
        const unsigned len = kCombLen[c];
        for (int k = 0; k < m; ++k) {
          const unsigned w = (w_ + unsigned(k)) & kMask;
          const double y = line[(w - len) & kMask];
          // Damping by a two-tap average.
          const double damped = y * (1.0 - kDamp) + line[(w - len - 1) & kMask] * kDamp;
          line[w] = in[size_t(k)] + damped * kFeedback;
          acc[size_t(k)] += y;
        }
      }
      for (size_t a = 0; a < kAllpassLen.size(); ++a) {
        double* line = mem_.data() + (kCombLen.size() + a) * kSize;
        const unsigned len = kAllpassLen[a];
        for (int k = 0; k < m; ++k) {
          const unsigned w = (w_ + unsigned(k)) & kMask;
          const double b = line[(w - len) & kMask];
          line[w] = acc[size_t(k)] + b * 0.5;
          acc[size_t(k)] = b - acc[size_t(k)];
        }
      }
      // Back to the full rate by linear interpolation.
      for (int k = 0; k < m; ++k) {
        const int i = 2 * (start + k);
        const double r = acc[size_t(k)];
        x[i] += static_cast<float>(wet * 0.5 * (last_ + r));
        x[i + 1] += static_cast<float>(wet * r);
        last_ = r;
      }
      w_ += unsigned(m);
    }
  }

 private:
  static constexpr int kBlock = 128;       // below every delay
  static constexpr unsigned kSize = 1024;  // power of two above every delay
  static constexpr unsigned kMask = kSize - 1;
  // In half-rate samples: 25 to 31 ms for the combs, 10 and 12.6 ms.
  static constexpr std::array<unsigned, 4> kCombLen{558, 594, 638, 678};
  static constexpr std::array<unsigned, 2> kAllpassLen{278, 221};
  static constexpr double kFeedback = 0.8;
  static constexpr double kDamp = 0.3;
  // All delay lines, kSize each; on the heap, as start-up may run on a
  // thread with a small stack.
  std::vector<double> mem_ = std::vector<double>((kCombLen.size() + kAllpassLen.size()) * kSize);
  unsigned w_ = 0;
  double last_ = 0;  // previous half-rate output, for the interpolation
};

// ---------------------------------------------------------------------------
// Music: the tune.

// 120 beats per minute, 12 bars of 4/4 on an eighth-note grid; 24 s.
constexpr double kEighth = 0.25;  // seconds
constexpr int kBars = 12;
constexpr double kLoopSeconds = kBars * 8 * kEighth;
static_assert(kLoopSeconds <= kMusicSeconds + 1e-9 && kLoopSeconds >= kMusicSeconds - 1e-9);
static_assert(static_cast<long>(kLoopSeconds * kSampleRate + 0.5) % 2 == 0, "the room runs on sample pairs");
// The buffer starts a sixteenth before the first downbeat, so its ends fall
// between onsets, where only ringing decays cross the seam.
constexpr double kLeadIn = kEighth / 2;

// Onset time of the grid position `seconds`, a little loosened like a player's.
double onset(double seconds, NoiseLcg& noise) { return kLeadIn + seconds + 0.004 * noise.bipolar(); }

// C major pentatonic. MIDI: G4 67, A4 69, C5 72, D5 74, E5 76, G5 79, A5 81, C6 84.
struct MelodyNote {
  int bar, eighth, length, note, bendFrom;  // length in eighths, bendFrom in semitones
  bool vibrato;
};
constexpr MelodyNote kMelody[] = {
    {0, 0, 2, 72, 0, false}, {0, 2, 1, 74, 0, false}, {0, 3, 1, 76, 0, false}, {0, 4, 2, 79, 0, false},
    {0, 6, 2, 76, 0, false},
    {1, 0, 1, 74, 0, false}, {1, 1, 1, 76, 0, false}, {1, 2, 1, 74, 0, false}, {1, 3, 1, 72, 0, false},
    {1, 4, 2, 69, 0, false}, {1, 6, 2, 72, 0, false},
    {2, 0, 2, 74, 0, false}, {2, 2, 1, 76, 0, false}, {2, 3, 1, 79, 0, false}, {2, 4, 2, 81, 0, false},
    {2, 6, 2, 79, 0, false},
    {3, 0, 3, 76, 2, false}, {3, 3, 1, 74, 0, false}, {3, 4, 4, 76, 0, true},
    {4, 0, 2, 79, 0, false}, {4, 2, 1, 81, 0, false}, {4, 3, 1, 79, 0, false}, {4, 4, 2, 76, 0, false},
    {4, 6, 2, 74, 0, false},
    {5, 0, 1, 72, 0, false}, {5, 1, 1, 74, 0, false}, {5, 2, 2, 76, 0, false}, {5, 4, 2, 74, 0, false},
    {5, 6, 2, 72, 0, false},
    {6, 0, 2, 69, 0, false}, {6, 2, 1, 72, 0, false}, {6, 3, 1, 74, 0, false}, {6, 4, 2, 76, 0, false},
    {6, 6, 2, 79, 0, false},
    {7, 0, 6, 74, 2, true}, {7, 6, 1, 72, 0, false}, {7, 7, 1, 74, 0, false},
    {8, 0, 2, 76, 0, false}, {8, 2, 2, 79, 0, false}, {8, 4, 2, 81, 0, false}, {8, 6, 2, 84, 3, false},
    {9, 0, 1, 81, 0, false}, {9, 1, 1, 79, 0, false}, {9, 2, 2, 76, 0, false}, {9, 4, 4, 79, 0, true},
    {10, 0, 2, 81, 0, false}, {10, 2, 1, 79, 0, false}, {10, 3, 1, 76, 0, false}, {10, 4, 2, 74, 0, false},
    {10, 6, 1, 76, 0, false}, {10, 7, 1, 74, 0, false},
    {11, 0, 6, 72, 0, true}, {11, 7, 1, 69, 0, false},
    // Octave doublings under long notes, as the zither player's thumb adds.
    {3, 4, 4, 64, 0, false}, {7, 0, 6, 62, 0, false}, {11, 0, 6, 60, 0, false},
};
// Bass root of each bar; its fifth follows on beat 3.
constexpr int kBassRoot[kBars] = {48, 45, 43, 48, 48, 45, 50, 43, 48, 45, 43, 48};

// A string plucked again stops its previous ringing, also across the seam.
void dampRestruck(std::vector<Pluck>& plucks) {
  for (Pluck& p : plucks) {
    for (const Pluck& q : plucks) {
      if (&p == &q || q.note != p.note) continue;
      double gap = q.start - p.start;
      if (gap <= 0) gap += kLoopSeconds;
      p.ring = std::min(p.ring, gap + 0.02);
    }
  }
}

// The zither's part: the melody, then an upward glissando over the strings
// C4 D4 E4 G4 into the A4 pickup that leads back to the first bar.
std::vector<Pluck> leadPlucks(NoiseLcg& noise) {
  std::vector<Pluck> lead;
  for (const MelodyNote& m : kMelody) {
    const double start = onset((m.bar * 8 + m.eighth) * kEighth, noise);
    const double ring = std::clamp(m.length * kEighth + 0.55, 0.8, 1.8);
    const double level = (m.note < 67 ? 0.45 : 1.0) * (0.85 + 0.15 * noise.unit());
    lead.push_back({double(m.note), start, ring, level, double(m.bendFrom), m.vibrato});
  }
  const int gliss[] = {60, 62, 64, 67};
  for (int k = 0; k < 4; ++k)
    lead.push_back({double(gliss[k]), kLeadIn + (11 * 8 + 6) * kEighth + 0.05 * k, 0.9, 0.35 + 0.05 * k, 0, false});
  dampRestruck(lead);
  return lead;
}

std::vector<Pluck> bassPlucks(NoiseLcg& noise) {
  std::vector<Pluck> bass;
  for (int bar = 0; bar < kBars; ++bar) {
    const double t = bar * 8 * kEighth;
    const int root = kBassRoot[bar];
    bass.push_back({double(root), onset(t, noise), 4 * kEighth + 0.05, 1.0, 0, false});
    bass.push_back({double(root + 7), onset(t + 4 * kEighth, noise), 4 * kEighth + 0.05, 0.7, 0, false});
  }
  return bass;
}

// Drum on beats 1 and 3 with a pickup at phrase ends; woodblock on the
// off-beats; a light cymbal opening each phrase.
void addPercussion(MusicBuffer& loop, NoiseLcg& noise) {
  const std::vector<double> drumTone = makeDrumTone();
  for (int bar = 0; bar < kBars; ++bar) {
    const double t = bar * 8 * kEighth;
    addDrum(loop, drumTone, onset(t, noise), 0.4, noise);
    addDrum(loop, drumTone, onset(t + 4 * kEighth, noise), 0.28, noise);
    if (bar % 4 == 3) {
      addDrum(loop, drumTone, onset(t + 6 * kEighth, noise), 0.2, noise);
      addDrum(loop, drumTone, onset(t + 7 * kEighth, noise), 0.28, noise);
    }
    addWoodblock(loop, onset(t + 2 * kEighth, noise), 1250, 0.28);
    addWoodblock(loop, onset(t + 6 * kEighth, noise), 1250, 0.28);
    if (bar % 2 == 1) addWoodblock(loop, onset(t + 3 * kEighth, noise), 880, 0.2);
    if (bar % 4 == 0) addCymbal(loop, onset(t, noise), 0.12, noise);
  }
}

// Soft drone on C and G, swelling with a period of a third of the loop.
void addDrone(MusicBuffer& loop) {
  const int n = static_cast<int>(loop.size());
  constexpr int kEnvelopeStep = 256;
  std::vector<double> swell(size_t(n / kEnvelopeStep + 1));
  for (size_t k = 0; k < swell.size(); ++k)
    swell[k] = 0.05 * (0.75 + 0.25 * std::sin(2 * kPi * 3.0 * double(k * kEnvelopeStep) / n));
  addLoopSinePair(loop, std::lround(midiHz(36) * kLoopSeconds), 1.0, std::lround(midiHz(43) * kLoopSeconds), 0.6,
                  swell, kEnvelopeStep);
}

// The room, run first over the last 1.5 s so its state at the loop start is
// what the end of the loop leaves behind. loop.size() is even.
void addRoom(MusicBuffer& loop) {
  const int n = static_cast<int>(loop.size());
  Room room;
  constexpr double kSend = 0.1, kWet = 0.3;
  const int warm = samplesFor(1.5) / 2 * 2;
  room.process(loop.data() + (n - warm), warm, kSend, 0.0);
  room.process(loop.data(), n, kSend, kWet);
}

// The mean of one period; taking it off keeps the loop periodic.
double periodMean(const MusicBuffer& loop) {
  double sum0 = 0, sum1 = 0;  // two sums, so the adds are two chains
  for (size_t i = 0; i + 1 < loop.size(); i += 2) sum0 += double(loop[i]), sum1 += double(loop[i + 1]);
  if (loop.size() % 2) sum0 += double(loop.back());
  return (sum0 + sum1) / double(loop.size());
}

}  // namespace

// ---------------------------------------------------------------------------

std::vector<int16_t> synthOpen() {
  const int n = samplesFor(kOpenSeconds);
  NoiseLcg noise(0x0B0E1001u);

  // Rim modes of the lifted bowl: bright and inharmonic. Each is a close
  // doublet because a real bowl is not perfectly round; the pair beats.
  ModalBody rim{{2100, 0.17, 1.00}, {2107, 0.16, 0.55}, {3400, 0.12, 0.70}, {3411, 0.11, 0.40},
                {5200, 0.07, 0.45}, {5216, 0.065, 0.25}, {7650, 0.04, 0.25}, {10100, 0.025, 0.12}};

  // Stick-slip grains while the rim scrapes over the plate, then the rim
  // leaves the plate with one sharper knock: the "tink".
  constexpr double kScrapeEnd = 0.058, kTink = 0.062;
  ForceTrack strike, grains;
  for (double t = 0.004; t < kScrapeEnd; t += 0.0018 + 0.0035 * noise.unit()) {
    const double amp = (0.3 + 0.7 * t / kScrapeEnd) * (0.5 + 0.5 * noise.unit());
    strike.impulse(t, 0.12 * amp);
    grains.impulse(t, amp);
  }
  strike.pulse(kTink, 0.00008, 1.0);

  Svf scrapeBand;
  scrapeBand.set(4200, 0.9);
  const double grainDecay = std::exp(-1.0 / (0.0015 * kFs));
  double grainEnv = 0;

  // The whoosh of air as the bowl rises: noise through a band-pass sweeping
  // upwards, swelling in and dying away.
  Svf whooshBand;
  OnePoleLowpass whooshSoft(3000);
  constexpr double kWhooshIn = 0.015, kWhooshPeak = 0.17, kWhooshTau = 0.13;

  std::vector<double> x(size_t(n), 0.0);
  for (int i = 0; i < n; ++i) {
    const double t = i / kFs;
    grainEnv = grainEnv * grainDecay + grains.next(i);
    const double scrape = grainEnv * scrapeBand.tick(noise.bipolar()).band;

    if ((i & 31) == 0) whooshBand.set(500.0 * std::pow(1900.0 / 500.0, std::min(1.0, t / 0.45)), 0.7);
    double env = 0;
    if (t >= kWhooshIn && t < kWhooshPeak) {
      const double s = std::sin(0.5 * kPi * (t - kWhooshIn) / (kWhooshPeak - kWhooshIn));
      env = s * s;
    } else if (t >= kWhooshPeak) {
      env = std::exp(-(t - kWhooshPeak) / kWhooshTau);
    }
    const double whoosh = env * whooshSoft.tick(whooshBand.tick(noise.bipolar()).band);

    x[size_t(i)] = rim.tick(strike.next(i)) + 0.35 * scrape + 1.4 * whoosh;
  }
  fadeTail(x, 0.08);
  return toPcm(x, kEffectPeak);
}

std::vector<int16_t> synthClose() {
  const int n = samplesFor(kCloseSeconds);
  NoiseLcg noise(0x0B0E1002u);
  BowlLanding landing;
  DiceRattle rattle(noise, landing);
  std::vector<double> x(size_t(n), 0.0);
  for (int i = 0; i < n; ++i) {
    const double body = landing.tick(i, noise);  // draws its noise before the rattle's
    x[size_t(i)] = body + rattle.tick(i, noise);
  }
  fadeTail(x, 0.08);
  return toPcm(x, kEffectPeak);
}

std::vector<int16_t> synthMusic() {
  MusicBuffer loop(size_t(samplesFor(kMusicSeconds)), 0.0f);
  // One noise stream in a fixed order: the timing and levels of the plucks,
  // the plucks themselves, then the percussion.
  NoiseLcg noise(0x0B0E1003u);
  const std::vector<Pluck> lead = leadPlucks(noise);
  const std::vector<Pluck> bass = bassPlucks(noise);
  const StringVoice zither{0.2, 1.6, 0.13, 7000};
  const StringVoice bassString{0.5, 2.2, 0.25, 1200};
  StringRenderer strings;
  for (const Pluck& p : lead) strings.render(loop, p, zither, noise);
  for (const Pluck& p : bass) strings.render(loop, p, bassString, noise);
  addPercussion(loop, noise);
  addDrone(loop);
  addRoom(loop);
  return toPcm(loop, kMusicPeak, periodMean(loop));
}

}  // namespace baucua::sound
