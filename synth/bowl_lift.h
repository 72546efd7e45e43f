// Bau Cua synth: the bowl lifted off the plate, the instrument of the open.
#pragma once

#include "synth/filters.h"
#include "synth/force_track.h"
#include "synth/noise.h"
#include "synth/resonator.h"

namespace baucua::sound {

// The rim scrapes over the plate and leaves it with a sharper knock (the
// "tink") at about 60 ms, ringing in its bright modes; the air rushes as the
// bowl rises, swelling in up to 0.17 s and dying away.
class BowlLift {
 public:
  // Draws the scrape's grains from noise.
  explicit BowlLift(NoiseLcg& noise);
  // Sample i; calls must come with i = 0, 1, 2, ...
  double tick(int i, NoiseLcg& noise);

 private:
  double scrape(int i, NoiseLcg& noise);
  double whoosh(int i, NoiseLcg& noise);

  // Rim modes of the lifted bowl: bright and inharmonic. Each is a close
  // doublet because a real bowl is not perfectly round; the pair beats.
  ModalBody rim_{{2100, 0.17, 1.00}, {2107, 0.16, 0.55}, {3400, 0.12, 0.70}, {3411, 0.11, 0.40},
                 {5200, 0.07, 0.45}, {5216, 0.065, 0.25}, {7650, 0.04, 0.25}, {10100, 0.025, 0.12}};
  ForceTrack strike_, grains_;
  Svf scrapeBand_;
  const double grainDecay_;
  double grainEnv_ = 0;
  Svf whooshBand_;
  OnePoleLowpass whooshSoft_{3000};
};

}  // namespace baucua::sound
