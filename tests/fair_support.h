// Test support for fair rounds: a top seed of our choosing, the seeds that
// draw the faces a test plays, scratch files,
// and running commands (the game's verify, tools/check_dice.py).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bet_board/round_json.h"
#include "engine/random.h"
#include "fair/chain.h"
#include "fair/digest.h"
#include "fair/round.h"
#include "fair/verify.h"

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

// Seeds under which a fair table draws the faces a test plays, round by
// round. Nobody can choose an outcome; a test can only own the random
// source, so it knows the whole chain and searches it: the top seed is the
// first SHA-256("baucua test top seed N"), N = 0, 1, ..., whose round 1 (drawn
// at scene start, empty player seed) gives rounds[0]; each later round k is
// given by the first player seed "t1", "t2", ... that draws rounds[k - 1]
// from that chain. A test hands `top` to the table's fill() and sets
// seedFor(k) while the bowl is open before the close that draws round k.
struct DrawPlan {
  fair::Digest top{};
  std::vector<std::string> playerSeeds;  // [k - 2]: the one for round k, k >= 2

  explicit DrawPlan(const std::vector<fair::Faces>& rounds) {
    if (rounds.empty() || int(rounds.size()) > fair::Chain::kLength)
      throw std::logic_error("a plan has 1 to " + std::to_string(fair::Chain::kLength) + " rounds");
    std::vector<fair::Digest> chain;  // chain[k] = s[k]
    for (int n = 0; chain.empty() || fair::deriveFaces(chain[1], "", 1) != rounds[0]; ++n) {
      const std::string text = "baucua test top seed " + std::to_string(n);
      top = fair::sha256({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
      chain = chainOf(top);
    }
    for (size_t k = 2; k <= rounds.size(); ++k) {
      std::string seed;
      for (int n = 1; seed.empty() || fair::deriveFaces(chain[k], seed, int(k)) != rounds[k - 1]; ++n)
        seed = "t" + std::to_string(n);
      playerSeeds.push_back(seed);
    }
  }
  // The player seed to be in force at round `round`'s draw; "" for round 1
  // and past the plan.
  std::string seedFor(int round) const {
    return round >= 2 && size_t(round - 2) < playerSeeds.size() ? playerSeeds[size_t(round - 2)] : "";
  }

 private:
  static std::vector<fair::Digest> chainOf(const fair::Digest& top) {
    std::vector<fair::Digest> s(fair::Chain::kLength + 1);
    s.back() = top;
    for (size_t i = s.size() - 1; i > 0; --i) s[i - 1] = fair::sha256(s[i]);
    return s;
  }
};

// verify on one file as the game runs it, with the bet board's check of
// the stakes on round lines.
inline int verifyJournal(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  const fair::ExtraCheck checks[] = {bets::checkRoundStakes};
  const std::filesystem::path files[] = {file};
  return fair::verifyJournals(files, checks, out, err);
}

// A fresh folder for the running test and process (two builds may run the
// same test at once), removed by the next run of the same test.
// The scratch folders this test program made, removed when it ends.
struct ScratchFolders {
  std::vector<std::filesystem::path> made;
  ~ScratchFolders() {
    std::error_code ec;
    for (const auto& dir : made) std::filesystem::remove_all(dir, ec);
  }
};
inline ScratchFolders& scratchFolders() {
  static ScratchFolders folders;
  return folders;
}

// A fresh folder of the running test's own, gone when the program ends.
inline std::filesystem::path scratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("baucua_fair." + name + "." + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  scratchFolders().made.push_back(dir);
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
