// Rooms: the guests' phones feed every round. Known answers from the room
// vectors, a lying host caught by each guest, a guest that withholds its
// reveal, rejoining, and hostile message text.
#include <gtest/gtest.h>

#include "fair/journal.h"
#include "room/room_journal.h"
#include "room/room_seed.h"
#include "room_support.h"

namespace baucua::test {
namespace {

using room::Contribution;
using room::Fault;
using room::Verdict;

const std::string kG1 = "4335a3f8e00ace51e3475437b9545be7417286a1089dee107134ffcb81501fa6";
const std::string kG2 = "4a2696a798e4b1aa8a1bbc58795cb243e51c9b43f7cee222e1e286dc77444307";

TEST(RoomVectors, GuestChainsGiveTheirCommitments) {
  EXPECT_EQ(room::GuestChain(fair::Digest(bytesFrom(0x20))).commitment(), kG1);
  EXPECT_EQ(room::GuestChain(fair::Digest(bytesFrom(0x40))).commitment(), kG2);
  TopSeedSource os(bytesFrom(0x20));
  EXPECT_EQ(room::GuestChain(os).commitment(), kG1) << "the top seed comes from the random source";
  EXPECT_EQ(os.fills, 1);
}

struct RoomRow {
  int round;
  std::vector<std::string> contributors;  // in join order
  std::vector<std::string> reveals;       // in seed order
  std::string playerSeed;
  fair::Faces faces;
};

const RoomRow kRoomRows[] = {
    {2, {kG1}, {"665545a003e3acb5ecb35bac1adb01fdb86634c95d0586b50047cc78b06d7093"},
     "92e83394bc01be233cca1870c2ad21af60815f586feba84d2517cbef66b63f54", {5, 4, 0}},
    {3, {kG1, kG2},
     {"790cab0fca534ca9e151e8f8546e1c306cc057e1268f3de0f1741d874cd99411",
      "680d03052ac047b151ad00a7f4bbf44d5dbe00c6607c6a43ad4da22ea04b80f9"},
     "282c27e528a3e3c61e853edede8804991dd7c08b9a5ee17e48fd6bd9c009c6c5", {2, 0, 2}},
    {4, {kG2, kG1},
     {"0e642dfaeb1eff42a5b99f929aeb5ba852b3da7335368729c5b41056c20de509",
      "8ff56bcd45dd85e1afbc56af051c3750a72fe70faac0d5e38e3f4587d57d923a"},
     "fc9ab923277a940513eb7f2a30a123b8f915ff76e2bcef3fb0635fab75c0bea8", {0, 1, 3}},
};

// Each row from the guests' chains and the table's: the reveals, the room
// seed in seed order whatever the join order, and the faces of s[k] and P.
TEST(RoomVectors, RoundsTwoToFourGiveTheRoomSeedsAndFaces) {
  const room::GuestChain g1(fair::Digest(bytesFrom(0x20))), g2(fair::Digest(bytesFrom(0x40)));
  TopSeedSource t(vectorTopSeed());
  fair::Table table(t);
  table.start();
  table.draw();
  table.reveal();
  for (const RoomRow& row : kRoomRows) {
    SCOPED_TRACE("round " + std::to_string(row.round));
    std::vector<Contribution> joined;
    for (const std::string& c : row.contributors)
      joined.push_back({c, *(c == kG1 ? g1 : g2).reveal(row.round)});
    const auto ordered = room::inSeedOrder(joined);
    ASSERT_EQ(ordered.size(), row.reveals.size());
    for (size_t i = 0; i < ordered.size(); ++i) EXPECT_EQ(fair::toHex(ordered[i].seed), row.reveals[i]);
    const std::string p = room::roomSeed(table.commitment(), row.round, ordered);
    EXPECT_EQ(p, row.playerSeed);
    ASSERT_EQ(table.setPlayerSeed(p), "");
    EXPECT_EQ(table.draw().faces, row.faces);
    table.reveal();
  }
}

// The same rounds through the host, two guest phones and the text
// transport: the host's room seed and the table's faces are the vectors',
// the journal events are the joins, and both phones pass every round.
TEST(RoomFlow, TheVectorRoundsPlayedThroughTheRoom) {
  RoomRig rig;
  room::Guest& a = rig.addGuest("An", bytesFrom(0x20));
  room::Guest& b = rig.addGuest("Binh", bytesFrom(0x40));
  rig.join(a);
  ASSERT_TRUE(a.seated());
  rig.send(a, a.stake(bets::kBau, 10));
  rig.playRound();
  EXPECT_EQ(rig.lastRoom()->playerSeed, kRoomRows[0].playerSeed);
  EXPECT_EQ(rig.lastFaces(), kRoomRows[0].faces);
  ASSERT_TRUE(a.lastCheck());
  EXPECT_EQ(a.lastCheck()->verdict, Verdict::Passed) << a.lastCheck()->reason;
  rig.join(b);
  rig.send(b, b.stake(bets::kCa, 20));
  rig.send(a, a.stake(bets::kTom, 50));
  rig.playRound();
  EXPECT_EQ(rig.lastRoom()->playerSeed, kRoomRows[1].playerSeed);
  EXPECT_EQ(rig.lastFaces(), kRoomRows[1].faces);
  for (const room::Guest* g : {&a, &b}) {
    ASSERT_TRUE(g->lastCheck()) << g->name();
    EXPECT_EQ(g->lastCheck()->verdict, Verdict::Passed) << g->lastCheck()->reason;
  }
  // Round 2 lost 10 on Bau (5 4 0 shows it: +10); round 3 (2 0 2) pays Tom twice.
  EXPECT_EQ(a.chips(), 1000 + 10 + 100);
  EXPECT_EQ(rig.board().players()[size_t(rig.seatOf("An"))].balance, a.chips());
  EXPECT_EQ(b.chips(), 1000 - 20);
  const auto events = rig.host().takeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].commitment, kG1);
  EXPECT_EQ(events[1].name, "Binh");
  EXPECT_TRUE(rig.problems.empty());
}

