// Bau Cua synth: from a mixed clip to 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

namespace baucua::sound {

// Raised-cosine fade over the last `seconds`, ending at exactly zero.
void fadeTail(std::vector<double>& x, double seconds);

// Scales x, less a constant offset, so that its largest magnitude is
// peakTarget (at most 32767), and rounds to the nearest 16-bit sample. A
// silent x gives silence.
std::vector<int16_t> toPcm(const std::vector<double>& x, double peakTarget, double offset = 0);
std::vector<int16_t> toPcm(const std::vector<float>& x, double peakTarget, double offset = 0);

}  // namespace baucua::sound
