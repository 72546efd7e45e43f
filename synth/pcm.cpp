// Bau Cua synth: from a mixed clip to 16-bit samples.
#include "synth/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "synth/units.h"

namespace baucua::sound {
namespace {

struct Extremes {
  double hi, lo;
};

// The largest sample and the smallest, with 0 counted among the samples.
template <class Sample>
Extremes extremes(const std::vector<Sample>& x) {
  // Four running extremes so the scan is not one long dependency chain.
  double hi0 = 0, hi1 = 0, hi2 = 0, hi3 = 0, lo0 = 0, lo1 = 0, lo2 = 0, lo3 = 0;
  const size_t whole = x.size() - x.size() % 4;
  for (size_t i = 0; i < whole; i += 4) {
    hi0 = std::max(hi0, double(x[i])), lo0 = std::min(lo0, double(x[i]));
    hi1 = std::max(hi1, double(x[i + 1])), lo1 = std::min(lo1, double(x[i + 1]));
    hi2 = std::max(hi2, double(x[i + 2])), lo2 = std::min(lo2, double(x[i + 2]));
    hi3 = std::max(hi3, double(x[i + 3])), lo3 = std::min(lo3, double(x[i + 3]));
  }
  for (size_t i = whole; i < x.size(); ++i) hi0 = std::max(hi0, double(x[i])), lo0 = std::min(lo0, double(x[i]));
  return {std::max(std::max(hi0, hi1), std::max(hi2, hi3)), std::min(std::min(lo0, lo1), std::min(lo2, lo3))};
}

template <class Sample>
std::vector<int16_t> scaledToPcm(const std::vector<Sample>& x, double peakTarget, double offset) {
  const Extremes e = extremes(x);
  const double hi = e.hi - offset;
  const double lo = e.lo - offset;
  const double peak = std::max(std::fabs(hi), std::fabs(lo));
  const double scale = peak > 0 ? peakTarget / peak : 0;
  // Offset to positive so that truncation rounds to nearest, with no branch.
  const double bias = 32768.5 - offset * scale;
  std::vector<int16_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double v = std::min(std::max(double(x[i]) * scale + bias, 1.0), 65535.0);
    out[i] = static_cast<int16_t>(static_cast<int>(v) - 32768);
  }
  return out;
}

}  // namespace

void fadeTail(std::vector<double>& x, double seconds) {
  const int n = static_cast<int>(x.size());
  const int len = std::min(n, samplesFor(seconds));
  for (int i = 0; i < len; ++i) {
    const double u = double(i + 1) / len;  // reaches 1 on the last sample
    x[size_t(n - len + i)] *= 0.5 * (1.0 + std::cos(kPi * u));
  }
}

std::vector<int16_t> toPcm(const std::vector<double>& x, double peakTarget, double offset) {
  return scaledToPcm(x, peakTarget, offset);
}

std::vector<int16_t> toPcm(const std::vector<float>& x, double peakTarget, double offset) {
  return scaledToPcm(x, peakTarget, offset);
}

}  // namespace baucua::sound
