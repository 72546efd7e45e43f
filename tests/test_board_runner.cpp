// The bet board through the headless runner: board script lines, the
// board in every dump, the table kept in --state-dir across runs, a corrupt
// table, and runs killed at any moment that lose no chips.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/script/runner.h"
#include "app/texts/texts.h"
#include "bet_board/atomic_file.h"
#include "bet_board/table_store.h"
#include "fair_support.h"
#include "support.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What a run returned and wrote. In these tests a status of 0 is a finished run, 1 a table that
// could not be written and 2 bad input.
struct RunResult {
  int status;
  std::string out, err;
  // Takes the lines of the output that start with a brace as dumps and skips the rest. One that is
  // not whole JSON throws out of json::parse and fails the test.
  std::vector<json> dumps() const {
    std::vector<json> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
      if (!l.empty() && l[0] == '{') v.push_back(json::parse(l));
    return v;
  }
};

class BoardRunner : public ::testing::Test {
 protected:
  TestFolder folder;
  fs::path dir = folder.path;
  fs::path state = dir / "state";

  app::RunOptions options(const std::string& script, const char* scene = "20192020") {
    static int n = 0;
    const fs::path file = dir / ("script_" + std::to_string(n++) + ".txt");
    // The unnamed stream closes at the end of this statement, so the script is on disk before a
    // run opens it.
    std::ofstream(file) << script;
    app::RunOptions o;
    o.scene = scene;
    o.script = file.string();
    return o;
  }
  // plan: the faces of the run's table, its player seeds in the script
  // (seedLine); none for faces nobody looks at.
  RunResult run(const app::RunOptions& o, const DrawPlan* plan = nullptr) {
    // Made anew for each run, so a second run does not go on with the first one's seeds. The
    // plan's top seed has to be queued before the run makes its table.
    ScriptedRandom random;
    if (plan) random.tops.push_back(plan->top);
    std::ostringstream out, err;
    const int status = app::runHeadless(o, random, out, err);
    return {status, out.str(), err.str()};
  }
};

// The script line, at `time`, that sets the player seed under which the
// plan's round `round` draws its faces; set it before the close that draws
// that round.
std::string seedLine(double time, const DrawPlan& plan, int round) {
  return std::to_string(time) + " seed " + plan.seedFor(round) + "\n";
}

// Unlike dumps(), parses each line it reads, so a line cut short or a blank one fails the test. A
// file that does not exist gives no lines.
std::vector<json> journalLines(const fs::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
  return lines;
}

// A player's chips are the balance plus what is on the board. Staking and undoing move chips
// between the two and leave this sum as it is; settlements and top-ups can change it.
bets::Chips total(const json& board) {
  bets::Chips sum = 0;
  for (const json& p : board["players"]) {
    sum += p["balance"].get<bets::Chips>();
    for (const auto& [animal, amount] : p["stakes"].items()) sum += amount.get<bets::Chips>();
  }
  return sum;
}

// What a player's stakes win or lose against the faces, by the rule: m
// matching dice pay m times the stake, none loses it.
bets::Chips ruleDelta(const json& stakes, const json& faces) {
  // Example: 100 on Bau and 20 on Cua against 0 0 5 give 2 x 100 - 20 = 180.
  bets::Chips d = 0;
  for (const auto& [animal, amount] : stakes.items()) {
    int m = 0;
    for (const json& f : faces) m += bets::animalName(f.get<int>()) == animal;
    d += m > 0 ? m * amount.get<bets::Chips>() : -amount.get<bets::Chips>();
  }
  return d;
}

// Checks a settlement between two dumps: d0 locked, d1 open again. Returns
// the number of players whose stakes were settled.
int checkSettlement(const json& d0, const json& d1) {
  const json& faces = d1["controller"]["diceResuls"];  // face index = animal in "20192020"
  const json& before = d0["board"]["players"];
  const json& after = d1["board"]["players"];
  int settled = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const std::string name = before[i]["name"];
    // The balance before the open no longer holds the stakes, so they are added back with the net
    // delta: 900 with 100 on Bau and two dice on it gives 900 + 100 + 200 = 1200.
    bets::Chips staked = 0;
    for (const auto& [a, amount] : before[i]["stakes"].items()) staked += amount.get<bets::Chips>();
    const bets::Chips delta = ruleDelta(before[i]["stakes"], faces);
    EXPECT_EQ(d1["board"]["lastPayouts"][name].get<bets::Chips>(), delta) << name << " at " << d1["time"];
    EXPECT_EQ(after[i]["balance"].get<bets::Chips>(), before[i]["balance"].get<bets::Chips>() + staked + delta)
        << name << " at " << d1["time"];
    EXPECT_TRUE(after[i]["stakes"].empty());
    settled += staked > 0;
  }
  return settled;
}