// A lying host edits the open; An's phone (stakes on Bau) catches each lie
// with the reason that names it.
struct Lie {
  const char* name;
  std::function<void(room::Open&)> edit;
  Verdict verdict;
  Fault fault;
};

void reseed(room::Open& o) { o.playerSeed = room::roomSeed(o.table, o.round, o.contributions); }
void refaces(room::Open& o) { o.faces = fair::deriveFaces(o.seed, o.playerSeed, o.round); }

const Lie kLies[] = {
    {"honest", [](room::Open&) {}, Verdict::Passed, Fault::None},
    {"drops An's reveal, listed nowhere",
     [](room::Open& o) {
       o.contributions.erase(o.contributions.begin());
       reseed(o), refaces(o);
     },
     Verdict::Alarm, Fault::OwnRevealMissing},
    {"drops An's reveal, lists An missing",
     [](room::Open& o) {
       o.missing.push_back(o.contributions.front().commitment);
       o.contributions.erase(o.contributions.begin());
       reseed(o), refaces(o);
     },
     Verdict::Alarm, Fault::LeftOutAfterSending},
    {"drops Binh's reveal, listed nowhere",
     [](room::Open& o) {
       o.contributions.pop_back();
       reseed(o), refaces(o);
     },
     Verdict::Alarm, Fault::NotTheContributors},
    {"swaps in another seed for An",
     [](room::Open& o) {
       o.contributions.front().seed = fair::sha256(o.contributions.front().seed);
       reseed(o), refaces(o);
     },
     Verdict::Alarm, Fault::OwnRevealChanged},
    {"swaps in another seed for Binh",
     [](room::Open& o) {
       o.contributions.back().seed = fair::sha256(o.contributions.back().seed);
       reseed(o), refaces(o);
     },
     Verdict::Alarm, Fault::BadReveal},
    {"reorders the contributors",
     [](room::Open& o) {
       std::swap(o.contributions.front(), o.contributions.back());
       reseed(o), refaces(o);
     },
     Verdict::Alarm, Fault::OutOfOrder},
    {"uses another player seed",
     [](room::Open& o) {
       o.playerSeed = "my own pick";
       refaces(o);
     },
     Verdict::Alarm, Fault::RoomSeedWrong},
    {"reveals a table seed off the chain",
     [](room::Open& o) {
       o.seed = fair::sha256(o.seed);
       refaces(o);
     },
     Verdict::Alarm, Fault::TableSeedWrong},
    {"changes a face", [](room::Open& o) { o.faces[1] = (o.faces[1] + 1) % 6; }, Verdict::Alarm, Fault::FacesWrong},
    {"pays An too much",
     [](room::Open& o) {
       for (auto& r : o.results)
         if (r.name == "An") r.delta += 10, r.balance += 10;
     },
     Verdict::Alarm, Fault::SettledWrong},
    {"keeps An's balance short",
     [](room::Open& o) {
       for (auto& r : o.results)
         if (r.name == "An") r.balance -= 10;
     },
     Verdict::Alarm, Fault::SettledWrong},
    {"settles other stakes for An",
     [](room::Open& o) {
       for (auto& r : o.results)
         if (r.name == "An") r.stakes = {{bets::kNai, 10}};
     },
     Verdict::Alarm, Fault::SettledWrong},
    {"opens another round", [](room::Open& o) { o.round += 1; }, Verdict::Alarm, Fault::NotThisRound},
};

