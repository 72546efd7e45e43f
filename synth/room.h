// Bau Cua synth: the room the music is played in.
#pragma once

#include <array>
#include <vector>

#include "synth/loop_buffer.h"

namespace baucua::sound {

// Feedback-comb + all-pass room, applied to a periodic signal: it first runs
// over the loop's last seconds so that the tail of the end is already in the
// room when the start is processed; the result is periodic again. It runs at
// half the sample rate (the room is dark anyway), in blocks shorter than
// every delay with each stage over a whole block in turn, so that no sample
// waits on the one before it.
class Room {
 public:
  // Sends send * x through the room and adds wet times its answer to x;
  // with wet 0 it only fills the room. count must be even.
  void process(float* x, int count, double send, double wet);

 private:
  static constexpr int kBlock = 128;       // below every delay
  static constexpr unsigned kSize = 1024;  // power of two above every delay
  static constexpr unsigned kMask = kSize - 1;
  // In half-rate samples: 25 to 31 ms for the combs, 10 and 12.6 ms.
  static constexpr std::array<unsigned, 4> kCombLen{558, 594, 638, 678};
  static constexpr std::array<unsigned, 2> kAllpassLen{278, 221};
  static constexpr double kFeedback = 0.8;
  static constexpr double kDamp = 0.3;
  using Block = std::array<double, kBlock>;

  // The stages over the first m half-rate samples of one block, from the
  // write position w_: the combs read `in` and sum into `acc`, the
  // all-passes then diffuse `acc` in place, and mixBack adds the answer to
  // the block's 2 m full-rate samples x.
  void combs(const Block& in, Block& acc, int m);
  void allpasses(Block& acc, int m);
  void mixBack(float* x, const Block& acc, int m, double wet);

  // All delay lines, kSize each; on the heap, as start-up may run on a
  // thread with a small stack.
  std::vector<double> mem_ = std::vector<double>((kCombLen.size() + kAllpassLen.size()) * kSize);
  unsigned w_ = 0;
  double last_ = 0;  // previous half-rate output, for the interpolation
};

// The room over the whole loop, run first over the last 1.5 s so its state
// at the loop start is what the end of the loop leaves behind. loop.size()
// is even.
void addRoom(MusicBuffer& loop);

}  // namespace baucua::sound
