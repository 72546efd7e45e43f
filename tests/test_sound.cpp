// The synthesised sounds: their exact samples, lengths, levels, silence at
// the ends of the effects, and a music buffer that loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fair/digest.h"
#include "fair/encoding.h"
#include "synth/sound_synth.h"

namespace baucua::test {
namespace {

using namespace baucua::sound;

static_assert(kMusicSeconds >= 20.0, "the background loop is at least 20 s long");

size_t samplesFor(double seconds) { return size_t(std::lround(seconds * kSampleRate)); }

int peak(const std::vector<int16_t>& x) {
  int p = 0;
  for (int16_t s : x) p = std::max(p, std::abs(int(s)));
  return p;
}

// SHA-256 of the samples as 16-bit little-endian bytes, the data chunk of
// the WAV files tools/sound_dump writes.
std::string samplesDigest(const std::vector<int16_t>& x) {
  std::vector<uint8_t> bytes;
  bytes.reserve(2 * x.size());
  for (int16_t s : x) {
    bytes.push_back(uint8_t(uint16_t(s) & 0xFF));
    bytes.push_back(uint8_t(uint16_t(s) >> 8));
  }
  return fair::toHex(fair::sha256(bytes));
}

// The sounds are deterministic: any change to a sample is a change to the
// sound and must come with new sums here. The sums hold with or without
// optimisation, as the synthesis uses no fused or reassociated arithmetic;
// they also depend on the maths library's sin, exp and the like.
TEST(Sound, EachSoundIsExactlyTheKnownSamples) {
  struct Case {
    const char* name;
    std::vector<int16_t> (*synth)();
    const char* sha256;
  };
  const Case cases[] = {
      {"open", synthOpen, "1432e35cd5d79b445fee29345a58191cc1d7d91dc704514e90e5acc6334c52c1"},
      {"close", synthClose, "35036ae37985a3dd3361d9a137ee6970061f4d693589088989618222cbc12c0e"},
      {"music", synthMusic, "2f5a8494437905a7f3fffde3a0c491ba0afdf80c1a17b4e9c6adeb898ec48e1c"},
  };
  for (const Case& c : cases) EXPECT_EQ(samplesDigest(c.synth()), c.sha256) << c.name;
}

TEST(Sound, EachSoundHasItsLengthLevelAndQuietEnds) {
  struct Case {
    const char* name;
    std::vector<int16_t> samples;
    double seconds;
    int peakLo, peakHi;
    bool effect;
  };
  const std::vector<Case> cases{
      {"open", synthOpen(), kOpenSeconds, 20000, 26000, true},
      {"close", synthClose(), kCloseSeconds, 20000, 26000, true},
      {"music", synthMusic(), kMusicSeconds, 7000, 9000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.samples.size(), samplesFor(c.seconds));
    const int p = peak(c.samples);
    EXPECT_GE(p, c.peakLo);
    EXPECT_LE(p, c.peakHi);
    if (!c.effect) continue;
    EXPECT_EQ(c.samples.front(), 0);
    EXPECT_EQ(c.samples.back(), 0);
    double tail = 0;
    const size_t n = samplesFor(0.05);
    for (size_t i = c.samples.size() - n; i < c.samples.size(); ++i) tail += double(c.samples[i]) * c.samples[i];
    EXPECT_LT(std::sqrt(tail / double(n)), 0.01 * p) << "does not die away";
  }
  EXPECT_EQ(synthClose(), cases[1].samples) << "not the same from run to run";
}

TEST(Sound, MusicLoopsWithoutAClick) {
  const std::vector<int16_t> x = synthMusic();
  const size_t n = x.size();
  auto at = [&](long i) { return double(x[size_t((i % long(n) + long(n)) % long(n))]); };
  // The steps and bends across the seam must be ordinary for this signal.
  std::vector<double> d1, d2;
  for (long i = 0; i + 2 < long(n); ++i) {
    d1.push_back(std::abs(at(i + 1) - at(i)));
    d2.push_back(std::abs(at(i + 2) - 2 * at(i + 1) + at(i)));
  }
  auto p99 = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() * 99 / 100), v.end());
    return v[v.size() * 99 / 100];
  };
  const long last = long(n) - 1;
  EXPECT_LE(std::abs(at(0) - at(last)), p99(d1));
  EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(last)), p99(d2));
  EXPECT_LE(std::abs(at(0) - 2 * at(last) + at(last - 1)), p99(d2));
}

}  // namespace
}  // namespace baucua::test
