// Bau Cua synth: the music's circular buffer, one period of the loop.
#pragma once

#include <cstddef>
#include <vector>

namespace baucua::sound {

// The music is mixed in single precision: that halves the memory of the long
// loop, and filling fresh memory is a large part of the start-up time.
// Sample 0 follows the last sample: whatever is still ringing at the end of
// the loop is added in from its start.
using MusicBuffer = std::vector<float>;

// Sequential writer into the circular loop, from any start sample (negative
// or past the end wrap round). The loop must not be empty.
class LoopCursor {
 public:
  LoopCursor(MusicBuffer& loop, int start)
      : loop_(loop), n_(static_cast<int>(loop.size())), k_(((start % n_) + n_) % n_) {}
  void add(double v) {
    loop_[size_t(k_)] += static_cast<float>(v);
    if (++k_ == n_) k_ = 0;
  }

 private:
  MusicBuffer& loop_;
  int n_, k_;
};

// The mean of one period; taking it off keeps the loop periodic.
double periodMean(const MusicBuffer& loop);

}  // namespace baucua::sound
