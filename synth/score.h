// Bau Cua synth: the tune, when each string is plucked and each drum struck.
#pragma once

#include <vector>

#include "synth/loop_buffer.h"
#include "synth/noise.h"
#include "synth/pluck.h"
#include "synth/sound_synth.h"

namespace baucua::sound {

// 120 beats per minute, 12 bars of 4/4 on an eighth-note grid; 24 s.
inline constexpr double kEighth = 0.25;  // seconds
inline constexpr int kBars = 12;
inline constexpr double kLoopSeconds = kBars * 8 * kEighth;
static_assert(kLoopSeconds <= kMusicSeconds + 1e-9 && kLoopSeconds >= kMusicSeconds - 1e-9);
static_assert(static_cast<long>(kLoopSeconds * kSampleRate + 0.5) % 2 == 0, "the room runs on sample pairs");

// The zither's part in C major pentatonic: the melody, then an upward
// glissando into the pickup that leads back to the first bar. Draws the
// players' looseness of timing and level from noise.
std::vector<Pluck> leadPlucks(NoiseLcg& noise);

// The bass: each bar's root, then its fifth on beat 3.
std::vector<Pluck> bassPlucks(NoiseLcg& noise);

// Drum on beats 1 and 3 with a pickup at phrase ends; woodblock on the
// off-beats; a light cymbal opening each phrase.
void addPercussion(MusicBuffer& loop, NoiseLcg& noise);

// Soft drone on C and G, swelling with a period of a third of the loop.
void addDrone(MusicBuffer& loop);

}  // namespace baucua::sound
