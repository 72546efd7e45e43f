// Both checkers against journals made to fool or stall them: the table of
// tests/data/hostile_journals.txt through verifyJournals, `baucua verify`
// and tools/check_dice.py, each with one verdict; and paths that are not
// journals at all, several files in order, and output that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fair/encoding.h"
#include "fair/journal_lines.h"
#include "fair/room_seed.h"
#include "fair/verify.h"
#include "fair_support.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using namespace baucua::fair;

// The chain of a top seed, s[0] (the commitment) .. s[1000]; by default
// that of the published test vectors.
std::vector<Digest> vectorChain(const std::array<uint8_t, 32>& top = vectorTopSeed()) {
  std::vector<Digest> s(Chain::kLength + 1);
  std::copy(top.begin(), top.end(), s.back().begin());
  for (size_t i = s.size() - 1; i > 0; --i) s[i - 1] = sha256(s[i]);
  return s;
}

// The chains a journal in the table's notation draws on: [0] the table of
// the published test vectors, [2] a second table (top seed 80..9f);
// guests 1, 2, 3 of tops 20..3f (that of the vectors' u1), 40..5f (u2),
// 60..7f.
struct Chains {
  std::vector<Digest> tables[3], guests[4];
  explicit Chains(std::vector<Digest> table = vectorChain()) {
    const auto from = [](uint8_t first) {
      std::array<uint8_t, 32> top{};
      for (size_t i = 0; i < top.size(); ++i) top[i] = uint8_t(first + i);
      return vectorChain(top);
    };
    tables[0] = std::move(table), tables[2] = from(0x80);
    guests[1] = from(0x20), guests[2] = from(0x40), guests[3] = from(0x60);
  }
};

const char* const kGuestNames[] = {"", "An", "Binh", "Chi"};

// The members of round k of the table `chain` with the guests of `list`:
// "G" contributes its seed k, "G:J" its seed J, "-G" is missing; the
// contributions in the order listed, the player seed the room seed.
std::string roomMembers(const Chains& all, const std::vector<Digest>& chain, int k, std::istringstream list) {
  nlohmann::ordered_json extra{{"contributions", nlohmann::json::array()}};
  std::vector<Contribution> contributions;
  for (std::string item; list >> item;) {
    if (item[0] == '-') {
      extra["missing"].push_back(toHex(all.guests[std::stoi(item.substr(1))][0]));
      continue;
    }
    const size_t colon = item.find(':');
    const auto& g = all.guests[std::stoi(item.substr(0, colon))];
    const Digest& seed = g.at(size_t(colon == std::string::npos ? k : std::stoi(item.substr(colon + 1))));
    extra["contributions"].push_back({{"commitment", toHex(g[0])}, {"seed", toHex(seed)}});
    contributions.push_back({g[0], seed});
  }
  const std::string p = roomSeed(toHex(chain[0]), k, contributions);
  const std::string line = roundLine("2027-02-06T12:34:56.789Z", Reveal{toHex(chain[0]), k, chain.at(size_t(k)), p,
                                                                         deriveFaces(chain.at(size_t(k)), p, k)},
                                     extra)
                               .dump();
  return line.substr(1, line.size() - 2);
}

