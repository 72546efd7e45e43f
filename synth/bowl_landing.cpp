// Bau Cua synth: the bowl set down on the plate, the instrument of the close.
#include "synth/bowl_landing.h"

#include <algorithm>
#include <cmath>

namespace baucua::sound {

LandingThump::LandingThump(int start)
    : start_(start), glideEnd_(start + samplesFor(0.2)), decay_(std::exp(-1.0 / (0.035 * kFs))) {}

double LandingThump::tick(int i) {
  if (i == start_) amp_ = 0.45;
  if ((i & 15) == 0 && i < glideEnd_) {
    osc_.setFreq(100.0 + 60.0 * std::exp(-std::max(0, i - start_) / kFs / 0.02));
    osc_.renormalise();
  }
  const double low = amp_ * osc_.tick();
  amp_ *= decay_;
  return low;
}

BowlLanding::BowlLanding() : contactDecay_(std::exp(-1.0 / (0.004 * kFs))) {
  // Wide pulses keep the top modes down for a rounder clonk.
  for (const auto& h : kLandingHits) {
    force_.pulse(h[0], 0.00025, h[1]);
    contact_.impulse(h[0], h[1]);
  }
}

double BowlLanding::tick(int i, NoiseLcg& noise) {
  const double low = thump_.tick(i);
  contactEnv_ = contactEnv_ * contactDecay_ + contact_.next(i);
  const double contactHiss = 0.25 * contactEnv_ * contactSoft_.tick(noise.bipolar());
  const double f = force_.next(i);
  return bowl_.tick(f) + plate_.tick(f) + low + contactHiss;
}

}  // namespace baucua::sound
