// Bau Cua synth: the plucked strings of the music.
#pragma once

#include <cstddef>
#include <vector>

#include "synth/loop_buffer.h"
#include "synth/noise.h"
#include "synth/pluck.h"
#include "synth/units.h"

namespace baucua::sound {

// Renders Karplus-Strong strings into the circular loop buffer; owns the
// working memory that the notes share.
class StringRenderer {
 public:
  static constexpr double kMaxRing = 2.0;  // seconds; a longer ring is cut to it

  // Adds the pluck, sounding with voice v, into the loop; draws its
  // excitation from noise.
  void render(MusicBuffer& loop, const Pluck& p, const StringVoice& v, NoiseLcg& noise);

 private:
  static constexpr int kHistory = kMaxStringPeriod + 2;
  static std::vector<double> makeFade();
  const std::vector<double> fade_ = makeFade();
  // On the heap: start-up may run on a thread with a small stack.
  std::vector<double> line_ = std::vector<double>(size_t(kHistory + samplesFor(kMaxRing)));
};

}  // namespace baucua::sound
