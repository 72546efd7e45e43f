// Bau Cua synth: the three dice knocked about under the closed bowl.
#pragma once

#include <array>

#include "synth/bowl_landing.h"
#include "synth/filters.h"
#include "synth/force_track.h"
#include "synth/noise.h"
#include "synth/resonator.h"

namespace baucua::sound {

// The three dice knocked about inside the bowl from 0.5 s: quick clicks of
// their own tiny high modes and a noise burst, muffled by the bowl over them.
// The clicks are texture drawn from the synthesis noise, the same on every
// run; they have nothing to do with the dice the round shows.
class DiceRattle {
 public:
  // Draws the clicks from noise; each also makes the bowl ring faintly.
  DiceRattle(NoiseLcg& noise, BowlLanding& bowl);
  // Sample i; calls must come with i = 0, 1, 2, ...
  double tick(int i, NoiseLcg& noise);

 private:
  std::array<ModalBody, 3> dice_{ModalBody{{3150, 0.006, 1.0}, {4870, 0.004, 0.6}},
                                 ModalBody{{3560, 0.005, 1.0}, {5420, 0.0035, 0.6}},
                                 ModalBody{{2830, 0.007, 1.0}, {6130, 0.003, 0.5}}};
  std::array<ForceTrack, 3> knock_;
  ForceTrack click_;
  OnePoleLowpass clickSoft_{7000};
  const double clickDecay_;
  double clickEnv_ = 0;
};

}  // namespace baucua::sound
