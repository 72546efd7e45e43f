// Bau Cua synth: the game's sounds, synthesised at start-up. This header is
// the synthesiser's whole interface; the other headers in synth/ are its parts.
//
// Every sound is computed from scratch, with no recordings, by deterministic
// code: the same build gives the same samples on every run. All three
// together take a few tens of milliseconds with optimisation on; each call
// allocates and returns a fresh buffer and shares no state, so calls may run
// on any thread, also concurrently.
#pragma once

#include <cstdint>
#include <vector>

namespace baucua::sound {

inline constexpr int kSampleRate = 44100;      // Hz, mono, signed 16-bit
inline constexpr double kOpenSeconds = 0.8;    // lifting the bowl off the plate
inline constexpr double kCloseSeconds = 0.9;   // bowl set down on the plate + dice rattle
inline constexpr double kMusicSeconds = 24.0;  // background loop

// Porcelain "tink" and scrape as the rim leaves the plate, with a soft whoosh
// of the lift; decays to exactly zero at the end. Peak about -3 dBFS.
// Exactly round(kOpenSeconds * kSampleRate) samples.
std::vector<int16_t> synthOpen();

// Fuller, lower ceramic clonk of the bowl landing, then from about 0.5 s a
// short rattle of the three dice inside; decays to exactly zero at the end.
// Peak about -3 dBFS. Exactly round(kCloseSeconds * kSampleRate) samples.
std::vector<int16_t> synthClose();

// Festive pentatonic loop (plucked zither lead, plucked bass, soft drone,
// drum and woodblock). Peak about -12 dBFS so it sits under the effects.
// Exactly round(kMusicSeconds * kSampleRate) samples. The buffer is one period
// of a periodic signal: sample 0 follows the last sample as smoothly as any
// two neighbours inside, so it loops without a click.
std::vector<int16_t> synthMusic();

}  // namespace baucua::sound