TEST(RoomLyingHost, EachLieIsCaughtByTheGuestWithItsReason) {
  for (const Lie& lie : kLies) {
    SCOPED_TRACE(lie.name);
    RoomRig rig;
    room::Guest& a = rig.addGuest("An", bytesFrom(0x20));  // G1 < G2: An's reveal comes first
    room::Guest& b = rig.addGuest("Binh", bytesFrom(0x40));
    rig.join(a);
    rig.join(b);
    rig.send(a, a.stake(bets::kBau, 10));
    rig.send(a, a.stake(bets::kCua, 20));
    rig.lie = lie.edit;
    rig.playRound();
    ASSERT_TRUE(a.lastCheck());
    EXPECT_EQ(a.lastCheck()->verdict, lie.verdict) << a.lastCheck()->reason;
    EXPECT_EQ(a.lastCheck()->fault, lie.fault) << room::faultName(a.lastCheck()->fault);
    if (lie.verdict == Verdict::Alarm) {
      EXPECT_NE(a.lastCheck()->reason, "");
    }
  }
}

// Binh withholds the reveal of round 2: at 4.9 s the host still waits, at
// 5.0 s the round goes on without Binh, who is listed missing, dropped and
// journaled; An passes, Binh's phone says it was left out having sent
// nothing, and Binh's seat and chips stay for a join with a new chain.
TEST(RoomWithholding, AGuestWithoutItsRevealIsDroppedAtFiveSeconds) {
  RoomRig rig;
  room::Guest& a = rig.addGuest("An", bytesFrom(0x20));
  room::Guest& b = rig.addGuest("Binh", bytesFrom(0x40));
  rig.join(a);
  rig.join(b);
  rig.host().takeEvents();
  rig.send(b, b.stake(bets::kGa, 100));
  b.withholdNextReveal();
  const double locked = rig.now;
  rig.close();
  rig.now = locked + 4.9;
  EXPECT_FALSE(rig.draw()) << "4.9 s after the lock the host still waits";
  rig.now = locked + 5.0;
  ASSERT_TRUE(rig.draw());
  const auto& r = *rig.lastRoom();
  EXPECT_EQ(r.missing, std::vector<std::string>{kG2});
  ASSERT_EQ(r.contributions.size(), 1u);
  EXPECT_EQ(r.contributions[0].commitment, kG1);
  EXPECT_EQ(r.playerSeed, kRoomRows[0].playerSeed) << "the seed is An's alone, as in the vectors";
  rig.open();
  EXPECT_EQ(a.lastCheck()->verdict, Verdict::Passed) << a.lastCheck()->reason;
  EXPECT_EQ(b.lastCheck()->verdict, Verdict::LeftOut) << b.lastCheck()->reason;
  EXPECT_TRUE(b.dropped());
  const auto events = rig.host().takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, room::RoomEvent::Kind::Leave);
  EXPECT_EQ(events[0].commitment, kG2);
  EXPECT_EQ(events[0].reason, "missing reveal");

  // Dropped: not a contributor of the next round, and its old chain refused.
  rig.close();
  ASSERT_TRUE(rig.draw());
  EXPECT_EQ(rig.lastRoom()->contributions.size(), 1u);
  EXPECT_TRUE(rig.lastRoom()->missing.empty());
  rig.open();
  rig.send(b, room::Join{"Binh", kG2});
  EXPECT_NE(b.refusal(), "");
  const bets::Chips chips = rig.board().players()[size_t(rig.seatOf("Binh"))].balance;
  rig.join(b);  // a new chain after the drop
  EXPECT_NE(b.commitment(), kG2);
  EXPECT_EQ(b.refusal(), "");
  EXPECT_EQ(b.seat(), rig.seatOf("Binh"));
  EXPECT_EQ(b.chips(), chips);
}

