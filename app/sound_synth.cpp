// Bau Cua app: the game's sounds, synthesised at start-up.
//
// Effects are modal synthesis: two-pole resonators (one per vibration mode of
// the bowl, the plate or a die) struck by short impulses, plus filtered noise.
// The music is Karplus-Strong plucked strings with percussion, rendered into a
// circular buffer so that anything still ringing at the end of the loop
// continues from its start.
#include "app/sound_synth.h"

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

// Half-sine pulse added at time t: the force of one contact. A wider pulse
// rounds off the highest modes (a softer, fuller hit).
void addPulse(std::vector<double>& x, double t, double width, double amp) {
  const int start = samplesFor(t);
  const int len = std::max(1, samplesFor(width));
  for (int i = 0; i < len && start + i < static_cast<int>(x.size()); ++i)
    x[size_t(start + i)] += amp * std::sin(kPi * (i + 0.5) / len) * (kPi / (2.0 * len));
}

// Raised-cosine fade over the last `seconds`, ending at exactly zero.
void fadeTail(std::vector<double>& x, double seconds) {
  const int n = static_cast<int>(x.size());
  const int len = std::min(n, samplesFor(seconds));
  for (int i = 0; i < len; ++i) {
    const double u = double(i + 1) / len;  // reaches 1 on the last sample
    x[size_t(n - len + i)] *= 0.5 * (1.0 + std::cos(kPi * u));
  }
}

std::vector<int16_t> toPcm(const std::vector<double>& x, double peakTarget) {
  // Four running maxima so the scan is not one long dependency chain.
  std::array<double, 4> peaks{};
  for (size_t i = 0; i < x.size(); ++i) peaks[i & 3] = std::max(peaks[i & 3], std::fabs(x[i]));
  const double peak = std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3]));
  const double scale = peak > 0 ? peakTarget / peak : 0;
  std::vector<int16_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // Offset to positive so truncation rounds to nearest, with no branch.
    const double v = std::clamp(x[i] * scale, -32767.0, 32767.0) + 32768.5;
    out[i] = static_cast<int16_t>(static_cast<int>(v) - 32768);
  }
  return out;
}

double midiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// ---------------------------------------------------------------------------
// Music: plucked strings.

struct StringVoice {
  double loopTap;       // two-tap low-pass in the feedback loop, 0..0.5: higher is duller
  double t60;           // seconds for the fundamental to fall by 60 dB
  double pickPosition;  // fraction of the string from the bridge where it is plucked
  double exciteCutoff;  // Hz; brightness of the pluck
};

struct Pluck {
  double note;      // MIDI number
  double start;     // seconds into the loop (wraps)
  double ring;      // seconds before the string is damped
  double level;
  double bendFrom;  // semitones below the note the string starts at; 0 for none
  bool vibrato;
};

// Renders one Karplus-Strong string into the circular loop buffer. The delay
// is read with linear interpolation so the pitch can glide (the zither's
// pressed bend) and waver (its vibrato) without clicks.
class StringRenderer {
 public:
  static constexpr int kSize = 4096;  // delay memory, longer than any period used
  static constexpr int kMask = kSize - 1;