// The text of a journal in the table's notation (see the file's head),
// its @TABLE@ being that of `all.tables[0]`.
std::string expand(const std::string& text, const Chains& all) {
  const std::string time = "2027-02-06T12:34:56.789Z";
  const std::vector<Digest>* chain = &all.tables[0];  // that of the latest @TABLE@
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t at = text.find('@', i);
    out += text.substr(i, at - i);
    if (at == std::string::npos) break;
    const size_t end = text.find('@', at + 1);
    if (end == std::string::npos) throw std::invalid_argument("an @ without its closing @ in " + text);
    const std::string token = text.substr(at + 1, end - at - 1);
    i = end + 1;
    const size_t space = token.find(' '), space2 = token.find(' ', space + 1);
    const std::string word = token.substr(0, space);
    const long n = space == std::string::npos ? 0 : std::stol(token.substr(space + 1));
    const std::string rest = space2 == std::string::npos ? "" : token.substr(space2 + 1);
    if (word == "TABLE") {
      chain = &all.tables[size_t(n)];
      out += tableLine(time, "GamePlay", toHex((*chain)[0]), Chain::kLength).dump();
    } else if (word == "BOM") {
      out += "\xEF\xBB\xBF";
    } else if (word == "SEED") {
      out += toHex(chain->at(size_t(n)));
    } else if (word == "ROUND") {
      const Digest& seed = chain->at(size_t(n));
      const Reveal r{toHex((*chain)[0]), int(n), seed, rest, deriveFaces(seed, rest, int(n))};
      const std::string line = roundLine(time, r).dump();
      out += line.substr(1, line.size() - 2);
    } else if (word == "ROOM") {
      out += roomMembers(all, *chain, int(n), std::istringstream(rest));
    } else if (word == "GUEST") {
      out += toHex(all.guests[size_t(n)][0]);
    } else if (word == "GSEED") {
      out += toHex(all.guests[size_t(n)].at(size_t(std::stol(rest))));
    } else if (word == "JOIN") {
      out += nlohmann::ordered_json{{"v", 1}, {"event", "join"}, {"time", time}, {"name", kGuestNames[n]},
                                    {"commitment", toHex(all.guests[size_t(n)][0])}}
                 .dump();
    } else if (word == "LEAVE") {
      out += nlohmann::ordered_json{{"v", 1}, {"event", "leave"}, {"time", time},
                                    {"commitment", toHex(all.guests[size_t(n)][0])}, {"reason", rest}}
                 .dump();
    } else if (word == "REPEAT") {
      for (long k = 0; k < n; ++k) out += rest;
    } else {
      throw std::invalid_argument("no such notation: @" + token + "@");
    }
  }
  return out;
}

std::string expand(const std::string& text, const std::vector<Digest>& table) { return expand(text, Chains(table)); }

struct Case {
  std::string what;
  int status = 0;
  std::string says;     // in the error lines of every checker; "" for none at all
  std::string journal;  // expanded
};

std::vector<Case> hostileCases() {
  const Chains chains;
  std::istringstream in(slurp(fs::path(BAUCUA_SOURCE_DIR) / "tests/data/hostile_journals.txt"));
  std::vector<Case> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("==")) {
      // "== WHAT | STATUS | SAYS", SAYS perhaps empty.
      const size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
      const auto trimmed = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        return t.erase(t.find_last_not_of(' ') + 1);
      };
      cases.push_back({trimmed(line.substr(2, bar1 - 2)), std::stoi(line.substr(bar1 + 1, bar2 - bar1 - 1)),
                       trimmed(line.substr(bar2 + 1)), ""});
    } else if (!cases.empty() && !line.empty()) {
      cases.back().journal += expand(line, chains) + "\n";
    }
  }
  return cases;
}

struct Verdict {
  int status;
  std::string out, err;
};

// The journal at file through the three checkers.
std::vector<std::pair<std::string, Verdict>> verdicts(const fs::path& dir, const std::string& args) {
  std::ostringstream out, err;
  const int status = args.find(' ') == std::string::npos ? verifyJournal(dir / args, out, err) : -1;
  const Ran game = runIn(dir, std::string(BAUCUA_BINARY) + " verify " + args);
  const Ran py = runIn(dir, std::string("python3 ") + BAUCUA_SOURCE_DIR + "/tools/check_dice.py " + args);
  std::vector<std::pair<std::string, Verdict>> v{{"baucua verify", {game.status, game.out, game.err}},
                                                 {"check_dice.py", {py.status, py.out, py.err}}};
  if (status != -1) v.insert(v.begin(), {"verifyJournals", {status, out.str(), err.str()}});
  return v;
}