// A phone that reloads (a new chain on a new connection) or sleeps (the same
// chain) joins again under its name: the same seat and chips, no new seat.
TEST(RoomRejoin, AGuestThatJoinsAgainKeepsItsSeatAndChips) {
  for (const bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "reload" : "sleep");
    RoomRig rig;
    room::Guest& a = rig.addGuest("An", bytesFrom(0x20));
    rig.join(a);
    rig.send(a, a.stake(bets::kBau, 100));  // round 2 shows Bau once: +100
    rig.playRound();
    const int seat = *a.seat();
    const int seats = rig.board().playerCount();
    room::Guest& again = reload ? rig.addGuest("An", bytesFrom(0x60)) : a;
    if (reload) rig.send(a, a.leave());
    rig.join(again);
    EXPECT_EQ(again.seat(), seat);
    EXPECT_EQ(again.chips(), 1100);
    EXPECT_EQ(rig.board().playerCount(), seats);
    rig.send(again, again.stake(bets::kCa, 10));
    rig.playRound();
    EXPECT_EQ(again.lastCheck()->verdict, Verdict::Passed) << again.lastCheck()->reason;
    const auto events = rig.host().takeEvents();
    const size_t joins = std::count_if(events.begin(), events.end(),
                                       [](const room::RoomEvent& e) { return e.kind == room::RoomEvent::Kind::Join; });
    EXPECT_EQ(joins, reload ? 2u : 1u) << "a join is journaled for each new chain";
  }
}

// A new table chain: each guest answers with a new chain of its own, which
// is journaled as a join, keeps its seat, and is the one the next lock lists.
TEST(RoomHost, ANewTableChainGetsANewChainFromEachGuest) {
  RoomRig rig;
  room::Guest& a = rig.addGuest("An", bytesFrom(0x20));
  rig.join(a);
  rig.host().takeEvents();
  const int seat = *a.seat();
  const std::string next(64, 'e');
  rig.newTable(next);
  EXPECT_NE(a.commitment(), kG1);
  EXPECT_EQ(a.seat(), seat);
  const auto events = rig.host().takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, room::RoomEvent::Kind::Join);
  EXPECT_EQ(events[0].commitment, a.commitment());
  const auto out = rig.host().lock(1, rig.now);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(std::get<room::Lock>(out[0].message).contributors, std::vector<std::string>{a.commitment()});
  EXPECT_EQ(std::get<room::Lock>(out[0].message).table, next);
}

