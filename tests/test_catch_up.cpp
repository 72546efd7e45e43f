// A kept table read back with stakes on it, checked against the journal:
// a settlement the journal has and the table missed is put on the table; a
// round never opened hands the stakes back, silently only when the journal
// has them refunded.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "bet_board/catch_up.h"
#include "bet_board/round_json.h"
#include "support.h"

namespace baucua::test {
namespace {

using namespace baucua::bets;
using nlohmann::json;

// Seat names come from the number given, so the board can name a seat in these tests without any
// other source.
std::string seat(int n) { return "Seat " + std::to_string(n); }

// Two 64-character strings stand as table ids. The expected text "table DDDD-DDDD" shows kD
// shortened for people: eight characters, upper-cased, in two groups of four.
const std::string kC(64, 'c'), kD(64, 'd');

// Pastes the pieces into one text and parses it, so a malformed piece throws here and not in the
// code under test. An empty payouts leaves the key out altogether, which is what makes a round
// unsettled; more must bring its own leading comma.
json roundLine(int k, const char* bets, const char* animals, const char* payouts, const char* more = "") {
  return json::parse(std::string(R"({"v":1,"event":"round","round":)") + std::to_string(k) + R"(,"bets":)" + bets +
                     R"(,"animals":)" + animals + (*payouts ? std::string(R"(,"payouts":)") + payouts : "") + more +
                     "}");
}

constexpr const char* kBets = R"([{"player":"An","animal":"Bau","amount":100},{"player":"Binh","animal":"Cua","amount":50}])";
constexpr const char* kBauBauTom = R"(["Bau","Bau","Tom"])";
// Net results: two dice show Bau, so An's 100 wins 200, and no die shows Cua, so Binh loses 50.
// From 1000 each that gives 1200 and 950.
constexpr const char* kPaid = R"({"An":200,"Binh":-50})";

// An and Binh as a table read back with An's 100 on Bau and Binh's 50 on
// Cua, locked before round 3 of table C; its balances include round 2.
struct ReadBack {
  Board board{seat};
  std::vector<PlayerStakes> unsettled;
  explicit ReadBack(RoundId settled = {kC, 2}) {
    // The balances are what is left after staking: 900 + 100 and 950 + 50, so each player holds
    // 1000 once the stakes are back.
    Player an{"An", kSeatColours[0], 900, 0, {{kBau, 100}}, {}};
    Player binh{"Binh", kSeatColours[1], 950, 0, {{kCua, 50}}, {}};
    board = Board::restore({an, binh}, 0, seat, std::move(settled));
    // The stakes are copied before they are handed back, because catchUp is given them separately
    // and the board has none left by then.
    unsettled = board.stakesOnTable();
    board.returnStakes();
  }
  Chips balance(int i) const { return board.players()[size_t(i)].balance; }
};

TEST(CatchUp, TheJournalsSettlementIsPutOnTheTableOnlyWhenItIsThatRoundsAndFollows) {
  const json settled3 = roundLine(3, kBets, kBauBauTom, kPaid);
  const json refunded3 = roundLine(3, kBets, kBauBauTom, "", R"(,"abandoned":true,"refunded":true)");
  const struct Case {
    const char* name;
    // A tail lists the latest round, the latest settled round and that settled round's table. The
    // refund case needs the first two to differ: round 3 is refunded and round 2 is the last one
    // paid.
    JournalTail tail;
    RoundId tableHas;
    Chips an, binh;  // the balances after
    const char* says;  // part of the line told; "" for none
  } cases[] = {
      {"the journal has the round the table missed", {settled3, settled3, kC}, {kC, 2}, 1200, 950,
       "its payouts are on the table now"},
      {"a round of another table the table missed", {settled3, settled3, kD}, {kC, 2}, 1200, 950,
       "round 3 of table DDDD-DDDD"},
      {"the table has that round already: a rebet never opened", {settled3, settled3, kC}, {kC, 3}, 1000, 1000,
       "bowl that was never opened"},
      {"other bets", {settled3, roundLine(3, R"([{"player":"An","animal":"Bau","amount":100}])", kBauBauTom,
                                           R"({"An":200,"Binh":0})"), kC},
       {kC, 2}, 1000, 1000, "bowl that was never opened"},
      {"payouts that do not follow", {settled3, roundLine(3, kBets, kBauBauTom, R"({"An":300,"Binh":-50})"), kC},
       {kC, 2}, 1000, 1000, "does not follow from the journal's round 3"},
      {"the refund is on record", {refunded3, roundLine(2, "[]", kBauBauTom, R"({"An":0,"Binh":0})"), kC}, {kC, 2},
       1000, 1000, ""},
      {"no journal", {}, {kC, 2}, 1000, 1000, "the journal has no line for that round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadBack t(c.tableHas);
    const std::string line = catchUp(t.board, t.unsettled, c.tail);
    EXPECT_EQ(t.balance(0), c.an);
    EXPECT_EQ(t.balance(1), c.binh);
    EXPECT_FALSE(t.board.hasStakes());
    // An empty text needs its own check, since find("") matches at 0 in any line and would let a
    // wrong message through.
    if (*c.says == 0) EXPECT_EQ(line, "");
    else EXPECT_NE(line.find(c.says), std::string::npos) << line;
    // An wins in both cases that settle and ends on 1200, so a balance other than 1000 marks a
    // settlement that was put on the table.
    const bool put = c.an != 1000;
    // The table id comes from the journal, so the kD case moves the board from round 2 of table C
    // to round 3 of table D.
    const RoundId settled = put ? RoundId{c.tail.settledTable, 3} : c.tableHas;
    EXPECT_EQ(t.board.settledRound(), settled);
    EXPECT_EQ(t.board.players()[0].lastRound.size(), put ? 1u : 0u) << "a rebet places the settled stakes";
  }
}

TEST(CatchUp, ATableWithoutStakesIsLeftAsItIs) {
  ReadBack t;
  const json settled3 = roundLine(3, kBets, kBauBauTom, kPaid);
  // The journal is a round ahead here, yet with no stakes to account for neither the balances nor
  // the settled round may move.
  EXPECT_EQ(catchUp(t.board, {}, {settled3, settled3, kC}), "");
  EXPECT_EQ(t.balance(0), 1000);
  EXPECT_EQ(t.board.settledRound(), (RoundId{kC, 2}));
}

TEST(CatchUp, TheTailIsTheLatestRoundAndTheLatestSettledOneWithItsTable) {
  TestFolder folder;
  const auto path = folder.path / "journal.jsonl";
  EXPECT_TRUE(readJournalTail(path.string()).lastRound.is_null()) << "no file";
  // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
  // before it is read. Table C has two paid rounds, table D one round without payouts, and the
  // last line breaks off.
  std::ofstream(path) << R"({"v":1,"event":"table","commitment":")" << kC << "\"}\n"
                      << roundLine(1, "[]", kBauBauTom, R"({"An":0})").dump() << "\n"
                      << roundLine(2, kBets, kBauBauTom, kPaid).dump() << "\n"
                      << R"({"v":1,"event":"table","commitment":")" << kD << "\"}\n"
                      << R"({"v":1,"event":"round","round":1,"animals":["Ga","Ga","Ga"]})" << "\n"
                      << R"({"v":1,"event":"round","round":2,"payo)";  // cut by a crash
  const JournalTail t = readJournalTail(path.string());
  // The broken line is passed over, so the latest round is table D's. It has no payouts, so the
  // settled one is round 2 from further up, and it must carry table C, the table in force at that
  // line, not the later D.
  EXPECT_EQ(t.lastRound["animals"][0], "Ga");
  EXPECT_EQ(t.lastSettled["round"], 2);
  EXPECT_EQ(t.settledTable, kC);
}

}  // namespace
}  // namespace baucua::test
