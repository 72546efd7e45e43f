// Bau Cua synth: the music's percussion, each hit added into the loop.
#include "synth/percussion.h"

#include <cmath>
#include <cstddef>

#include "synth/filters.h"
#include "synth/phasor.h"
#include "synth/resonator.h"
#include "synth/units.h"

namespace baucua::sound {

// Rendered without noise or level, so one tone can serve every addDrum call, which adds both.
std::vector<double> makeDrumTone() {
  std::vector<double> tone(size_t(samplesFor(0.32)));
  Phasor osc;
  const double decay = std::exp(-1.0 / (0.10 * kFs));
  double amp = 1;
  const int fadeLen = 400;
  const int len = static_cast<int>(tone.size());
  for (int i = 0; i < len; ++i) {
    // The pitch falls from 170 Hz towards 95 Hz in steps of 16 samples; sample 0 qualifies, so the
    // frequency is set before the first tick.
    if ((i & 15) == 0) {
      osc.setFreq(95.0 + 75.0 * std::exp(-(i / kFs) / 0.025));
      osc.renormalise();
    }
    // The last sample is scaled by 1/400, so the tone ends without a click.
    const double fadeOut = i > len - fadeLen ? double(len - i) / fadeLen : 1.0;
    tone[size_t(i)] = amp * osc.tick() * fadeOut;
    amp *= decay;
  }
  return tone;
}

void addDrum(MusicBuffer& loop, const std::vector<double>& tone, double t, double level, NoiseLcg& noise) {
  // The cursor wraps, so a hit near the loop's end rings on into its start.
  LoopCursor out(loop, samplesFor(t));
  OnePoleLowpass skin(900);
  const double noiseDecay = std::exp(-1.0 / (0.006 * kFs));
  const size_t noiseLen = size_t(samplesFor(0.04));
  double noiseAmp = 0.5;
  for (size_t i = 0; i < tone.size(); ++i) {
    double v = tone[i];
    // Noise is drawn only for the first 0.04 s. Changing that length shifts the generator for
    // whatever draws from it next.
    if (i < noiseLen) {
      v += noiseAmp * skin.tick(noise.bipolar());
      noiseAmp *= noiseDecay;
    }
    out.add(level * v);
  }
}

void addWoodblock(MusicBuffer& loop, double t, double freq, double level) {
  LoopCursor out(loop, samplesFor(t));
  const int len = samplesFor(0.12);
  Mode m1(freq, 0.022), m2(freq * 2.31, 0.009);
  for (int i = 0; i < len; ++i) {
    // A single unit impulse excites both modes; afterwards they ring on zero input.
    const double x = i == 0 ? 1.0 : 0.0;
    out.add(level * (m1.tick(x) + 0.35 * m2.tick(x)));
  }
}

void addCymbal(MusicBuffer& loop, double t, double level, NoiseLcg& noise) {
  LoopCursor out(loop, samplesFor(t));
  const int len = samplesFor(0.6);
  ModalBody plate{{3310, 0.22, 0.25}, {4580, 0.18, 0.22}, {6120, 0.15, 0.18}, {7930, 0.12, 0.12}};
  Svf hiss;
  hiss.set(6500, 0.8);
  const double decay = std::exp(-1.0 / (0.09 * kFs));
  double amp = 1;
  for (int i = 0; i < len; ++i) {
    // Fades the last 800 samples, because the plate and hiss are still decaying when the hit is
    // cut at 0.6 s.
    const double fadeOut = i > len - 800 ? double(len - i) / 800.0 : 1.0;
    const double v = plate.tick(i == 0 ? 1.0 : 0.0) + 0.7 * amp * hiss.tick(noise.bipolar()).high;
    out.add(level * v * fadeOut);
    amp *= decay;
  }
}

}  // namespace baucua::sound