// The host refuses a join it cannot seat, and ignores a reveal that does
// not belong to the guest's chain (that guest is then missing).
TEST(RoomHost, RefusesWhatItCannotSeatAndIgnoresForeignReveals) {
  RoomRig rig;
  room::Guest& local = rig.addGuest(rig.board().players()[0].name, bytesFrom(0x20));
  rig.join(local);
  EXPECT_NE(local.refusal(), "") << "the host's own player's name";
  room::Guest& a = rig.addGuest("An", bytesFrom(0x20));
  rig.join(a);
  room::Guest& copy = rig.addGuest("Copy", bytesFrom(0x20));
  rig.join(copy);
  EXPECT_NE(copy.refusal(), "") << "another guest's commitment";
  for (int i = 0; rig.board().playerCount() < bets::kMaxPlayers; ++i) rig.join(rig.addGuest("G" + std::to_string(i), bytesFrom(uint8_t(0x80 + i))));
  room::Guest& late = rig.addGuest("Late", bytesFrom(0xa0));
  rig.join(late);
  EXPECT_NE(late.refusal(), "") << "six seats taken";

  // An sends round 1's seed for round 2: not g[2], so An is missing.
  const auto r1 = room::GuestChain(fair::Digest(bytesFrom(0x20))).reveal(1);
  a.withholdNextReveal();
  rig.close();
  rig.send(a, room::RevealMsg{2, *r1});
  rig.now += room::Host::kRevealTimeout;
  ASSERT_TRUE(rig.draw());
  EXPECT_EQ(rig.lastRoom()->missing, std::vector<std::string>{kG1});
}

// The journal of a room round where Binh withholds: the joins, Binh's leave
// for a missing reveal, and the round line's contributions and missing,
// each line exactly in the journal's format.
TEST(RoomJournal, JoinsLeavesAndRoundMembersAreWrittenInTheJournalFormat) {
  const auto dir = scratchDir();
  const auto at = [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1801917296789)); };
  fair::JournalWriter journal(dir / "journal.jsonl", {}, at);
  RoomRig rig;
  room::Guest& a = rig.addGuest("An", bytesFrom(0x20));
  room::Guest& b = rig.addGuest("Binh", bytesFrom(0x40));
  rig.join(a);
  rig.join(b);
  b.withholdNextReveal();
  rig.close();
  rig.now += room::Host::kRevealTimeout;
  ASSERT_TRUE(rig.draw());
  room::writeEvents(journal, rig.host().takeEvents());
  const auto reveal = rig.table().reveal();
  journal.round(*reveal, room::roundMembers(*rig.lastRoom()));
  const std::string t = R"("time":"2027-02-06T12:34:56.789Z",)";
  const std::string g1s = "665545a003e3acb5ecb35bac1adb01fdb86634c95d0586b50047cc78b06d7093";
  const std::string want =
      R"({"v":1,"event":"join",)" + t + R"("name":"An","commitment":")" + kG1 + "\"}\n" +
      R"({"v":1,"event":"join",)" + t + R"("name":"Binh","commitment":")" + kG2 + "\"}\n" +
      R"({"v":1,"event":"leave",)" + t + R"("commitment":")" + kG2 + R"(","reason":"missing reveal"})" + "\n" +
      R"({"v":1,"event":"round",)" + t + R"("round":2,"seed":"2d5d58a6d7ab7eec12448c0c38f03c4d90f999bce0e0b5d23292fd5594d58380",)" +
      R"("player_seed":")" + kRoomRows[0].playerSeed + R"(","faces":[5,4,0],"animals":["Nai","Ga","Bau"],)" +
      R"("contributions":[{"commitment":")" + kG1 + R"(","seed":")" + g1s + R"("}],"missing":[")" + kG2 + "\"]}\n";
  EXPECT_EQ(slurp(dir / "journal.jsonl"), want);
}

