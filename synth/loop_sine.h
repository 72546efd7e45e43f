// Bau Cua synth: sines that repeat exactly over the music's loop.
#pragma once

#include <vector>

#include "synth/loop_buffer.h"

namespace baucua::sound {

// Adds two sines that each make a whole number of cycles over the loop, so
// they meet themselves at the seam, under an envelope given every
// `envelopeStep` samples: envelope[i / envelopeStep] at sample i, so it needs
// loop.size() / envelopeStep + 1 values. The amplitudes are each sine's own.
void addLoopSinePair(MusicBuffer& loop, long cyclesA, double ampA, long cyclesB, double ampB,
                     const std::vector<double>& envelope, int envelopeStep);

}  // namespace baucua::sound
