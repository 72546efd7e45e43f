// Bau Cua synth: the music's percussion, each hit added into the loop.
#pragma once

#include <vector>

#include "synth/loop_buffer.h"
#include "synth/noise.h"

namespace baucua::sound {

// Small barrel drum. Its membrane tone, falling from about 170 Hz to 95 Hz
// over 0.32 s, is the same for every hit, so it is computed once.
std::vector<double> makeDrumTone();

// One drum hit at t seconds into the loop: the tone and a short muffled
// skin noise drawn from noise.
void addDrum(MusicBuffer& loop, const std::vector<double>& tone, double t, double level, NoiseLcg& noise);

// Woodblock at t seconds, its lower mode at freq Hz: two short wooden modes.
void addWoodblock(MusicBuffer& loop, double t, double freq, double level);

// Small cymbal at t seconds: bright inharmonic modes and a hiss drawn from
// noise, 0.6 s long.
void addCymbal(MusicBuffer& loop, double t, double level, NoiseLcg& noise);

}  // namespace baucua::sound
