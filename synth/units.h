// Bau Cua synth: sample time and pitch, the units every part works in.
#pragma once

#include <cmath>

#include "synth/sound_synth.h"

namespace baucua::sound {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kFs = kSampleRate;  // samples per second, as a double

// The sample nearest to `seconds` from the start.
inline int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kFs)); }

// Hz of a MIDI note number (69 is A4, 440 Hz; fractions are cents / 100).
inline double midiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

}  // namespace baucua::sound
