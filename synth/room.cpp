// Bau Cua synth: the room the music is played in.
#include "synth/room.h"

#include <algorithm>
#include <cstddef>

#include "synth/units.h"

namespace baucua::sound {

void Room::process(float* x, int count, double send, double wet) {
  Block in{}, acc{};
  const int half = count / 2;
  for (int start = 0; start < half; start += kBlock) {
    const int m = std::min(kBlock, half - start);
    float* block = x + 2 * start;
    for (int k = 0; k < m; ++k) {
      // Averages each full-rate pair into one half-rate sample, read before mixBack adds the
      // room's answer to the same block.
      in[size_t(k)] = 0.5 * send * (double(block[2 * k]) + double(block[2 * k + 1]));
      acc[size_t(k)] = 0;
    }
    combs(in, acc, m);
    allpasses(acc, m);
    mixBack(block, acc, m, wet);
    // Advances only after every stage, since all of them index from the same w_.
    w_ += unsigned(m);
  }
}

void Room::combs(const Block& in, Block& acc, int m) {
  for (size_t c = 0; c < kCombLen.size(); ++c) {
    double* line = mem_.data() + c * kSize;
    const unsigned len = kCombLen[c];
    for (int k = 0; k < m; ++k) {
      const unsigned w = (w_ + unsigned(k)) & kMask;
      const double y = line[(w - len) & kMask];
      // Damping by a two-tap average.
      const double damped = y * (1.0 - kDamp) + line[(w - len - 1) & kMask] * kDamp;
      // The damping weights sum to 1, so the loop gain never exceeds kFeedback and the echoes die
      // away.
      line[w] = in[size_t(k)] + damped * kFeedback;
      acc[size_t(k)] += y;
    }
  }
}

void Room::allpasses(Block& acc, int m) {
  for (size_t a = 0; a < kAllpassLen.size(); ++a) {
    double* line = mem_.data() + (kCombLen.size() + a) * kSize;
    const unsigned len = kAllpassLen[a];
    for (int k = 0; k < m; ++k) {
      const unsigned w = (w_ + unsigned(k)) & kMask;
      const double b = line[(w - len) & kMask];
      // Must come before the next line, which overwrites the input held in acc.
      line[w] = acc[size_t(k)] + b * 0.5;
      acc[size_t(k)] = b - acc[size_t(k)];
    }
  }
}

// Back to the full rate by linear interpolation.
void Room::mixBack(float* x, const Block& acc, int m, double wet) {
  for (int k = 0; k < m; ++k) {
    const double r = acc[size_t(k)];
    // With last_ 2 and r 4, the pair gains wet * 3, then wet * 4.
    x[2 * k] += static_cast<float>(wet * 0.5 * (last_ + r));
    x[2 * k + 1] += static_cast<float>(wet * r);
    last_ = r;
  }
}

void addRoom(MusicBuffer& loop) {
  const int n = static_cast<int>(loop.size());
  Room room;
  constexpr double kSend = 0.1, kWet = 0.3;
  const int warm = samplesFor(1.5) / 2 * 2;
  // Wet 0 leaves the samples dry for the second pass. In 1.5 s the longest comb recirculates about
  // 48 times, and 0.8^48 is about 0.00002, so starting from empty lines hardly matters.
  room.process(loop.data() + (n - warm), warm, kSend, 0.0);
  room.process(loop.data(), n, kSend, kWet);
}

}  // namespace baucua::sound
