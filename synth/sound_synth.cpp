// Bau Cua synth: the game's three sounds, each a mix of the parts in synth/.
//
// Effects are modal synthesis: two-pole resonators (one per vibration mode of
// the bowl, the plate or a die) struck by short impulses, plus filtered noise.
// The music is Karplus-Strong plucked strings with percussion, rendered into a
// circular buffer so that anything still ringing at the end of the loop
// continues from its start.
#include "synth/sound_synth.h"

#include <cstddef>

#include "synth/bowl_landing.h"
#include "synth/bowl_lift.h"
#include "synth/dice_rattle.h"
#include "synth/loop_buffer.h"
#include "synth/noise.h"
#include "synth/pcm.h"
#include "synth/room.h"
#include "synth/score.h"
#include "synth/string_renderer.h"
#include "synth/units.h"

namespace baucua::sound {
namespace {

constexpr double kEffectPeak = 23197;  // -3 dBFS
constexpr double kMusicPeak = 8000;    // about -12 dBFS
constexpr double kEffectFade = 0.08;   // seconds of fade to silence at an effect's end

}  // namespace

std::vector<int16_t> synthOpen() {
  const int n = samplesFor(kOpenSeconds);
  NoiseLcg noise(0x0B0E1001u);
  BowlLift lift(noise);
  std::vector<double> x(size_t(n), 0.0);
  for (int i = 0; i < n; ++i) x[size_t(i)] = lift.tick(i, noise);
  fadeTail(x, kEffectFade);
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
  fadeTail(x, kEffectFade);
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
