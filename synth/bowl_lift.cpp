// Bau Cua synth: the bowl lifted off the plate, the instrument of the open.
#include "synth/bowl_lift.h"

#include <algorithm>
#include <cmath>

#include "synth/units.h"

namespace baucua::sound {
namespace {

constexpr double kScrapeEnd = 0.058, kTink = 0.062;  // seconds
constexpr double kWhooshIn = 0.015, kWhooshPeak = 0.17, kWhooshTau = 0.13;

// The whoosh's loudness at t seconds: a sine-squared swell from kWhooshIn
// to 1 at kWhooshPeak, then an exponential decay.
double whooshEnvelope(double t) {
  if (t >= kWhooshIn && t < kWhooshPeak) {
    const double s = std::sin(0.5 * kPi * (t - kWhooshIn) / (kWhooshPeak - kWhooshIn));
    return s * s;
  }
  if (t >= kWhooshPeak) return std::exp(-(t - kWhooshPeak) / kWhooshTau);
  return 0;
}

}  // namespace

BowlLift::BowlLift(NoiseLcg& noise) : grainDecay_(std::exp(-1.0 / (0.0015 * kFs))) {
  // Stick-slip grains while the rim scrapes over the plate, then the rim
  // leaves the plate with one sharper knock.
  for (double t = 0.004; t < kScrapeEnd; t += 0.0018 + 0.0035 * noise.unit()) {
    const double amp = (0.3 + 0.7 * t / kScrapeEnd) * (0.5 + 0.5 * noise.unit());
    strike_.impulse(t, 0.12 * amp);
    grains_.impulse(t, amp);
  }
  strike_.pulse(kTink, 0.00008, 1.0);
  scrapeBand_.set(4200, 0.9);
}

double BowlLift::tick(int i, NoiseLcg& noise) {
  const double s = scrape(i, noise);  // draws its noise before the whoosh's
  const double w = whoosh(i, noise);
  return rim_.tick(strike_.next(i)) + 0.35 * s + 1.4 * w;
}

// Band-passed noise under the grains' envelope.
double BowlLift::scrape(int i, NoiseLcg& noise) {
  grainEnv_ = grainEnv_ * grainDecay_ + grains_.next(i);
  return grainEnv_ * scrapeBand_.tick(noise.bipolar()).band;
}

// Noise through a band-pass sweeping up from 500 Hz to 1900 Hz over 0.45 s.
double BowlLift::whoosh(int i, NoiseLcg& noise) {
  const double t = i / kFs;
  if ((i & 31) == 0) whooshBand_.set(500.0 * std::pow(1900.0 / 500.0, std::min(1.0, t / 0.45)), 0.7);
  return whooshEnvelope(t) * whooshSoft_.tick(whooshBand_.tick(noise.bipolar()).band);
}

}  // namespace baucua::sound
