// Bau Cua synth: the plucked strings of the music.
#include "synth/string_renderer.h"

#include <algorithm>
#include <cmath>

#include "synth/string_note.h"

namespace baucua::sound {

void StringRenderer::render(MusicBuffer& loop, const Pluck& p, const StringVoice& v, NoiseLcg& noise) {
  std::fill(line_.begin(), line_.begin() + kHistory, 0.0);
  const int len = std::min(samplesFor(p.ring), samplesFor(kMaxRing));
  StringNote note(p, v, len, line_.data() + kHistory, fade_, noise);
  note.mixInto(loop, samplesFor(p.start));
}

// Damping of a string at the end of its ring: a raised-cosine fade.
std::vector<double> StringRenderer::makeFade() {
  std::vector<double> f(size_t(samplesFor(0.04)));
  for (size_t k = 0; k < f.size(); ++k) f[k] = 0.5 * (1.0 + std::cos(kPi * double(k + 1) / double(f.size())));
  return f;
}

}  // namespace baucua::sound