TEST(HostileJournals, BothCheckersGiveEachTheOneVerdictOfTheTable) {
  const auto dir = scratchDir();
  const std::vector<Case> cases = hostileCases();
  ASSERT_GE(cases.size(), 40u) << "the table did not read";
  for (const Case& c : cases) {
    spit(dir / "journal.jsonl", c.journal);
    const auto start = std::chrono::steady_clock::now();
    const auto all = verdicts(dir, "journal.jsonl");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0) << c.what;  // a forged chain once cost minutes
    for (const auto& [who, v] : all) {
      EXPECT_EQ(v.status, c.status) << c.what << ", " << who << "\n" << v.err;
      if (c.says.empty()) EXPECT_EQ(v.err, "") << c.what << ", " << who;
      else EXPECT_NE(v.err.find("baucua: " + c.says), std::string::npos) << c.what << ", " << who << "\n" << v.err;
      // The same words from both: what one says, the other says.
      EXPECT_EQ(v.out, all[0].second.out) << c.what << ", " << who;
      EXPECT_EQ(v.err, all[0].second.err) << c.what << ", " << who;
    }
  }
}

TEST(HostileJournals, SeveralFilesAreOneJournalInTheOrderGiven) {
  const auto dir = scratchDir();
  std::array<uint8_t, 32> otherTop{};
  otherTop.fill(7);
  const auto chain = vectorChain(), other = vectorChain(otherTop);
  const std::string otherCode = tableCode(toHex(other[0]));
  spit(dir / "a.jsonl", expand("@TABLE@\n{@ROUND 1 @}\n{@ROUND 2 x@}\n", chain));
  spit(dir / "b.jsonl", expand("@TABLE@\n{@ROUND 1 @}\n", other));
  {
    std::string t = expand("@TABLE@\n", other) + expand("{@ROUND 1 @}", other);
    const size_t f = t.find("\"faces\":[") + 9;
    t[f] = t[f] == '5' ? '0' : char(t[f] + 1);
    spit(dir / "bad-face.jsonl", t + "\n");
  }
  spit(dir / "cut.jsonl", expand("@TABLE@\n{@ROUND 1 @}\n{\"v\":1,\"ev", other));
  spit(dir / "first.jsonl", expand("@TABLE@\n{@ROUND 1 @}\n", chain));
  spit(dir / "rest.jsonl", expand("{@ROUND 2 @}\n{@ROUND 3 @}\n", chain));
  const struct {
    const char* args;
    int status;
    std::string out, says;  // says: in the error lines ("" for none)
  } cases[] = {
      {"a.jsonl b.jsonl", 0, "table 45CD-0D40: 2 rounds verified\ntable " + otherCode + ": 1 round verified\n", ""},
      {"a.jsonl a.jsonl", 1, "table 45CD-0D40: 2 rounds verified\ntable 45CD-0D40: 2 rounds verified\n",
       "a.jsonl: line 1: table 45CD-0D40: its commitment is that of the table at a.jsonl: line 1"},
      {"a.jsonl bad-face.jsonl", 1, "", "bad-face.jsonl: line 2: round 1: faces"},
      {"a.jsonl cut.jsonl", 0, "", "warning: cut.jsonl: line 3 is cut short"},
      {"cut.jsonl a.jsonl", 2, "", "cut.jsonl: line 3: not a journal line: not valid JSON"},
      {"a.jsonl nowhere.jsonl", 2, "", "cannot read nowhere.jsonl (No such file or directory)"},
      {"first.jsonl rest.jsonl", 0, "table 45CD-0D40: 3 rounds verified\n", ""},
      {"rest.jsonl first.jsonl", 1, "", "rest.jsonl: line 1: round 2: comes before any table line"},
  };
  for (const auto& c : cases) {
    const auto all = verdicts(dir, c.args);
    for (const auto& [who, v] : all) {
      EXPECT_EQ(v.status, c.status) << c.args << ", " << who << "\n" << v.err;
      if (!c.out.empty()) {
        EXPECT_EQ(v.out, c.out) << c.args << ", " << who;
      }
      if (c.says.empty()) EXPECT_EQ(v.err, "") << c.args << ", " << who;
      else EXPECT_NE(v.err.find("baucua: " + c.says), std::string::npos) << c.args << ", " << who << "\n" << v.err;
      EXPECT_EQ(v.err, all[0].second.err) << c.args << ", " << who;
    }
  }
}