TEST_F(BoardRunner, BalancesFollowTheRuleInEveryDump) {
  // Opens at 0.5, 2.5, 4.5, 6.5, 8.5; stakes between; closes at 1.5, 3.5, ...
  // The first outcome, then one per round: 0, 1, 2 and 3 dice on the Bau.
  const std::vector<fair::Faces> faces{{5, 5, 5}, {1, 2, 3}, {0, 4, 4}, {0, 0, 5}, {0, 0, 0}};
  const DrawPlan plan(faces);
  std::string script = "0.1 players 3\n";
  const char* bets[] = {"1 Bau 100", "1 Cua 20", "2 Tom 50", "2 Bau 10", "3 Nai 100", "3 Ca 20", "3 Ca 10"};
  // Each pass opens the bowl at t, places stakes from t + 0.3 to t + 0.6 and closes at t + 1. The
  // last pass just opens it, to settle the fourth set of stakes.
  for (int r = 0; r < 5; ++r) {
    const double t = 0.5 + 2.0 * r;
    script += std::to_string(t) + " press play\n";
    if (r == 4) break;
    // The open at t shows outcome r + 1, and the close at t + 1 draws the one after it. The seed
    // has to go in between.
    script += seedLine(t + 0.2, plan, r + 2);
    for (size_t b = 0; b < std::size(bets); ++b)
      script += std::to_string(t + 0.3 + 0.05 * double(b)) + " bet " + bets[(b + size_t(r)) % std::size(bets)] + "\n";
    script += std::to_string(t + 1.0) + " press play\n";
  }
  auto o = options(script);
  // Dumps are 0.1 s apart and the presses of play 1 s apart, so two neighbouring dumps have at
  // most one close or open between them.
  o.dumpEvery = 0.1;
  const RunResult r = run(o, &plan);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dumps = r.dumps();
  ASSERT_GT(dumps.size(), 80u);
  std::vector<fair::Faces> opened;
  int settlements = 0, settledPlayers = 0;
  for (size_t i = 1; i < dumps.size(); ++i) {
    const json &d0 = dumps[i - 1], &d1 = dumps[i];
    ASSERT_FALSE(d1["board"].is_null());
    // Locked and then not means that the bowl opened between the two dumps, which in this script
    // is the one place where the sum of chips may change.
    if (d0["board"]["locked"] == true && d1["board"]["locked"] == false) {
      ++settlements;
      settledPlayers += checkSettlement(d0, d1);
      opened.push_back(d1["controller"]["diceResuls"].get<fair::Faces>());
    } else {
      EXPECT_EQ(total(d1["board"]), total(d0["board"])) << "chips appear or vanish at " << d1["time"];
      if (d1["board"]["locked"] == true && d0["board"]["locked"] == true) {
        EXPECT_EQ(d1["board"]["players"], d0["board"]["players"]) << "stakes move under the bowl";
      }
    }
  }
  // Four with stakes and the first open, which settles an empty board; that is why 4 x 3 players
  // are counted below, not 5 x 3.
  EXPECT_EQ(settlements, 5);
  EXPECT_EQ(opened, faces) << "each count of dice on the Bau was settled";
  EXPECT_EQ(settledPlayers, 4 * 3);
  EXPECT_EQ(dumps.back()["board"]["players"].size(), 3u);
}

