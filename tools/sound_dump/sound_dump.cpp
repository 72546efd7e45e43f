// Bau Cua tool: writes the synthesised sounds as WAV files for inspection.
//
// Usage: sound_dump DIR
// Writes DIR/open.wav, DIR/close.wav and DIR/music.wav (mono, 16-bit PCM)
// and prints each sound's length, peak and RMS, and the synthesis times.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "synth/sound_synth.h"

namespace {

// Appends the low `bytes` bytes of v, least significant first, whatever the host's byte order:
// putLe(b, 16, 2) adds 0x10 then 0x00.
void putLe(std::vector<char>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Plain RIFF/WAVE: PCM format 1, one channel, 16 bits per sample.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const uint32_t rate = baucua::sound::kSampleRate;
  std::vector<char> b;
  b.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) b.push_back(c);
  // The RIFF size leaves out its own 8-byte chunk header, so it is the 44 header bytes less 8,
  // plus the samples.
  putLe(b, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) b.push_back(c);
  putLe(b, 16, 4);        // fmt chunk size
  putLe(b, 1, 2);         // PCM
  putLe(b, 1, 2);         // channels
  putLe(b, rate, 4);      // sample rate
  putLe(b, rate * 2, 4);  // byte rate
  putLe(b, 2, 2);         // block align
  putLe(b, 16, 2);        // bits per sample
  for (char c : std::string("data")) b.push_back(c);
  putLe(b, dataBytes, 4);
  // Going through uint16_t keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE
  // FF.
  for (int16_t s : samples) putLe(b, static_cast<uint16_t>(s), 2);
  std::ofstream f(path, std::ios::binary);
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
  // A failed open leaves the stream in a failed state, so the write does nothing and this gives
  // false.
  return static_cast<bool>(f);
}

void report(const char* name, const std::vector<int16_t>& s, double ms) {
  int peak = 0;
  double sum = 0;
  for (int16_t v : s) {
    // Widening to int first lets -32768 count as 32768, which int16_t cannot hold.
    peak = std::max(peak, std::abs(int(v)));
    sum += double(v) * v;
  }
  const double rms = s.empty() ? 0 : std::sqrt(sum / double(s.size()));
  // Levels are relative to 32768, so a peak of 16384 prints as -6.02 dBFS. The floors of 1 and
  // 1e-9 keep log10 from taking zero when a sound is silent or empty; its peak then reads -90.31.
  std::printf("%-6s %8zu samples %7.3f s  peak %5d (%6.2f dBFS)  rms %8.1f (%6.2f dBFS)  first %6d last %6d  %7.2f ms\n",
              name, s.size(), double(s.size()) / baucua::sound::kSampleRate, peak,
              20 * std::log10(std::max(peak, 1) / 32768.0), rms, 20 * std::log10(std::max(rms, 1e-9) / 32768.0),
              s.empty() ? 0 : s.front(), s.empty() ? 0 : s.back(), ms);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  // Calls fn once, hands back its samples and stores the elapsed milliseconds in ms.
  auto timed = [](auto fn, double& ms) {
    const auto t0 = Clock::now();
    auto out = fn();
    ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return out;
  };
  double msOpen = 0, msClose = 0, msMusic = 0;
  const auto open = timed(baucua::sound::synthOpen, msOpen);
  const auto close = timed(baucua::sound::synthClose, msClose);
  const auto music = timed(baucua::sound::synthMusic, msMusic);

  // Reporting comes before any writing, so the figures appear even when DIR cannot be written.
  report("open", open, msOpen);
  report("close", close, msClose);
  report("music", music, msMusic);
  std::printf("total synth time %.2f ms\n", msOpen + msClose + msMusic);

  const std::string dir = argv[1];
  bool ok = writeWav(dir + "/open.wav", open);
  // writeWav stands left of && so that it still runs after an earlier file has failed.
  ok = writeWav(dir + "/close.wav", close) && ok;
  ok = writeWav(dir + "/music.wav", music) && ok;
  if (!ok) {
    std::fprintf(stderr, "could not write the WAV files into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
