// Bau Cua synth: the music's circular buffer, one period of the loop.
#include "synth/loop_buffer.h"

namespace baucua::sound {

double periodMean(const MusicBuffer& loop) {
  double sum0 = 0, sum1 = 0;  // two sums, so the adds are two chains
  for (size_t i = 0; i + 1 < loop.size(); i += 2) sum0 += double(loop[i]), sum1 += double(loop[i + 1]);
  if (loop.size() % 2) sum0 += double(loop.back());
  return (sum0 + sum1) / double(loop.size());
}

}  // namespace baucua::sound
