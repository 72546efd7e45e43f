// Bau Cua synth: the bowl set down on the plate, the instrument of the close.
#pragma once

#include <array>

#include "synth/filters.h"
#include "synth/force_track.h"
#include "synth/noise.h"
#include "synth/phasor.h"
#include "synth/resonator.h"
#include "synth/units.h"

namespace baucua::sound {

// The landing's contacts {seconds, strength}: the main one, a rebound and a
// last settle.
inline constexpr std::array<std::array<double, 2>, 3> kLandingHits{{{0.003, 1.0}, {0.021, 0.30}, {0.033, 0.10}}};

// The low body of the landing felt through the table: a sine falling from
// 160 Hz towards 100 Hz, struck at sample `start`, decaying.
class LandingThump {
 public:
  explicit LandingThump(int start);
  // Sample i; calls must come with i = 0, 1, 2, ...
  double tick(int i);

 private:
  int start_, glideEnd_;
  Phasor osc_;
  const double decay_;
  double amp_ = 0;
};

// The whole bowl sounds as it lands: lower, fuller modes than the lifted rim,
// damped quickly because it now rests on the plate, which answers with its
// own modes. Also the hiss of the contact and the thump through the table.
class BowlLanding {
 public:
  BowlLanding();
  // A further impulse of height amp on the bowl at t seconds; all come
  // before the first tick.
  void knock(double t, double amp) { force_.impulse(t, amp); }
  // Sample i; calls must come with i = 0, 1, 2, ...
  double tick(int i, NoiseLcg& noise);

 private:
  ModalBody bowl_{{905, 0.20, 1.00}, {911, 0.19, 0.60}, {1610, 0.15, 0.80}, {1621, 0.14, 0.45},
                  {2700, 0.10, 0.55}, {4090, 0.06, 0.30}, {5630, 0.035, 0.15}};
  ModalBody plate_{{620, 0.13, 0.55}, {1340, 0.09, 0.35}, {2310, 0.06, 0.20}};
  ForceTrack force_, contact_;
  LandingThump thump_{samplesFor(kLandingHits[0][0])};
  OnePoleLowpass contactSoft_{2500};
  const double contactDecay_;
  double contactEnv_ = 0;
};

}  // namespace baucua::sound