// Every message survives its text form.
TEST(RoomMessages, EachMessageReadsBackAsWritten) {
  const fair::Digest d = hexDigest(kG1);
  const room::Message all[] = {
      room::Join{"Tết An", kG1},
      room::Join{"An", kG1, 5, "0123456789abcdef0123456789abcdef"},
      room::StakeMsg{{bets::kNai, 100}},
      room::Undo{},
      room::Leave{},
      room::Seated{kG2, 3, 1234},
      room::Refused{"the table is full"},
      room::Lock{kG2, 7, {{"An", {{0, 10}, {5, 20}}}, {"Seat 1", {}}}, {kG1, kG2}},
      room::RevealMsg{999, d},
      room::Open{kG2, 7, d, "abc", {1, 2, 3}, {{kG1, d}}, {kG2}, {{"An", {{0, 10}}, -10, 990}}},
  };
  for (const room::Message& m : all) {
    std::string problem;
    const auto back = room::decode(room::encode(m), &problem);
    ASSERT_TRUE(back) << room::encode(m) << ": " << problem;
    EXPECT_EQ(*back, m) << room::encode(m);
  }
}

// Hostile text is refused with a reason, never thrown on or half read.
TEST(RoomMessages, HostileTextIsRefusedWithAReason) {
  const std::string h = kG1;
  const std::string cases[] = {
      "",
      "not json",
      "[1,2]",
      R"({"t":"fly"})",
      R"({"name":"An","commitment":")" + h + R"("})",
      R"({"t":"join","name":"An"})",
      R"({"t":"join","name":"","commitment":")" + h + R"("})",
      R"({"t":"join","name":"An\u0007","commitment":")" + h + R"("})",
      R"({"t":"join","name":"An","commitment":"4335A3F8E00ACE51E3475437B9545BE7417286A1089DEE107134FFCB81501FA6"})",
      R"({"t":"join","name":"An","commitment":")" + h.substr(2) + R"("})",
      R"({"t":"join","name":7,"commitment":")" + h + R"("})",
      R"({"t":"join","name":"An","commitment":")" + h + R"(","colour":6})",
      R"({"t":"join","name":"An","commitment":")" + h + R"(","key":"a b"})",
      R"({"t":"join","name":"An","commitment":")" + h + R"(","key":")" + std::string(room::kMaxKeyBytes + 1, 'k') + R"("})",
      R"({"t":"stake","animal":"Cat","amount":10})",
      R"({"t":"stake","animal":"Bau","amount":0})",
      R"({"t":"stake","animal":"Bau","amount":1.5})",
      R"({"t":"stake","animal":"Bau","amount":1000000000001})",
      R"({"t":"stake","animal":"Bau","amount":-5})",
      R"({"t":"reveal","round":0,"seed":")" + h + R"("})",
      R"({"t":"reveal","round":1001,"seed":")" + h + R"("})",
      R"({"t":"seated","table":")" + h + R"(","seat":6,"chips":1})",
      R"({"t":"lock","table":")" + h + R"(","round":2,"bets":{},"contributors":[]})",
      R"({"t":"lock","table":")" + h + R"(","round":2,"bets":[],"contributors":[")" + h + R"(",")" + h + R"(",")" + h +
          R"(",")" + h + R"(",")" + h + R"(",")" + h + R"(",")" + h + R"("]})",
      R"({"t":"open","table":")" + h + R"(","round":2,"seed":")" + h + R"(","player_seed":"","faces":[1,2,6],"contributions":[],"missing":[],"results":[]})",
      R"({"t":"open","table":")" + h + R"(","round":2,"seed":")" + h + R"(","player_seed":"","faces":[1,2],"contributions":[],"missing":[],"results":[]})",
      std::string(room::kMaxMessageBytes + 1, ' '),
      std::string(20000, '[') + std::string(20000, ']'),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 120));
    std::string problem;
    EXPECT_FALSE(room::decode(text, &problem));
    EXPECT_NE(problem, "");
  }
}

}  // namespace
}  // namespace baucua::test
