// The program killed at each write, sync and rename of a round's record
// (under strace's fault injection), then started again: whatever the
// moment, the chips on the table are the start chips plus the top-ups plus
// the payouts in the journal, and the journal verifies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/script/runner.h"
#include "app/texts/texts.h"
#include "bet_board/round_json.h"
#include "bet_board/table_store.h"
#include "fair/verify.h"
#include "fair_support.h"
#include "support.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// strace is installed and may trace here (some containers forbid ptrace).
bool haveStrace() { return std::system("strace -f -qq -o /dev/null true > /dev/null 2>&1") == 0; }

std::vector<json> journalLines(const fs::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
  return lines;
}

// What the table's chips must be by the journal: each seated player came
// with kStartBalance, each top-up brought as much, each payout moved chips.
bets::Chips dueChips(const bets::Board& b, const std::vector<json>& journal) {
  bets::Chips due = 0;
  for (const bets::Player& p : b.players()) due += bets::kStartBalance * (1 + p.topUps);
  for (const json& l : journal)
    if (l.contains("payouts"))
      for (const auto& item : l["payouts"].items()) due += item.value().get<bets::Chips>();
  return due;
}

class KilledRounds : public ::testing::Test {
 protected:
  TestFolder folder;
  fs::path state = folder.path / "state";
  fs::path script = folder.path / "script.txt";

  // The program on the script, under strace: `strace` holds its options
  // for the call to trace or to fail.
  int program(const std::string& strace, const fs::path& log = "/dev/null") {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o " + log.string() + " " + strace + " " +
                            BAUCUA_BINARY + " --headless --scene 20192020 --script " + script.string() +
                            " --state-dir " + state.string() + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }

  // How often the whole run makes the call.
  int calls(const std::string& call) {
    fs::remove_all(state);
    const fs::path log = folder.path / "strace.log";
    program("-e trace=" + call, log);
    std::ifstream in(log);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l.find(call + "(") != std::string::npos;
    return n;
  }

  // Starts the game again on the state folder, as a player would.
  std::string restart() {
    app::RunOptions o;
    o.scene = "20192020";
    o.stateDir = state.string();
    o.seconds = 0.1;
    ScriptedRandom random;
    std::ostringstream out, err;
    EXPECT_EQ(app::runHeadless(o, random, out, err), 0) << err.str();
    return err.str();
  }

  // Kills the run at every call of each kind and checks what a restart
  // finds: with `verify`, that the journal verifies; always, that stakes
  // left on the table went back either on the journal's record or with a
  // line saying so. Returns how many restarts put the table right by the
  // journal.
  int killAtEveryCall(bool verify) {
    int caughtUp = 0;
    for (const char* call : {"write", "fsync", "rename"}) {
      const int n = calls(call);
      EXPECT_GE(n, 3) << call;
      for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(std::string(call) + " " + std::to_string(k) + " of " + std::to_string(n));
        fs::remove_all(state);
        program(std::string("-e trace=") + call + " -e inject=" + call + ":signal=KILL:when=" + std::to_string(k));
        const bool stakesLeft = bets::loadTable(state.string(), {}, texts::seatNames()).returned > 0;
        const std::string said = restart();
        const bool settled = said.find("payouts are on the table now") != std::string::npos;
        caughtUp += settled;
        const bets::LoadedTable t = bets::loadTable(state.string(), {}, texts::seatNames());
        EXPECT_FALSE(t.board.hasStakes());
        const std::vector<json> journal = journalLines(state / "journal.jsonl");
        EXPECT_EQ(t.board.chipsInPlay(), dueChips(t.board, journal)) << said;
        const bool refunded = std::any_of(journal.begin(), journal.end(), [](const json& l) { return l.contains("refunded"); });
        const bool told = said.find("went back to their players") != std::string::npos;
        EXPECT_TRUE(!stakesLeft || refunded || told || settled) << "stakes went back without a word";
        if (!verify) continue;
        std::ostringstream out, err;
        const std::filesystem::path files[] = {state / "journal.jsonl"};
        const fair::ExtraCheck checks[] = {bets::checkRoundStakes};
        EXPECT_EQ(fair::verifyJournals(files, checks, out, err), 0) << err.str();
      }
    }
    return caughtUp;
  }
};

TEST_F(KilledRounds, AKillAtAnyWriteOfASettledRoundLeavesTheTableAsTheJournalHasIt) {
  if (!haveStrace()) GTEST_SKIP() << "no strace that may trace (package strace)";
  // Two players stake; the bowl closes over them and opens: a stake wins
  // or loses, so the round always pays something.
  std::ofstream(script) << "0.1 players 2\n0.5 press play\n1.1 bet 1 Bau 100\n1.2 bet 2 Cua 50\n"
                           "1.3 press play\n2.5 press play\n";
  EXPECT_GE(killAtEveryCall(true), 1) << "some kill fell between the round's line and its table";
}

TEST_F(KilledRounds, AKillAtAnyWriteOfATablesEndLosesNoStake) {
  if (!haveStrace()) GTEST_SKIP() << "no strace that may trace (package strace)";
  // The run ends with stakes under a bowl never opened: they go back.
  std::ofstream(script) << "0.1 players 2\n0.5 press play\n1.1 bet 1 Bau 100\n1.2 bet 2 Cua 50\n"
                           "1.3 press play\n2.5 press play\n3.0 bet 1 Nai 20\n3.1 press play\n";
  killAtEveryCall(false);
}

}  // namespace
}  // namespace baucua::test
