// Bau Cua synth: sines that repeat exactly over the music's loop.
#include "synth/loop_sine.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "synth/units.h"

namespace baucua::sound {

// Each sine is four interleaved recursive oscillators (one per fourth
// sample), which keeps the dependency chains short.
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

}  // namespace baucua::sound
