// Test support for fair rounds: a top seed of our choosing, scratch files,
// and running commands (the game's verify, tools/check_dice.py).
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <sstream>
#include <string>

#include "engine/random.h"

namespace baucua::test {

// fill() hands out `top` and then top + 1, + 2, ... byte-wise, so every
// chain the source seeds is known in advance; range() is never asked for.
class TopSeedSource final : public engine::RandomSource {
 public:
  explicit TopSeedSource(std::array<uint8_t, 32> first) : next_(first) {}
  int range(int, int) override { throw std::logic_error("a fair table draws through fill() only"); }
  float rangeReal(float, float) override { throw std::logic_error("a fair table draws through fill() only"); }
  void fill(std::span<uint8_t> out) override {
    for (size_t i = 0; i < out.size(); ++i) out[i] = next_[i % next_.size()];
    for (uint8_t& b : next_) ++b;
    ++fills;
  }
  int fills = 0;

 private:
  std::array<uint8_t, 32> next_;
};

// The top seed of the published test vectors: bytes 00 01 ... 1f.
inline std::array<uint8_t, 32> vectorTopSeed() {
  std::array<uint8_t, 32> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(i);
  return t;
}

// A fresh folder for the running test, removed by the next run of the same test.
inline std::filesystem::path scratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("baucua_fair." + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void spit(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line in dir, capturing both streams.
inline Ran runIn(const std::filesystem::path& dir, const std::string& command) {
  const auto out = dir / "cmd.out", err = dir / "cmd.err";
  const std::string cmd = "cd '" + dir.string() + "' && " + command + " > '" + out.string() + "' 2> '" + err.string() + "'";
  const int raw = std::system(cmd.c_str());
  Ran r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

// A single-quoted shell word.
inline std::string shellWord(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace baucua::test
