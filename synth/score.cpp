// Bau Cua synth: the tune, when each string is plucked and each drum struck.
#include "synth/score.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "synth/loop_sine.h"
#include "synth/percussion.h"
#include "synth/units.h"

namespace baucua::sound {
namespace {

// The buffer starts a sixteenth before the first downbeat, so its ends fall
// between onsets, where only ringing decays cross the seam.
constexpr double kLeadIn = kEighth / 2;

// Onset time of the grid position `seconds`, a little loosened like a player's.
double onset(double seconds, NoiseLcg& noise) { return kLeadIn + seconds + 0.004 * noise.bipolar(); }

// MIDI: G4 67, A4 69, C5 72, D5 74, E5 76, G5 79, A5 81, C6 84.
struct MelodyNote {
  int bar, eighth, length, note, bendFrom;  // length in eighths, bendFrom in semitones
  bool vibrato;
};
constexpr MelodyNote kMelody[] = {
    {0, 0, 2, 72, 0, false}, {0, 2, 1, 74, 0, false}, {0, 3, 1, 76, 0, false}, {0, 4, 2, 79, 0, false},
    {0, 6, 2, 76, 0, false},
    {1, 0, 1, 74, 0, false}, {1, 1, 1, 76, 0, false}, {1, 2, 1, 74, 0, false}, {1, 3, 1, 72, 0, false},
    {1, 4, 2, 69, 0, false}, {1, 6, 2, 72, 0, false},
    {2, 0, 2, 74, 0, false}, {2, 2, 1, 76, 0, false}, {2, 3, 1, 79, 0, false}, {2, 4, 2, 81, 0, false},
    {2, 6, 2, 79, 0, false},
    {3, 0, 3, 76, 2, false}, {3, 3, 1, 74, 0, false}, {3, 4, 4, 76, 0, true},
    {4, 0, 2, 79, 0, false}, {4, 2, 1, 81, 0, false}, {4, 3, 1, 79, 0, false}, {4, 4, 2, 76, 0, false},
    {4, 6, 2, 74, 0, false},
    {5, 0, 1, 72, 0, false}, {5, 1, 1, 74, 0, false}, {5, 2, 2, 76, 0, false}, {5, 4, 2, 74, 0, false},
    {5, 6, 2, 72, 0, false},
    {6, 0, 2, 69, 0, false}, {6, 2, 1, 72, 0, false}, {6, 3, 1, 74, 0, false}, {6, 4, 2, 76, 0, false},
    {6, 6, 2, 79, 0, false},
    {7, 0, 6, 74, 2, true}, {7, 6, 1, 72, 0, false}, {7, 7, 1, 74, 0, false},
    {8, 0, 2, 76, 0, false}, {8, 2, 2, 79, 0, false}, {8, 4, 2, 81, 0, false}, {8, 6, 2, 84, 3, false},
    {9, 0, 1, 81, 0, false}, {9, 1, 1, 79, 0, false}, {9, 2, 2, 76, 0, false}, {9, 4, 4, 79, 0, true},
    {10, 0, 2, 81, 0, false}, {10, 2, 1, 79, 0, false}, {10, 3, 1, 76, 0, false}, {10, 4, 2, 74, 0, false},
    {10, 6, 1, 76, 0, false}, {10, 7, 1, 74, 0, false},
    {11, 0, 6, 72, 0, true}, {11, 7, 1, 69, 0, false},
    // Octave doublings under long notes, as the zither player's thumb adds.
    {3, 4, 4, 64, 0, false}, {7, 0, 6, 62, 0, false}, {11, 0, 6, 60, 0, false},
};
// Bass root of each bar; its fifth follows on beat 3.
constexpr int kBassRoot[kBars] = {48, 45, 43, 48, 48, 45, 50, 43, 48, 45, 43, 48};

// A string plucked again stops its previous ringing, also across the seam.
void dampRestruck(std::vector<Pluck>& plucks) {
  for (Pluck& p : plucks) {
    for (const Pluck& q : plucks) {
      if (&p == &q || q.note != p.note) continue;
      double gap = q.start - p.start;
      if (gap <= 0) gap += kLoopSeconds;
      p.ring = std::min(p.ring, gap + 0.02);
    }
  }
}

}  // namespace

// The glissando runs over the strings C4 D4 E4 G4 into the A4 pickup.
std::vector<Pluck> leadPlucks(NoiseLcg& noise) {
  std::vector<Pluck> lead;
  for (const MelodyNote& m : kMelody) {
    const double start = onset((m.bar * 8 + m.eighth) * kEighth, noise);
    const double ring = std::clamp(m.length * kEighth + 0.55, 0.8, 1.8);
    const double level = (m.note < 67 ? 0.45 : 1.0) * (0.85 + 0.15 * noise.unit());
    lead.push_back({double(m.note), start, ring, level, double(m.bendFrom), m.vibrato});
  }
  const int gliss[] = {60, 62, 64, 67};
  for (int k = 0; k < 4; ++k)
    lead.push_back({double(gliss[k]), kLeadIn + (11 * 8 + 6) * kEighth + 0.05 * k, 0.9, 0.35 + 0.05 * k, 0, false});
  dampRestruck(lead);
  return lead;
}

std::vector<Pluck> bassPlucks(NoiseLcg& noise) {
  std::vector<Pluck> bass;
  for (int bar = 0; bar < kBars; ++bar) {
    const double t = bar * 8 * kEighth;
    const int root = kBassRoot[bar];
    bass.push_back({double(root), onset(t, noise), 4 * kEighth + 0.05, 1.0, 0, false});
    bass.push_back({double(root + 7), onset(t + 4 * kEighth, noise), 4 * kEighth + 0.05, 0.7, 0, false});
  }
  return bass;
}

void addPercussion(MusicBuffer& loop, NoiseLcg& noise) {
  const std::vector<double> drumTone = makeDrumTone();
  for (int bar = 0; bar < kBars; ++bar) {
    const double t = bar * 8 * kEighth;
    addDrum(loop, drumTone, onset(t, noise), 0.4, noise);
    addDrum(loop, drumTone, onset(t + 4 * kEighth, noise), 0.28, noise);
    if (bar % 4 == 3) {
      addDrum(loop, drumTone, onset(t + 6 * kEighth, noise), 0.2, noise);
      addDrum(loop, drumTone, onset(t + 7 * kEighth, noise), 0.28, noise);
    }
    addWoodblock(loop, onset(t + 2 * kEighth, noise), 1250, 0.28);
    addWoodblock(loop, onset(t + 6 * kEighth, noise), 1250, 0.28);
    if (bar % 2 == 1) addWoodblock(loop, onset(t + 3 * kEighth, noise), 880, 0.2);
    if (bar % 4 == 0) addCymbal(loop, onset(t, noise), 0.12, noise);
  }
}

void addDrone(MusicBuffer& loop) {
  const int n = static_cast<int>(loop.size());
  constexpr int kEnvelopeStep = 256;
  std::vector<double> swell(size_t(n / kEnvelopeStep + 1));
  for (size_t k = 0; k < swell.size(); ++k)
    swell[k] = 0.05 * (0.75 + 0.25 * std::sin(2 * kPi * 3.0 * double(k * kEnvelopeStep) / n));
  addLoopSinePair(loop, std::lround(midiHz(36) * kLoopSeconds), 1.0, std::lround(midiHz(43) * kLoopSeconds), 0.6,
                  swell, kEnvelopeStep);
}

}  // namespace baucua::sound
