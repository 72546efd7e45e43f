// Fair rounds on disk: the journal writer, and verify against tampered
// journals, checked the same by `baucua verify`, verifyJournal and
// tools/check_dice.py.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <sys/stat.h>

#include "bet_board/round_json.h"
#include "bet_board/settlement.h"
#include "fair/encoding.h"
#include "fair/journal.h"
#include "fair/journal_lines.h"
#include "fair/round.h"
#include "fair/table.h"
#include "fair/verify.h"
#include "fair_support.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using namespace baucua::fair;
using nlohmann::json;

// 2027-02-06T12:34:56.789Z
std::chrono::system_clock::time_point fixedTime() {
  // The count is milliseconds since 1970-01-01 UTC, so its last three digits, 789, are the
  // fraction the journal must print. Passing this function as the writer's clock makes the time
  // member the same on each run, and a whole line can be compared as text.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1801917296789));
}

// The newlines are dropped, and a last line without one still counts: "a\nb" and "a\nb\n" both
// give two lines. A test that cares about the final newline must look at the text itself.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::vector<std::string> keysOf(const std::string& line) {
  std::vector<std::string> keys;
  // ordered_json keeps the members in the order they have on disk. Plain json would sort them by
  // name and hide a change of order.
  const auto object = nlohmann::ordered_json::parse(line);
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  return keys;
}

// Round 1 of the published vectors' table, revealed.
Reveal vectorRoundOne() {
  // The top seed is fixed, so the commitment, the seeds and the dice are the same on each run. The
  // table must be started and a round drawn before there is anything to reveal, as the result is
  // dereferenced unchecked.
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  table.draw();
  return *table.reveal();
}

TEST(FairJournal, LinesAreOnDiskInTheJournalFormatWhenTheCallReturns) {
  const auto dir = scratchDir();
  std::vector<std::string> warnings;
  JournalWriter w(dir / "journal.jsonl", [&](const std::string& m) { warnings.push_back(m); }, fixedTime);
  ASSERT_TRUE(w.isOn());
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  w.table("GamePlay", table.commitment());
  // The seed mixes a character of several UTF-8 bytes with double quotes, so the line is right
  // only if the writer escapes the quotes and leaves the other bytes intact. It is set before the
  // draw, since the faces of a round depend on it.
  ASSERT_EQ(table.setPlayerSeed("T\xe1\xba\xbft \"2027\""), "");
  table.draw();
  w.round(*table.reveal());
  // The file is read while w is still open: the table line and round 1 must already be there, not
  // waiting in a buffer for the destructor.
  EXPECT_EQ(linesOf(slurp(dir / "journal.jsonl")).size(), 2u) << "written through before the writer closes";
  // Round 2 is drawn but not opened with reveal(). Ending the table hands it over instead, which
  // is what puts "abandoned" on its line.
  table.draw();
  // Extra members follow the checked ones; they cannot replace one.
  w.round(*table.end(), json{{"bets", {{"Bau", 10}}}, {"round", 99}, {"seed", "00"}});

  const std::string text = slurp(dir / "journal.jsonl");
  ASSERT_EQ(text.back(), '\n');
  const auto lines = linesOf(text);
  ASSERT_EQ(lines.size(), 3u);
  // The line is compared byte for byte, member order and spacing included. That works because both
  // the clock and the top seed are fixed.
  EXPECT_EQ(lines[0], std::string(R"({"v":1,"event":"table","time":"2027-02-06T12:34:56.789Z","scene":"GamePlay",)") +
                          R"("commitment":"45cd0d40a72c806c4b78bbeca7a52d9fa6f25751fea57cf1564e7b70b9519db4","length":1000})");
  const auto keys = std::vector<std::string>{"v", "event", "time", "round", "seed", "player_seed", "faces", "animals"};
  EXPECT_EQ(keysOf(lines[1]), keys);
  const json r1 = json::parse(lines[1]), r2 = json::parse(lines[2]);
  EXPECT_EQ(r1["player_seed"], "T\xe1\xba\xbft \"2027\"");
  EXPECT_EQ(r1["seed"], "b7b81dbeec01f0eee02e43da4988dafb5ecc56a90080555aff89bcbc92ba59c8");
  EXPECT_EQ(r1["faces"].get<Faces>(), table.history().front().faces);
  EXPECT_FALSE(r1.contains("abandoned"));
  auto withExtra = keys;
  // The expected order is the checked members, then "abandoned", then the extras. Of the three
  // extras passed in, just "bets" adds a key.
  withExtra.insert(withExtra.end(), {"abandoned", "bets"});
  EXPECT_EQ(keysOf(lines[2]), withExtra);
  // If the writer had appended the extra "round" as a second member, the parser would keep the
  // last one and this would read 99. The 64 digits asked of "seed" below rule out the extra "00"
  // in the same way.
  EXPECT_EQ(r2["round"], 2);
  EXPECT_EQ(r2["abandoned"], true);
  EXPECT_EQ(r2["bets"]["Bau"], 10);
  EXPECT_EQ(r2["seed"].get<std::string>().size(), 64u);
  const json a = r2["animals"];
  // A face is an index 0..5 into kAnimals, and the animals must stand in the same order as the
  // dice.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(a[i], kAnimals[size_t(r2["faces"][i].get<int>())]);
  EXPECT_TRUE(warnings.empty());
}