// A folder, a FIFO with no writer, an endless device: one line and status
// 2 at once from both checkers, never a crash, a hang or growing memory.
TEST(HostileJournals, PathsThatAreNotJournalFilesAreRefusedAtOnce) {
  const auto dir = scratchDir();
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/zero", dir / "zero-link");
  spit(dir / "empty.jsonl", "");
  const std::string fix = "; give the path of a journal (.jsonl) file\n";
  const std::pair<const char*, std::string> cases[] = {
      {"folder", "cannot read folder (not a regular file (a folder))" + fix},
      {"fifo", "cannot read fifo (not a regular file (a FIFO))" + fix},
      {"/dev/zero", "cannot read /dev/zero (not a regular file (a character device))" + fix},
      {"zero-link", "cannot read zero-link (not a regular file (a character device))" + fix},
      {"nowhere", "cannot read nowhere (No such file or directory)" + fix},
      {"empty.jsonl", "empty.jsonl is empty, not a journal\n"},
  };
  for (const auto& [path, says] : cases) {
    const Ran game = runIn(dir, "timeout -s KILL 10 " + std::string(BAUCUA_BINARY) + " verify " + path);
    const Ran py = runIn(dir, "timeout -s KILL 10 python3 " + std::string(BAUCUA_SOURCE_DIR) +
                                  "/tools/check_dice.py " + path);
    for (const Ran& r : {game, py}) {
      EXPECT_EQ(r.status, 2) << path << "\n" << r.err;
      EXPECT_EQ(r.err, "baucua: " + says) << path;
    }
  }
}

TEST(HostileJournals, AVerdictThatCannotBeWrittenIsStatus1WithALine) {
  const auto dir = scratchDir();
  spit(dir / "journal.jsonl", expand("@TABLE@\n{@ROUND 1 @}\n", vectorChain()));
  for (const std::string& checker : {std::string(BAUCUA_BINARY) + " verify",
                                    "python3 " + std::string(BAUCUA_SOURCE_DIR) + "/tools/check_dice.py"}) {
    const Ran r = runIn(dir, "(" + checker + " journal.jsonl > /dev/full)");
    EXPECT_EQ(r.status, 1) << checker << "\n" << r.err;
    EXPECT_EQ(r.err, "baucua: cannot write the verdict to standard output (a full disk or a closed pipe?); "
                     "send it where it can be written\n")
        << checker;
  }
}

// The peak resident memory of a command, in kB.
long peakKbOf(const std::string& command) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int raw = 0;
  rusage usage{};
  ::wait4(pid, &raw, 0, &usage);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
  return usage.ru_maxrss;
}

// A journal of one round and one of 64, each round line 1 MB long: read
// whole, the long one would cost its 64 MB at least once more.
TEST(HostileJournals, BothCheckersReadAJournalAsAStream) {
  const auto dir = scratchDir();
  const auto chain = vectorChain();
  const std::string pad(1 << 20, 'a');
  for (const int rounds : {1, 64}) {
    std::ofstream out(dir / (std::to_string(rounds) + ".jsonl"), std::ios::binary);
    out << expand("@TABLE@", chain) << "\n";
    for (int k = 1; k <= rounds; ++k)
      out << expand("{@ROUND " + std::to_string(k) + " @,\"note\":\"", chain) << pad << "\"}\n";
  }
  // AddressSanitizer holds freed blocks in a quarantine of up to 256 MB; a
  // small one keeps the peak about what the program holds.
  const std::string in = "cd '" + dir.string() + "' && ";
  const std::string asan = "ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=1:thread_local_quarantine_size_kb=64\" ";
  for (const std::string& checker : {asan + BAUCUA_BINARY + " verify",
                                     "python3 " + std::string(BAUCUA_SOURCE_DIR) + "/tools/check_dice.py"}) {
    const long one = peakKbOf(in + checker + " 1.jsonl > /dev/null 2>&1");
    const long many = peakKbOf(in + checker + " 64.jsonl > /dev/null 2>&1");
    EXPECT_LT(many - one, 16 * 1024) << checker << ": " << one << " kB, then " << many << " kB";
  }
}

}  // namespace
}  // namespace baucua::test