  void render(std::vector<double>& loop, const Pluck& p, const StringVoice& v, NoiseLcg& noise) {
    std::fill(buf_.begin(), buf_.end(), 0.0);
    std::fill(ex_.begin(), ex_.end(), 0.0);
    std::fill(pluck_.begin(), pluck_.end(), 0.0);
    const int loopLen = static_cast<int>(loop.size());
    const double f0 = midiHz(p.note);
    const double w0 = 2 * kPi * f0 / kFs;
    // Loop filter (1 - a) + a z^-1. A FIR, not a one-pole, so that no sample
    // waits on the one just before it: the loop runs several times faster.
    const double a = v.loopTap;
    // Phase delay of the loop filter at the fundamental, taken off the line
    // length so the note is in tune.
    const double filterDelay = std::atan2(a * std::sin(w0), 1.0 - a + a * std::cos(w0)) / w0;
    const double g = std::pow(10.0, -3.0 / (v.t60 * f0));
    const bool varying = p.bendFrom > 0 || p.vibrato;
    auto delayAt = [&](int i) {
      const double t = i / kFs;
      double semis = 0;
      if (p.bendFrom > 0) {
        constexpr double kHold = 0.05, kGlide = 0.09;
        if (t < kHold) {
          semis = -p.bendFrom;
        } else if (t < kHold + kGlide) {
          const double u = (t - kHold) / kGlide;
          semis = -p.bendFrom * (1.0 - u * u * (3.0 - 2.0 * u));
        }
      }
      if (p.vibrato) {
        const double depth = 0.2 * std::clamp((t - 0.3) / 0.3, 0.0, 1.0);
        semis += depth * std::sin(2 * kPi * 5.2 * t);
      }
      return kFs / (f0 * std::exp2(semis / 12.0)) - filterDelay;
    };

    // Excitation: one period of low-passed noise, combed by the pick
    // position (which notches the harmonics that have a node there).
    const double startDelay = delayAt(0);
    const int exLen = std::clamp(static_cast<int>(startDelay + filterDelay), 2, kSize / 2);
    const int comb = std::max(1, static_cast<int>(std::lround(v.pickPosition * exLen)));
    OnePoleLowpass exciteFilter(v.exciteCutoff);
    std::vector<double>& ex = ex_;
    std::vector<double>& pluck = pluck_;
    for (int i = 0; i < exLen; ++i) ex[size_t(i)] = exciteFilter.tick(noise.bipolar());
    for (int i = 0; i < exLen; ++i) pluck[size_t(i)] = ex[size_t(i)] - (i >= comb ? ex[size_t(i - comb)] : 0.0);

    const int len = samplesFor(p.ring);
    const int fadeStart = std::max(0, len - static_cast<int>(fade_.size()));
    const double level = p.level;
    unsigned w = kSize;  // write index; reads lie behind it
    double prev = 0;
    // One sample of the string: reads the line back + frac samples behind
    // the write index... precisely at w - back + frac, filters, writes, and
    // returns the new sample. Integer index arithmetic only: an int-to-double
    // conversion here would chain every sample to the one before it.
    auto step = [&](int back, double frac, double input) {
      const unsigned i0 = w - unsigned(back);
      const double s0 = buf_[i0 & kMask];
      const double s = s0 + frac * (buf_[(i0 + 1) & kMask] - s0);
      const double y = g * ((1.0 - a) * s + a * prev) + input;
      prev = s;
      buf_[w & kMask] = y;
      ++w;
      return y;
    };
    int out = ((samplesFor(p.start) % loopLen) + loopLen) % loopLen;
    auto emit = [&](int i, double value) {
      loop[size_t(out)] += i < fadeStart ? level * value : level * fade_[size_t(i - fadeStart)] * value;
      if (++out == loopLen) out = 0;
    };
    int i = 0;
    if (varying) {
      // Delay recomputed every 16 samples and interpolated in between.
      double delay = startDelay, delayStep = 0;
      for (; i < len; ++i) {
        if ((i & 15) == 0) {
          delay = delayAt(i);
          delayStep = (delayAt(i + 16) - delay) / 16.0;
        }
        const int back = static_cast<int>(delay) + 1;
        emit(i, step(back, double(back) - delay, i < exLen ? pluck[size_t(i)] : 0.0));
        delay += delayStep;
      }
    } else {
      const int back = static_cast<int>(startDelay) + 1;
      const double frac = double(back) - startDelay;
      const int attack = std::min(exLen, len);
      for (; i < attack; ++i) emit(i, step(back, frac, pluck[size_t(i)]));
      // The steady part: whole runs between wraps of the circular output.
      while (i < fadeStart) {
        const int run = std::min(fadeStart - i, loopLen - out);
        double* dst = loop.data() + out;
        for (int k = 0; k < run; ++k) dst[k] += level * step(back, frac, 0.0);
        i += run;
        out += run;
        if (out == loopLen) out = 0;
      }
      for (; i < len; ++i) emit(i, step(back, frac, 0.0));
    }
  }

