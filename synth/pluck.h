// Bau Cua synth: a plucked string's voice and one pluck of it.
#pragma once

namespace baucua::sound {

// The sound of a string, the same for all its notes.
struct StringVoice {
  double loopTap;       // two-tap low-pass in the feedback loop, 0..0.5: higher is duller
  double t60;           // seconds for the fundamental to fall by 60 dB
  double pickPosition;  // fraction of the string from the bridge where it is plucked
  double exciteCutoff;  // Hz, of a two-pole low-pass: brightness of the pluck
};

// One note of the score.
struct Pluck {
  double note;      // MIDI number
  double start;     // seconds into the loop (wraps)
  double ring;      // seconds before the string is damped
  double level;
  double bendFrom;  // semitones below the note the string starts at; 0 for none
  bool vibrato;
};

inline constexpr int kMaxStringPeriod = 2048;  // samples; above any period used, bends included

}  // namespace baucua::sound