TEST_F(BoardRunner, BadBoardLinesAreBadInput) {
  // The rules broken here: a seat out of range or not a number, an animal unknown or in the wrong
  // case, an amount that is no chip, too few or too many words, an unknown verb, and a time that
  // is no number.
  const char* lines[] = {
      "1 bet 7 Bau 10", "1 bet 0 Bau 10", "1 bet 1 Rong 10", "1 bet 1 bau 10", "1 bet 1 Bau 30", "1 bet 1 Bau -10",
      "1 bet 1 Bau",    "1 bet 1 Bau 10 x", "1 players 0",   "1 players 7",    "1 players",     "1 undo",
      "1 clear x",      "1 topup 9",        "1 rebet 1",     "1 dance 1",      "x bet 1 Bau 10",
  };
  for (const char* line : lines) {
    const RunResult r = run(options(std::string(line) + "\n"));
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_TRUE(r.out.empty()) << line;
    EXPECT_EQ(r.err.rfind("baucua: script line 1", 0), 0u) << line << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << ": " << r.err;
  }
  const RunResult r = run(options("0.5 bet 1 Bau 10\n", "GamePlay"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no bet board"), std::string::npos) << r.err;
}

TEST_F(BoardRunner, ARefusedStakeIsPlayNotAnError) {
  std::string script = "0.1 bet 1 Bau 10\n0.5 press play\n";  // the first is under a closed bowl
  for (int i = 0; i < 11; ++i) script += std::to_string(1.0 + 0.01 * i) + " bet 1 Bau 100\n";
  // The lines for seats 3 and 2 name players this table does not have. They change nothing, where
  // a seat such as 7 is bad input. The top-up counts because the balance is 0.
  script += "1.5 bet 3 Ca 10\n1.6 undo 2\n1.7 topup 1\n";
  auto o = options(script);
  o.dump = true;
  const RunResult r = run(o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  const json board = r.dumps().back()["board"];
  EXPECT_EQ(board["players"][0]["balance"], 1000) << "topped up at 0";
  EXPECT_EQ(board["players"][0]["topUps"], 1);
  EXPECT_EQ(board["players"][0]["stakes"], json({{"Bau", 1000}}));
  EXPECT_EQ(board["locked"], false);
  EXPECT_TRUE(board["lastPayouts"].is_object());
}

TEST_F(BoardRunner, TheTableOutlivesTheRunInItsStateFolder) {
  const DrawPlan plan({{0, 0, 0}, /**/ {0, 0, 1}, /**/ {2, 2, 2}});  // Bau twice, Cua once; then no Nai
  auto o = options("0.1 players 2\n0.5 press play\n1.0 bet 1 Bau 100\n1.1 bet 2 Cua 50\n" + seedLine(1.2, plan, 2) +
                   "1.5 press play\n2.5 press play\n3.0 bet 1 Nai 100\n3.1 bet 2 Nai 20\n" + seedLine(3.2, plan, 3) +
                   "3.5 press play\n");
  o.stateDir = state.string();
  o.dump = true;
  const RunResult first = run(o, &plan);
  ASSERT_EQ(first.status, 0) << first.err;
  // The second round's stakes are under a bowl that never opens.
  const json end = first.dumps().back()["board"];
  // Round 2 pays 2 x 100 on Bau and 1 x 50 on Cua. The third round's stakes are out of the
  // balances here, because this dump still has them on the board.
  EXPECT_EQ(end["players"][0]["balance"], 1000 + 200 - 100);
  EXPECT_EQ(end["players"][1]["balance"], 1000 + 50 - 20);
  ASSERT_TRUE(fs::exists(state / bets::kTableFile));
  {
    std::ifstream in(state / bets::kTableFile);
    const json saved = json::parse(in);
    EXPECT_TRUE(saved["players"][0]["stakes"].empty()) << "the run's end is the table's: its stakes went back";
    EXPECT_EQ(saved["players"][0]["balance"], 1200);
    EXPECT_EQ(saved["players"][1]["balance"], 1050);
    const std::vector<json> lines = journalLines(state / "journal.jsonl");
    // One for the table, one each for rounds 1 and 2 as they opened, and one for round 3, written
    // at the end of the run though its bowl stayed closed.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["round"], 3);
    EXPECT_EQ(lines[3]["abandoned"], true);
    EXPECT_EQ(lines[3]["refunded"], true);
    EXPECT_EQ(lines[3]["bets"], json::parse(R"([{"player": ")" + texts::seatName(1) +
                                            R"(", "animal": "Nai", "amount": 100}, {"player": ")" +
                                            texts::seatName(2) + R"(", "animal": "Nai", "amount": 20}])"));
    EXPECT_FALSE(lines[3].contains("payouts"));
  }

  auto again = options("0.5 press play\n0.6 rebet\n");
  again.stateDir = state.string();
  again.dump = true;
  const RunResult second = run(again);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(second.err.empty()) << second.err;
  const json board = second.dumps().back()["board"];
  ASSERT_EQ(board["players"].size(), 2u);
  // Rebet takes round 2's stakes, not the ones on Nai that were handed back, and the empty round
  // just opened has not replaced them.
  EXPECT_EQ(board["players"][0]["balance"], 1200 - 100) << "rebet: the stakes of the last settled round";
  EXPECT_EQ(board["players"][0]["stakes"], json({{"Bau", 100}}));
  EXPECT_EQ(board["players"][1]["balance"], 1050 - 50);
  EXPECT_EQ(board["players"][1]["name"], texts::seatName(2));
}

// The stakes of a table left with them on the board go back to their
// players, and the round drawn under the bowl over them is journaled with
// them, refunded; the next table starts empty and settles nothing of them.
TEST_F(BoardRunner, StakesLeftOnATableGoBackAndNeverMeetTheNextTablesDice) {
  const struct {
    const char* left;
    const char* close;  // the script line that closes the bowl over the stakes, if any
  } cases[] = {{"under the closed bowl", "1.3 press play\n"}, {"on the open board", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    fs::remove_all(state);
    // The two later presses of play come after the table is left: by the journal, they start the
    // next table and open its round 1.
    auto o = options(std::string("0.1 players 2\n0.5 press play\n1.1 bet 1 Bau 100\n1.2 bet 2 Cua 50\n") + c.close +
                     "2.1 press back\n2.4 press play\n3.0 press play\n");
    o.stateDir = state.string();
    o.dump = true;
    const RunResult r = run(o);
    ASSERT_EQ(r.status, 0) << r.err;
    const json board = r.dumps().back()["board"];
    EXPECT_EQ(board["players"][0]["balance"], 1000);
    EXPECT_EQ(board["players"][1]["balance"], 1000);
    EXPECT_EQ(board["lastPayouts"], json({{texts::seatName(1), 0}, {texts::seatName(2), 0}}));
    std::vector<json> lines = journalLines(state / "journal.jsonl");
    std::vector<std::string> events;
    for (const json& l : lines)
      events.push_back(l["event"].get<std::string>() + (l.contains("round") ? std::to_string(l["round"].get<int>()) : ""));
    const bool close = *c.close != 0;
    // Closing the bowl draws round 2, so it has a line though it was not opened; left on the open
    // board, the table has no such round.
    const std::vector<std::string> closed{"table", "round1", "round2", "table", "round1"};
    const std::vector<std::string> open{"table", "round1", "table", "round1"};
    EXPECT_EQ(events, close ? closed : open);
    if (close) {
      EXPECT_EQ(lines[2]["abandoned"], true);
      EXPECT_EQ(lines[2]["refunded"], true);
      EXPECT_EQ(lines[2]["bets"].size(), 2u);
      EXPECT_FALSE(lines[2].contains("payouts"));
    }
    const json& nextOpen = lines.back();
    EXPECT_EQ(nextOpen["bets"], json::array()) << "the next table's first open has no stakes to settle";
  }
}

TEST_F(BoardRunner, ATableThatCannotBeWrittenEndsTheRunWithOneLineAndStatusOne) {
  // A folder cannot be made under a plain file, whoever runs the test, so the state folder
  // plain/state cannot come into being.
  std::ofstream(dir / "plain") << "a file, not a folder";
  // A folder (not empty, so nothing can remove it) where the table's
  // temporary file goes.
  fs::create_directories(dir / "blocked" / (bets::tempNameFor(bets::kTableFile)) / "x");
  struct Case {
    fs::path stateDir;
    const char* says;
  } cases[] = {
      {dir / "plain" / "state", "cannot make the state folder"},
      {dir / "blocked", "table not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stateDir.string());
    auto o = options("0.5 press play\n1.0 bet 1 Bau 10\n1.5 press play\n");
    o.stateDir = c.stateDir.string();
    o.journal = (dir / "journal.jsonl").string();  // the table alone cannot be written
    const RunResult r = run(o);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("baucua: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.stateDir.filename().string()), std::string::npos) << r.err;
  }
}

TEST_F(BoardRunner, WithoutAStateFolderNothingIsWritten) {
  const fs::path here = fs::current_path();
  // A file written by mistake to a relative path would land in the current folder, so that is
  // moved to where the test looks.
  fs::current_path(dir);
  auto o = options("0.5 press play\n1.0 bet 1 Bau 100\n1.5 press play\n2.5 press play\n");
  const RunResult r = run(o);
  // The current folder belongs to the whole process. It is put back before the ASSERT, which could
  // leave the test early.
  fs::current_path(here);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().rfind("script_", 0), 0u) << e.path();
}

TEST_F(BoardRunner, ACorruptTableGivesOneWarningAndAFreshTable) {
  fs::create_directories(state);
  std::ofstream(state / bets::kTableFile) << "{\"version\": 1, \"players\": [{\"name\": \"Lan\", \"bal";
  const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  // Runs the built program in a process of its own, so the warning and the exit status are those a
  // user gets; the shell puts the two streams in separate files.
  const std::string cmd = std::string(BAUCUA_BINARY) + " --headless --scene 20192020 --seconds 0.1 --dump --state-dir " +
                          state.string() + " > " + out + " 2> " + err;
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream errIn(err);
  std::vector<std::string> warnings;
  for (std::string l; std::getline(errIn, l);) warnings.push_back(l);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("baucua: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find(bets::kBadTableFile), std::string::npos) << warnings[0];
  // The unreadable table is set aside under this name, which the warning gives, and not just
  // overwritten.
  EXPECT_TRUE(fs::exists(state / bets::kBadTableFile));
  std::ifstream outIn(out);
  std::string line, last;
  while (std::getline(outIn, line)) last = line;
  const json board = json::parse(last)["board"];
  ASSERT_EQ(board["players"].size(), 1u);
  EXPECT_EQ(board["players"][0]["balance"], 1000);
}

// One player stakes 100 on Bau each round; the faces of round k are known,
// so the chips after k settlements are too.
struct KilledRounds {
  static constexpr int kRounds = 150;
  std::string script;
  std::vector<bets::Chips> totals{bets::kStartBalance};  // after k settlements
  DrawPlan plan{faces()};

  // The first outcome, then round r + 2 with r % 4 dice on the Bau.
  static std::vector<fair::Faces> faces() {
    std::vector<fair::Faces> f{{5, 5, 5}};
    for (int r = 0; r < kRounds; ++r) {
      fair::Faces round{};
      // The first r % 4 dice show 0, the Bau; the others get 1 to 5 and so cannot add to the
      // count. For r = 1: 0, then 1 + 2 % 5 = 3, then 1 + 3 % 5 = 4.
      for (int d = 0; d < 3; ++d) round[size_t(d)] = d < r % 4 ? 0 : 1 + (r + d) % 5;
      f.push_back(round);
    }
    return f;
  }

  KilledRounds() {
    for (int r = 0; r < kRounds; ++r) {
      const double t = 0.5 + 2.0 * r;
      script += std::to_string(t) + " press play\n" + std::to_string(t + 0.3) + " bet 1 Bau 100\n" +
                seedLine(t + 0.4, plan, r + 2) + std::to_string(t + 1.0) + " press play\n";
      const int m = r % 4;
      // Four rounds give -100, +100, +200 and +300: from 1000 to 900, 1000, 1200 and 1500. The
      // balance at the end of a round is at least 900, so the next stake of 100 is covered.
      totals.push_back(totals.back() + (m ? 100 * m : -100));
    }
    // The last close needs one more open, or its stake would not be settled and the last total not
    // reached.
    script += std::to_string(0.5 + 2.0 * kRounds) + " press play\n";
  }
};

TEST_F(BoardRunner, AKilledRunRestartedLosesNoChips) {
  const KilledRounds plan;
  auto o = options(plan.script);
  o.stateDir = state.string();
  const auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(run(o, &plan.plan).status, 0);
  const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  {
    const bets::LoadedTable t = bets::loadTable(state.string(), {}, texts::seatNames());
    // 150 rounds are 37 times four rounds at +500, then -100 and +100, which makes 19500.
    EXPECT_EQ(t.board.players()[0].balance, plan.totals.back()) << "the whole run";
  }
  constexpr int kKills = 16;
  int midRun = 0;
  // Kill k comes at (k + 0.5) / 16 of the whole time: the first at 1/32 and the last at 31/32.
  for (int k = 0; k < kKills; ++k) {
    fs::remove_all(state);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child plays the whole run and leaves by _exit, which skips destructors and exit
    // handlers; otherwise it could remove the parent's test folder or go on with the parent's
    // tests.
    if (child == 0) _exit(run(o, &plan.plan).status);
    ::usleep(useconds_t(whole * 1e6 * (k + 0.5) / kKills));
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone, and no longer writing, before the table is
    // read.
    int st = 0;
    ::waitpid(child, &st, 0);
    std::vector<std::string> warnings;
    const bets::LoadedTable t =
        bets::loadTable(state.string(), [&](std::string_view w) { warnings.emplace_back(w); }, texts::seatNames());
    EXPECT_TRUE(warnings.empty()) << "kill " << k << ": " << (warnings.empty() ? "" : warnings[0]);
    EXPECT_FALSE(t.board.hasStakes()) << "unsettled stakes are back with their players";
    bets::Chips chips = 0;
    for (const bets::Player& p : t.board.players()) chips += p.balance;
    // The sum has to be one of the known totals. Any other would mean that a settlement was saved
    // in part or a stake lost.
    const auto at = std::find(plan.totals.begin(), plan.totals.end(), chips);
    EXPECT_NE(at, plan.totals.end()) << "kill " << k << " left " << chips << " chips, after no whole round";
    midRun += at != plan.totals.begin() && at + 1 != plan.totals.end() && !t.fresh;
  }
  // At least 8 of 16. Without this the test could pass with kills that came before the first save
  // or after the end.
  EXPECT_GE(midRun, kKills / 2) << "most kills land inside the run";
}

}  // namespace
}  // namespace baucua::test