 private:
  // Damping of a string at the end of its ring: a raised-cosine fade.
  static std::vector<double> makeFade() {
    std::vector<double> f(size_t(samplesFor(0.04)));
    for (size_t k = 0; k < f.size(); ++k) f[k] = 0.5 * (1.0 + std::cos(kPi * double(k + 1) / double(f.size())));
    return f;
  }
  const std::vector<double> fade_ = makeFade();
  // On the heap: start-up may run on a thread with a small stack.
  std::vector<double> buf_ = std::vector<double>(kSize);
  std::vector<double> ex_ = std::vector<double>(kSize / 2);
  std::vector<double> pluck_ = std::vector<double>(kSize / 2);
};

// ---------------------------------------------------------------------------
// Music: percussion, each hit added into the circular loop buffer.

void addToLoop(std::vector<double>& loop, int start, int i, double v) {
  const int n = static_cast<int>(loop.size());
  int k = (start + i) % n;
  if (k < 0) k += n;
  loop[size_t(k)] += v;
}

// Small barrel drum: a membrane tone falling from about 170 Hz to 95 Hz and a
// short muffled skin noise.
void addDrum(std::vector<double>& loop, double t, double level, NoiseLcg& noise) {
  const int start = samplesFor(t);
  const int len = samplesFor(0.32);
  Phasor tone;
  OnePoleLowpass skin(900);
  const double ampDecay = std::exp(-1.0 / (0.10 * kFs));
  const double noiseDecay = std::exp(-1.0 / (0.006 * kFs));
  double amp = 1, noiseAmp = 0.5;
  for (int i = 0; i < len; ++i) {
    if ((i & 15) == 0) {
      tone.setFreq(95.0 + 75.0 * std::exp(-(i / kFs) / 0.025));
      tone.renormalise();
    }
    const double fadeOut = i > len - 400 ? double(len - i) / 400.0 : 1.0;
    const double v = amp * tone.tick() + noiseAmp * skin.tick(noise.bipolar());
    addToLoop(loop, start, i, level * v * fadeOut);
    amp *= ampDecay;
    noiseAmp *= noiseDecay;
  }
}

// Woodblock: two short wooden modes.
void addWoodblock(std::vector<double>& loop, double t, double freq, double level) {
  const int start = samplesFor(t);
  const int len = samplesFor(0.12);
  Mode m1(freq, 0.022), m2(freq * 2.31, 0.009);
  for (int i = 0; i < len; ++i) {
    const double x = i == 0 ? 1.0 : 0.0;
    addToLoop(loop, start, i, level * (m1.tick(x) + 0.35 * m2.tick(x)));
  }
}

// Small cymbal: bright inharmonic modes and a hiss.
void addCymbal(std::vector<double>& loop, double t, double level, NoiseLcg& noise) {
  const int start = samplesFor(t);
  const int len = samplesFor(0.6);
  ModalBody plate{{3310, 0.22, 0.25}, {4580, 0.18, 0.22}, {6120, 0.15, 0.18}, {7930, 0.12, 0.12}};
  Svf hiss;
  hiss.set(6500, 0.8);
  const double decay = std::exp(-1.0 / (0.09 * kFs));
  double amp = 1;
  for (int i = 0; i < len; ++i) {
    const double fadeOut = i > len - 800 ? double(len - i) / 800.0 : 1.0;
    const double v = plate.tick(i == 0 ? 1.0 : 0.0) + 0.7 * amp * hiss.tick(noise.bipolar()).high;
    addToLoop(loop, start, i, level * v * fadeOut);
    amp *= decay;
  }
}

// Feedback-comb + all-pass room, applied to a periodic signal: it first runs
// over the loop's last seconds so that the tail of the end is already in the
// room when the start is processed; the result is periodic again.
class Room {
 public:
  double tick(double x) {
    double sum = 0;
    for (size_t c = 0; c < kCombLen.size(); ++c) {
      // Damping by a two-tap average (no sample-to-sample dependency).
      const std::vector<double>& line = comb_[c];
      const double y = line[(w_ - kCombLen[c]) & kMask];
      const double damped = y * (1.0 - kDamp) + line[(w_ - kCombLen[c] - 1) & kMask] * kDamp;
      comb_[c][w_ & kMask] = x + damped * kFeedback;
      sum += y;
    }
    for (size_t a = 0; a < kAllpassLen.size(); ++a) {
      const double b = allpass_[a][(w_ - kAllpassLen[a]) & kMask];
      allpass_[a][w_ & kMask] = sum + b * 0.5;
      sum = b - sum;
    }
    ++w_;
    return sum;
  }

