// Bau Cua synth: the three dice knocked about under the closed bowl.
#include "synth/dice_rattle.h"

#include <cmath>
#include <cstddef>

#include "synth/units.h"

namespace baucua::sound {

DiceRattle::DiceRattle(NoiseLcg& noise, BowlLanding& bowl) : clickDecay_(std::exp(-1.0 / (0.0008 * kFs))) {
  int die = 0;
  double t = 0.50;
  // Gaps run from 11 to 35 ms, so nine clicks could reach 0.78 s; the time bound then ends the
  // rattle early.
  for (int k = 0; k < 9 && t < 0.74; ++k) {
    const double amp = (1.0 - 0.075 * k) * (0.65 + 0.35 * noise.unit());
    // Moves on one die, or two with chance 0.4, so no die knocks twice running: after die 2 comes
    // 0 or 1.
    die = (die + 1 + (noise.unit() < 0.4 ? 1 : 0)) % 3;
    knock_[size_t(die)].impulse(t, amp);
    bowl.knock(t, 0.04 * amp);
    click_.impulse(t, amp);
    t += 0.011 + 0.024 * noise.unit();
  }
}

double DiceRattle::tick(int i, NoiseLcg& noise) {
  clickEnv_ = clickEnv_ * clickDecay_ + click_.next(i);
  double rattle = 0.15 * clickEnv_ * noise.bipolar();
  for (size_t d = 0; d < dice_.size(); ++d) rattle += dice_[d].tick(knock_[d].next(i));
  return clickSoft_.tick(rattle);
}

}  // namespace baucua::sound