TEST(FairJournal, TimesAreUtcIso8601) {
  JournalWriter off;
  EXPECT_FALSE(off.isOn());
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  // regex_match must cover the whole string, so a missing zone letter or a fraction of other than
  // three digits fails. The epoch below shows that a zero fraction is still written as 000.
  EXPECT_TRUE(std::regex_match(utcIso8601(std::chrono::system_clock::now()), iso));
  EXPECT_EQ(utcIso8601(std::chrono::system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
}

TEST(FairJournal, ReopeningAppendsAndDropsALineCutByACrash) {
  const auto dir = scratchDir();
  const auto path = dir / "journal.jsonl";
  // The first 30 characters of this line end right after "time":, so that piece is not complete
  // JSON. Both it and the full line can stand at the end of a file without a newline, so the
  // missing newline alone cannot tell a line to drop from one to keep.
  const std::string whole = R"({"v":1,"event":"table","time":"t","scene":"s","commitment":"c","length":1000})";
  struct Case {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"a cut line is dropped", whole + "\n" + whole.substr(0, 30), whole + "\n"},
      {"a whole line without its newline gets one", whole + "\n" + whole, whole + "\n" + whole + "\n"},
      {"a file of one cut line is emptied", whole.substr(0, 30), ""},
      {"whole lines stay", whole + "\n", whole + "\n"},
  };
  for (const Case& c : cases) {
    spit(path, c.before);
    {
      // Nothing is written through this writer, so whatever differs afterwards was done by opening
      // and closing alone. The scope closes it before the file is read and opened again.
      JournalWriter w(path, {}, fixedTime);
      EXPECT_TRUE(w.isOn()) << c.what;
    }
    EXPECT_EQ(slurp(path), c.after) << c.what;
    JournalWriter w(path, {}, fixedTime);
    w.table("GamePlay", std::string(64, 'a'));
    const auto lines = linesOf(slurp(path));
    // Had the repair left a tail without a newline, the new line would be glued to it and the
    // count would not grow. For the emptied file the sum is 0 + 1.
    EXPECT_EQ(lines.size(), linesOf(c.after).size() + 1) << c.what;
    EXPECT_EQ(json::parse(lines.back())["event"], "table") << c.what;
  }
}

TEST(FairJournal, AJournalThatCannotBeWrittenWarnsOnceAndTurnsOff) {
  const auto dir = scratchDir();
  fs::create_directories(dir / "a-folder");
  // A plain open of a FIFO for writing blocks until somebody opens the other end, so a writer that
  // waited would hang the test here rather than fail it.
  ASSERT_EQ(::mkfifo((dir / "a-fifo").c_str(), 0644), 0);
  struct Case {
    fs::path path;
    bool opens;  // the failure shows at the first write, not at the open
    const char* says;
  } cases[] = {
      {dir / "missing" / "journal.jsonl", false, "cannot open"},
      {dir / "a-folder", false, "cannot open"},
      {dir / "a-fifo", false, "cannot open (No such device or address)"},  // nobody reads it: no wait for one
      {"/dev/full", true, "cannot write"},
  };
  const Reveal r = vectorRoundOne();
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    JournalWriter w(c.path, [&](const std::string& m) { warnings.push_back(m); }, fixedTime);
    // /dev/full opens like a normal file and then refuses each write for lack of space, so it
    // alone starts switched on.
    EXPECT_EQ(w.isOn(), c.opens) << c.path;
    // Three calls, one warning. Where the open failed, the warning came from the constructor and
    // all three must stay silent; for /dev/full the first call fails, warns and switches the
    // writer off, and the two rounds after it must add nothing.
    w.table("GamePlay", r.commitment);
    w.round(r);
    w.round(r);
    EXPECT_FALSE(w.isOn()) << c.path;
    // ASSERT, not EXPECT: the checks below index warnings[0].
    ASSERT_EQ(warnings.size(), 1u) << c.path;
    EXPECT_NE(warnings[0].find(c.path.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << "one line";
  }
}

// The bets and payouts a bet board journals with a round: An stakes 50 on
// the fish and 20 on the deer, Binh 30 on the fish.
json boardExtra(const Faces& faces) {
  // Each inner pair is an animal's index and the amount staked on it. The payouts are settled from
  // the faces passed in, so they must be those of the very round the line is written for, or the
  // checkers would call the line false.
  const std::vector<baucua::bets::PlayerStakes> stakes{{"An", {{3, 50}, {5, 20}}}, {"Binh", {{3, 30}}}};
  const baucua::bets::Settlement s = baucua::bets::settle(stakes, faces);
  return {{"bets", baucua::bets::betsJson(s)}, {"payouts", baucua::bets::payoutsJson(s)}};
}

// A journal of two tables, as the game writes it: table A with rounds 1..4
// opened and round 5 left unopened (lines 1..6), table B, a bet board,
// with rounds 1..3 (lines 7..10) and their bets and payouts.
std::vector<json> genuineJournal(const fs::path& dir) {
  // The seeds are drawn afresh on each run, so tests built on this journal have to compute the
  // commitments and faces they expect from its lines.
  auto random = engine::makeSystemRandom();
  Table table(*random);
  {
    JournalWriter w(dir / "genuine.jsonl", {});
    // One seed for each round of table A: empty, plain ASCII, accented text and a four-byte emoji.
    // The checkers must agree on how each is encoded before it goes into the dice.
    const char* seeds[] = {"", "nam:1", "T\xe1\xba\xbft 2027", "\xf0\x9f\x8e\xb2", "x"};
    table.start();
    w.table("GamePlay", table.commitment());
    for (int k = 1; k <= 5; ++k) {
      table.setPlayerSeed(seeds[k - 1]);
      table.draw();
      // Round 5 is drawn and skipped here, so that end() below has an unopened round to give back.
      // Without the test the journal would have no abandoned round.
      if (k < 5) w.round(*table.reveal());
    }
    w.round(*table.end());
    // The same Table object serves twice. Its commitment is read again after this second start,
    // because round numbers and the seed chain begin anew with table B.
    table.start();
    w.table("20192020", table.commitment());
    for (int k = 1; k <= 3; ++k) {
      table.draw();
      const Reveal r = *table.reveal();
      w.round(r, boardExtra(r.faces));
    }
  }
  std::vector<json> lines;
  for (const std::string& l : linesOf(slurp(dir / "genuine.jsonl"))) lines.push_back(json::parse(l));
  return lines;
}

// dump() on plain json writes the members sorted by name, not in the writer's order, so what
// passes through here also shows that the checkers do not depend on the order of members.
std::string joined(const std::vector<json>& lines) {
  std::string t;
  for (const json& l : lines) t += l.dump() + "\n";
  return t;
}

// In the tests below, status 0 means that the journal verified, 1 that it reads well but some
// round does not follow, and 2 that it could not be read as a journal.
struct Verdict {
  int status;
  std::string out, err;
};

// The same journal through all three checkers.
std::vector<std::pair<std::string, Verdict>> verdicts(const fs::path& dir, const std::string& text) {
  const auto file = dir / "journal.jsonl";
  spit(file, text);
  std::ostringstream out, err;
  // This one runs inside the test process. The other two are run as commands, so their exit status
  // and printed text are compared as a user would see them.
  const int status = verifyJournal(file, out, err);
  const Ran game = runIn(dir, std::string(BAUCUA_BINARY) + " verify journal.jsonl");
  const Ran py = runIn(dir, std::string("python3 ") + BAUCUA_SOURCE_DIR + "/tools/check_dice.py journal.jsonl");
  return {{"verifyJournal", {status, out.str(), err.str()}},
          {"baucua verify", {game.status, game.out, game.err}},
          {"check_dice.py", {py.status, py.out, py.err}}};
}

TEST(FairVerify, AGenuineJournalVerifies) {
  const auto dir = scratchDir();
  const auto lines = genuineJournal(dir);
  ASSERT_EQ(lines.size(), 10u);
  // The commitments are random, so the codes come from the two table lines, at indices 0 and 6.
  // The five rounds of table A include the abandoned one, which is verified like the others.
  const std::string expected = "table " + tableCode(lines[0]["commitment"].get<std::string>()) +
                               ": 5 rounds verified\ntable " + tableCode(lines[6]["commitment"].get<std::string>()) +
                               ": 3 rounds verified\n";
  for (const auto& [who, v] : verdicts(dir, joined(lines))) {
    EXPECT_EQ(v.status, 0) << who << "\n" << v.err;
    EXPECT_EQ(v.out, expected) << who;
    EXPECT_EQ(v.err, "") << who;
  }
}

// Another player seed for a round's line, one under which its seed gives
// other faces (one in 216 would give the same, and hide the change).
std::string otherPlayerSeed(const json& line) {
  const Digest seed = *parseHex(line["seed"].get<std::string>());
  const int round = line["round"].get<int>();
  const Faces journaled = deriveFaces(seed, line["player_seed"].get<std::string>(), round);
  // The loop stops at the first text that changes the faces, almost always at n = 0. The choice
  // depends on nothing but the line, so the edited journal fails on its faces and not by luck.
  for (int n = 0;; ++n)
    if (std::string other = "someone else's " + std::to_string(n); deriveFaces(seed, other, round) != journaled) return other;
}

TEST(FairVerify, TamperedJournalsNameTheLineAndRound) {
  const auto dir = scratchDir();
  const std::vector<json> genuine = genuineJournal(dir);
  using Edit = std::function<void(std::vector<json>&)>;
  // The SHA-256 of a value is again 64 hex digits, so the edited line stays well formed and must
  // fail on the chain, with status 1. Round 3's seed gives the commitment after three hashes;
  // replaced by its own hash, it is one step too far along.
  auto hashed = [](const json& hex) { return toHex(sha256(*parseHex(hex.get<std::string>()))); };
  struct Case {
    const char* what;
    Edit edit;
    int status;
    std::vector<std::string> says;  // each in the error lines
  } cases[] = {
      {"a face", [](std::vector<json>& l) { l[2]["faces"][1] = (l[2]["faces"][1].get<int>() + 1) % 6; }, 1,
       {"line 3: round 2: faces"}},
      {"a seed", [&](std::vector<json>& l) { l[3]["seed"] = hashed(l[3]["seed"]); }, 1,
       {"line 4: round 3: its seed hashed 3 times does not give the table's commitment"}},
      {"the seed of round 1", [&](std::vector<json>& l) { l[1]["seed"] = hashed(l[1]["seed"]); }, 1,
       {"line 2: round 1: the SHA-256 of its seed is not the table's commitment"}},
      {"an animal", [](std::vector<json>& l) { l[1]["animals"][0] = l[1]["animals"][0] == "Nai" ? "Bau" : "Nai"; }, 1,
       {"line 2: round 1: animals"}},
      {"the player seed", [](std::vector<json>& l) { l[2]["player_seed"] = otherPlayerSeed(l[2]); }, 1,
       {"line 3: round 2: faces"}},
      {"a round number", [](std::vector<json>& l) { l[3]["round"] = 4; }, 1,
       {"line 4: round 4: round 3 is missing (a gap)", "line 5: round 4: round 5 was due"}},
      {"a round left out", [](std::vector<json>& l) { l.erase(l.begin() + 2); }, 1,
       {"line 3: round 3: round 2 is missing (a gap)"}},
      {"rounds left out", [](std::vector<json>& l) { l.erase(l.begin() + 1, l.begin() + 4); }, 1,
       {"line 2: round 4: rounds 1..3 are missing (a gap)"}},
      {"the missing table line", [](std::vector<json>& l) { l.erase(l.begin()); }, 1,
       {"line 1: round 1: comes before any table line"}},
      {"a commitment", [&](std::vector<json>& l) { l[6]["commitment"] = hashed(l[6]["commitment"]); }, 1, {"line 8: round 1:"}},
      {"a line that is not JSON", [](std::vector<json>& l) { l[4] = "not json"; }, 2, {"line 5: not a journal line"}},
      {"a missing field", [](std::vector<json>& l) { l[1].erase("seed"); }, 2, {"line 2: missing field \"seed\""}},
      {"an ill-typed field", [](std::vector<json>& l) { l[6]["length"] = "1000"; }, 2, {"line 7: field \"length\" must be"}},
      {"another version", [](std::vector<json>& l) { l[9]["v"] = 2; }, 2, {"line 10: field \"v\" must be 1"}},
      {"a payout", [](std::vector<json>& l) { l[7]["payouts"]["Binh"] = l[7]["payouts"]["Binh"].get<int>() + 30; }, 1,
       {"line 8: round 1: its payouts do not follow from its bets and faces: the payout of Binh is"}},
      {"a stake", [](std::vector<json>& l) { l[8]["bets"][0]["amount"] = 500; }, 1,
       {"line 9: round 2: its payouts do not follow from its bets and faces: the payout of An is"}},
      {"bets without payouts", [](std::vector<json>& l) { l[9].erase("payouts"); }, 1,
       {"line 10: round 3: it has \"bets\" without \"payouts\""}},
  };
  for (const Case& c : cases) {
    // Each case edits its own copy, so exactly one change separates the text from a journal that
    // verifies.
    std::vector<json> lines = genuine;
    c.edit(lines);
    std::string text;
    // An edit that sets a line to a JSON string means raw text. Dumped, it would gain quotes and
    // become valid JSON, which is a different case.
    for (const json& l : lines) text += (l.is_string() ? l.get<std::string>() : l.dump()) + "\n";
    for (const auto& [who, v] : verdicts(dir, text)) {
      EXPECT_EQ(v.status, c.status) << c.what << ", " << who << "\n" << v.err;
      for (const std::string& s : c.says)
        EXPECT_NE(v.err.find("baucua: " + s), std::string::npos) << c.what << ", " << who << ": no \"" << s << "\" in\n"
                                                                  << v.err;
      // The table summary counts the rounds that do not follow; rounds
      // before any table line have no table to count them.
      if (c.status == 1 && !c.says[0].ends_with("comes before any table line")) {
        EXPECT_NE(v.out.find("do not follow"), std::string::npos) << c.what << ", " << who;
      }
    }
  }
}

TEST(FairVerify, ALastLineCutShortIsAWarningNotTampering) {
  const auto dir = scratchDir();
  const std::string text = joined(genuineJournal(dir));
  const std::string cut = text.substr(0, text.size() - 40);
  for (const auto& [who, v] : verdicts(dir, cut)) {
    EXPECT_EQ(v.status, 0) << who << "\n" << v.err;
    EXPECT_NE(v.err.find("baucua: warning: line 10 is cut short"), std::string::npos) << who << "\n" << v.err;
    EXPECT_NE(v.out.find(": 2 rounds verified\n"), std::string::npos) << who << "\n" << v.out;
  }
  // Cut in the middle of the file, the same line is no crash's doing.
  const size_t end3 = text.find('\n', text.find('\n', text.find('\n') + 1) + 1);
  const std::string middle = text.substr(0, end3 - 20) + text.substr(end3);
  for (const auto& [who, v] : verdicts(dir, middle)) {
    EXPECT_EQ(v.status, 2) << who << "\n" << v.err;
    EXPECT_NE(v.err.find("baucua: line 3: not a journal line"), std::string::npos) << who << "\n" << v.err;
  }
}

TEST(FairVerify, NotAJournalIsStatus2) {
  const auto dir = scratchDir();
  // An empty file, valid JSON that is not an object, and an object with a version but nothing
  // else: none is a journal, which is status 2 and not the 1 of a tampered one.
  for (const std::string& text : {std::string(""), std::string("[1,2]\n"), std::string("{\"v\":1}\n")})
    for (const auto& [who, v] : verdicts(dir, text)) EXPECT_EQ(v.status, 2) << who << ": " << text << "\n" << v.err;
  const Ran none = runIn(dir, std::string(BAUCUA_BINARY) + " verify /nonexistent/journal.jsonl");
  EXPECT_EQ(none.status, 2);
  // rfind with position 0 matches only at the start, so the message must begin this way but may go
  // on to give a reason.
  EXPECT_EQ(none.err.rfind("baucua: cannot read /nonexistent/journal.jsonl", 0), 0u) << none.err;
  const Ran noFile = runIn(dir, std::string(BAUCUA_BINARY) + " verify");
  EXPECT_EQ(noFile.status, 2);
  EXPECT_EQ(noFile.err, "baucua: verify takes journal files, oldest first: baucua verify FILE...\n");
}

// check_dice.py on a round's QR text: the published round 3, and the same
// text with each part changed.
TEST(FairVerify, CheckDiceReadsAQrText) {
  const auto dir = scratchDir();
  // The commitment of the fixed table used in the writer's test. s3 hashed three times and s4
  // hashed four times both arrive at it, so swapping them while K stays put goes one hash too far
  // or stops one short.
  const std::string c = "45cd0d40a72c806c4b78bbeca7a52d9fa6f25751fea57cf1564e7b70b9519db4";
  const std::string s3 = "e1f8af1ecbeebf6867e8d3fefdf0090ddb975c89410de4012adee0bd577b0b5f";
  const std::string s4 = "55c78e7d76b832ae8998a673af7cb6c9864d97736f6b054d7e33da14b12e0496";
  // C is the commitment, K the round, S its seed, P the player seed in base64url and F the three
  // faces as digits: 251 is read as 2 5 1 and printed as Tom Nai Cua. A changed F or P fails on
  // the faces with status 1; a padded P or absent parts make the text unreadable, status 2.
  struct Case {
    std::string text;
    int status;
    const char* says;
  } cases[] = {
      {"BAUCUA1 C=" + c + " K=3 S=" + s3 + " P=bmFtOjE F=251", 0, "table 45CD-0D40: round 3 verified: Tom Nai Cua"},
      {"BAUCUA1 C=" + c + " K=4 S=" + s4 + " P=" + toBase64Url("b\xe1\xba\xa7u cua") + " F=222", 0, "round 4 verified"},
      {"BAUCUA1 C=" + c + " K=3 S=" + s3 + " P=bmFtOjE F=252", 1, "faces 2 5 2 do not follow"},
      {"BAUCUA1 C=" + c + " K=3 S=" + s3 + " P=bmFtOjI F=251", 1, "faces 2 5 1 do not follow"},
      {"BAUCUA1 C=" + c + " K=4 S=" + s3 + " P=bmFtOjE F=251", 1, "hashed 4 times does not give"},
      {"BAUCUA1 C=" + c + " K=3 S=" + s4 + " P=bmFtOjE F=251", 1, "hashed 3 times does not give"},
      {"BAUCUA1 C=" + c + " K=3 S=" + s3 + " P=bmFtOjE= F=251", 2, "not a round's QR text"},
      {"BAUCUA1 C=" + c + " K=3 S=" + s3, 2, "not a round's QR text"},
  };
  for (const Case& k : cases) {
    // The text contains spaces, so it is quoted to reach the script as a single argument.
    const Ran r = runIn(dir, std::string("python3 ") + BAUCUA_SOURCE_DIR + "/tools/check_dice.py " + shellWord(k.text));
    EXPECT_EQ(r.status, k.status) << k.text << "\n" << r.err;
    EXPECT_NE((r.out + r.err).find(k.says), std::string::npos) << k.text << "\n" << r.out << r.err;
  }
}

}  // namespace
}  // namespace baucua::test