 private:
  static constexpr unsigned kSize = 2048;  // power of two above every delay below
  static constexpr unsigned kMask = kSize - 1;
  static constexpr std::array<unsigned, 4> kCombLen{1116, 1188, 1277, 1356};
  static constexpr std::array<unsigned, 2> kAllpassLen{556, 441};
  static constexpr double kFeedback = 0.8;
  static constexpr double kDamp = 0.3;
  // On the heap: start-up may run on a thread with a small stack.
  std::vector<std::vector<double>> comb_ = std::vector<std::vector<double>>(4, std::vector<double>(kSize));
  std::vector<std::vector<double>> allpass_ = std::vector<std::vector<double>>(2, std::vector<double>(kSize));
  unsigned w_ = kSize;
};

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
  std::vector<double> strike(size_t(n), 0.0), grains(size_t(n), 0.0);
  for (double t = 0.004; t < kScrapeEnd; t += 0.0018 + 0.0035 * noise.unit()) {
    const double amp = (0.3 + 0.7 * t / kScrapeEnd) * (0.5 + 0.5 * noise.unit());
    strike[size_t(samplesFor(t))] += 0.12 * amp;
    grains[size_t(samplesFor(t))] += amp;
  }
  addPulse(strike, kTink, 0.00008, 1.0);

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
    grainEnv = grainEnv * grainDecay + grains[size_t(i)];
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

    x[size_t(i)] = rim.tick(strike[size_t(i)]) + 0.35 * scrape + 0.55 * whoosh;
  }
  fadeTail(x, 0.08);
  return toPcm(x, kEffectPeak);
}

std::vector<int16_t> synthClose() {
  const int n = samplesFor(kCloseSeconds);
  NoiseLcg noise(0x0B0E1002u);

  // The whole bowl sounds as it lands: lower, fuller modes than the lifted
  // rim, damped quickly because it now rests on the plate.
  ModalBody bowl{{905, 0.20, 1.00}, {911, 0.19, 0.60}, {1610, 0.15, 0.80}, {1621, 0.14, 0.45},
                 {2700, 0.10, 0.55}, {4090, 0.06, 0.30}, {5630, 0.035, 0.15}};
  // The plate answers with its own modes.
  ModalBody plate{{620, 0.13, 0.55}, {1340, 0.09, 0.35}, {2310, 0.06, 0.20}};
  // Three small dice, each with two tiny high modes of its own.
  std::array<ModalBody, 3> dice{ModalBody{{3150, 0.006, 1.0}, {4870, 0.004, 0.6}},
                                ModalBody{{3560, 0.005, 1.0}, {5420, 0.0035, 0.6}},
                                ModalBody{{2830, 0.007, 1.0}, {6130, 0.003, 0.5}}};

  // Landing: the main contact, a rebound and a last settle. Wide pulses keep
  // the top modes down for a rounder clonk.
  std::vector<double> land(size_t(n), 0.0), contact(size_t(n), 0.0);
  const std::array<std::array<double, 2>, 3> hits{{{0.003, 1.0}, {0.021, 0.30}, {0.033, 0.10}}};
  for (const auto& h : hits) {
    addPulse(land, h[0], 0.00025, h[1]);
    contact[size_t(samplesFor(h[0]))] += h[1];
  }

  // Dice knocked about inside the bowl from 0.5 s: quick clicks, each also
  // making the bowl ring faintly.
  std::array<std::vector<double>, 3> knock;
  for (auto& k : knock) k.assign(size_t(n), 0.0);
  std::vector<double> clickNoise(size_t(n), 0.0);
  int die = 0;
  double t = 0.50;
  for (int k = 0; k < 9 && t < 0.74; ++k) {
    const double amp = (1.0 - 0.075 * k) * (0.65 + 0.35 * noise.unit());
    die = (die + 1 + (noise.unit() < 0.4 ? 1 : 0)) % 3;
    const size_t at = size_t(samplesFor(t));
    knock[size_t(die)][at] += amp;
    land[at] += 0.04 * amp;
    clickNoise[at] += amp;
    t += 0.011 + 0.024 * noise.unit();
  }

  Phasor thump;
  OnePoleLowpass contactSoft(2500), clickSoft(7000);
  const double thumpDecay = std::exp(-1.0 / (0.035 * kFs));
  const double contactDecay = std::exp(-1.0 / (0.004 * kFs));
  const double clickDecay = std::exp(-1.0 / (0.0008 * kFs));
  double thumpAmp = 0, contactEnv = 0, clickEnv = 0;
  const int thumpStart = samplesFor(hits[0][0]);

  std::vector<double> x(size_t(n), 0.0);
  for (int i = 0; i < n; ++i) {
    // Low body of the landing felt through the table.
    if (i == thumpStart) thumpAmp = 0.45;
    if ((i & 15) == 0) {
      thump.setFreq(100.0 + 60.0 * std::exp(-std::max(0, i - thumpStart) / kFs / 0.02));
      thump.renormalise();
    }
    const double low = thumpAmp * thump.tick();
    thumpAmp *= thumpDecay;

    contactEnv = contactEnv * contactDecay + contact[size_t(i)];
    const double contactHiss = 0.25 * contactEnv * contactSoft.tick(noise.bipolar());

    clickEnv = clickEnv * clickDecay + clickNoise[size_t(i)];
    double rattle = 0.15 * clickEnv * noise.bipolar();
    for (size_t d = 0; d < dice.size(); ++d) rattle += dice[d].tick(knock[d][size_t(i)]);
    rattle = clickSoft.tick(rattle);  // muffled by the bowl over them

    const double f = land[size_t(i)];
    x[size_t(i)] = bowl.tick(f) + plate.tick(f) + low + contactHiss + 0.55 * rattle;
  }
  fadeTail(x, 0.08);
  return toPcm(x, kEffectPeak);
}

std::vector<int16_t> synthMusic() {
  const int n = samplesFor(kMusicSeconds);
  std::vector<double> loop(size_t(n), 0.0);
  NoiseLcg noise(0x0B0E1003u);

  // 120 beats per minute, 12 bars of 4/4 on an eighth-note grid; 24 s.
  constexpr double kEighth = 0.25;
  constexpr int kBars = 12;
  constexpr double kLoopSeconds = kBars * 8 * kEighth;
  static_assert(kLoopSeconds <= kMusicSeconds + 1e-9 && kLoopSeconds >= kMusicSeconds - 1e-9);

  // C major pentatonic. MIDI: G4 67, A4 69, C5 72, D5 74, E5 76, G5 79, A5 81, C6 84.
  struct Note {
    int bar, eighth, length, note, bendFrom;
    bool vibrato;
  };
  static constexpr Note kMelody[] = {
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
  static constexpr int kBassRoot[kBars] = {48, 45, 43, 48, 48, 45, 50, 43, 48, 45, 43, 48};

  std::vector<Pluck> lead, bass;
  // Onset time of a grid position, a little loosened like a player's. The
  // buffer starts a sixteenth before the first downbeat, so its ends fall
  // between onsets, where only ringing decays cross the seam.
  constexpr double kLeadIn = kEighth / 2;
  auto human = [&](double seconds) { return kLeadIn + seconds + 0.004 * noise.bipolar(); };
  for (const Note& m : kMelody) {
    const double start = human((m.bar * 8 + m.eighth) * kEighth);
    const double ring = std::clamp(m.length * kEighth + 0.55, 0.8, 1.8);
    const double level = (m.note < 67 ? 0.45 : 1.0) * (0.85 + 0.15 * noise.unit());
    lead.push_back({double(m.note), start, ring, level, double(m.bendFrom), m.vibrato});
  }
  // Upward glissando over the open strings C4 D4 E4 G4 leading back to the top.
  {
    const int gliss[] = {60, 62, 64, 67};
    for (int k = 0; k < 4; ++k)
      lead.push_back({double(gliss[k]), kLeadIn + (11 * 8 + 6) * kEighth + 0.05 * k, 0.9, 0.35 + 0.05 * k, 0, false});
  }
  // A string plucked again stops its previous ringing.
  for (Pluck& p : lead) {
    for (const Pluck& q : lead) {
      if (&p == &q || q.note != p.note) continue;
      double gap = q.start - p.start;
      if (gap <= 0) gap += kLoopSeconds;
      p.ring = std::min(p.ring, gap + 0.02);
    }
  }
  for (int bar = 0; bar < kBars; ++bar) {
    const double t = bar * 8 * kEighth;
    const int root = kBassRoot[bar];
    bass.push_back({double(root), human(t), 4 * kEighth + 0.05, 1.0, 0, false});
    bass.push_back({double(root + 7), human(t + 4 * kEighth), 4 * kEighth + 0.05, 0.7, 0, false});
  }

  const StringVoice zither{0.2, 1.6, 0.13, 7000};
  const StringVoice bassString{0.5, 2.2, 0.25, 1200};
  StringRenderer strings;
  for (const Pluck& p : lead) strings.render(loop, p, zither, noise);
  for (const Pluck& p : bass) strings.render(loop, p, bassString, noise);

  // Percussion: drum on beats 1 and 3 with a pickup at phrase ends;
  // woodblock on the off-beats; a light cymbal opening each phrase.
  for (int bar = 0; bar < kBars; ++bar) {
    const double t = bar * 8 * kEighth;
    addDrum(loop, human(t), 0.55, noise);
    addDrum(loop, human(t + 4 * kEighth), 0.4, noise);
    if (bar % 4 == 3) {
      addDrum(loop, human(t + 6 * kEighth), 0.3, noise);
      addDrum(loop, human(t + 7 * kEighth), 0.4, noise);
    }
    addWoodblock(loop, human(t + 2 * kEighth), 1250, 0.22);
    addWoodblock(loop, human(t + 6 * kEighth), 1250, 0.22);
    if (bar % 2 == 1) addWoodblock(loop, human(t + 3 * kEighth), 880, 0.16);
    if (bar % 4 == 0) addCymbal(loop, human(t), 0.08, noise);
  }

  // Soft drone on C and G, each a whole number of cycles per loop so it
  // meets itself at the seam, swelling with a period of a third of the loop.
  // Phases are exact integers modulo the loop length (no drift, no chain of
  // dependent rotations), read from a sine table.
  {
    constexpr int kTable = 4096;
    std::vector<double> table(kTable + 1);
    for (int k = 0; k <= kTable; ++k) table[size_t(k)] = std::sin(2 * kPi * k / kTable);
    auto sine = [&](long phase) {
      const double pos = double(phase) * (double(kTable) / n);
      const int k = static_cast<int>(pos);
      return table[size_t(k)] + (pos - k) * (table[size_t(k + 1)] - table[size_t(k)]);
    };
    const long cyclesC = std::lround(midiHz(36) * kLoopSeconds);
    const long cyclesG = std::lround(midiHz(43) * kLoopSeconds);
    constexpr long kSwellCycles = 3;
    long pc = 0, pg = 0, ps = 0;
    for (int i = 0; i < n; ++i) {
      loop[size_t(i)] += 0.05 * (0.75 + 0.25 * sine(ps)) * (sine(pc) + 0.6 * sine(pg));
      if ((pc += cyclesC) >= n) pc -= n;
      if ((pg += cyclesG) >= n) pg -= n;
      if ((ps += kSwellCycles) >= n) ps -= n;
    }
  }

  // Room, run first over the last two seconds so its state at the loop
  // start is what the end of the loop leaves behind.
  {
    Room room;
    constexpr double kWet = 0.22;
    for (int i = n - samplesFor(2.0); i < n; ++i) room.tick(0.1 * loop[size_t(i)]);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      loop[size_t(i)] += kWet * room.tick(0.1 * loop[size_t(i)]);
      sum += loop[size_t(i)];
    }
    // No DC: the mean of one period is removed, which keeps it periodic.
    const double mean = sum / n;
    for (double& v : loop) v -= mean;
  }

  return toPcm(loop, kMusicPeak);
}

}  // namespace baucua::sound
