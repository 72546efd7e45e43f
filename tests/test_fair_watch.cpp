// Fair rounds watched from another phone: the table's QR text, the strict
// reading of QR texts, the watch's verdicts and its saved form, and the
// chi-square spread of the counts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fair/encoding.h"
#include "fair/qr_text.h"
#include "fair/table.h"
#include "fair/watch.h"
#include "fair_support.h"

namespace baucua::test {
namespace {

using namespace baucua::fair;

// The 64 lowercase hex digits matter as text too: tests slice this string, and its first eight
// digits give the table code 45CD-0D40.
const std::string kC = "45cd0d40a72c806c4b78bbeca7a52d9fa6f25751fea57cf1564e7b70b9519db4";

// The published vectors for top seed 00..1f.
struct Vector {
  // Round number, counted from 1. The entry for round k must stand at index k - 1, because
  // vectorRound looks it up that way.
  int k;
  const char* playerSeed;
  const char* seed;
  // Face numbers 0..5 in die order. The order counts: the per-die tallies and the F= digits both
  // follow it.
  Faces faces;
};
// Between them the player seeds cover the empty text, a space, a colon and multi-byte letters,
// which the P= field has to carry without breaking the split into fields.
const Vector kVectors[] = {
    {1, "", "b7b81dbeec01f0eee02e43da4988dafb5ecc56a90080555aff89bcbc92ba59c8", {4, 3, 3}},
    {2, "T\xe1\xba\xbft 2027", "2d5d58a6d7ab7eec12448c0c38f03c4d90f999bce0e0b5d23292fd5594d58380", {5, 2, 0}},
    {3, "nam:1", "e1f8af1ecbeebf6867e8d3fefdf0090ddb975c89410de4012adee0bd577b0b5f", {2, 5, 1}},
    {4, "b\xe1\xba\xa7u cua", "55c78e7d76b832ae8998a673af7cb6c9864d97736f6b054d7e33da14b12e0496", {2, 2, 2}},
};

// Built from kC while the program starts up, so it must stay below kC: namespace-scope strings in
// one source are constructed in the order they are defined.
const std::string kTable = "BAUCUA1 TABLE C=" + kC + " L=1000 K=1";

// Round k's QR text of the vector chain, as the table shows it.
std::string vectorRound(int k) {
  // k must be 1..4; the array index is not checked.
  const Vector& v = kVectors[k - 1];
  return qrText(kC, k, *parseHex(v.seed), v.playerSeed, v.faces);
}

// The seeds s[0..1000] of the chain from the top seed 01 02 ... 20: another
// chain, whose seeds never hash to the vectors' commitment.
std::vector<Digest> otherChain() {
  // The chain is built backwards. Index 1000 holds the top seed and each lower entry is the
  // SHA-256 of the one above, so s[k] is the seed of round k and s[0] is the commitment. Hashing
  // s[3] three times, for example, gives s[0].
  Digest top;
  for (size_t i = 0; i < top.size(); ++i) top[i] = uint8_t(i + 1);
  std::vector<Digest> s(Chain::kLength + 1);
  s.back() = top;
  // Stops after i = 1, which writes s[0]. The index is unsigned, so a loop that also ran for i = 0
  // would write at s[-1] wrapped round to a huge index.
  for (size_t i = s.size() - 1; i > 0; --i) s[i - 1] = sha256(s[i]);
  return s;
}

// K= moves on at the reveal, not at the draw. A phone that records the table while a round is
// still covered must therefore expect that same round next.
TEST(FairQrText, TheTableShowsItsCommitmentLengthAndTheRoundDueNext) {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  EXPECT_EQ(table.tableText(), "");
  table.start();
  EXPECT_EQ(table.tableText(), kTable);
  table.draw();  // round 1 under the bowl: it is the one shown next
  EXPECT_EQ(table.tableText(), kTable);
  table.reveal();
  EXPECT_EQ(table.tableText(), "BAUCUA1 TABLE C=" + kC + " L=1000 K=2");
  const QrRead r = readQrText(table.tableText());
  // Fatal on a mismatch, since the table fields are only worth comparing once the text has been
  // read as a table's.
  ASSERT_EQ(r.kind, QrRead::Kind::table) << r.problem;
  EXPECT_EQ(r.table, (TableText{kC, 1000, 2}));
}

// Writes each vector with qrText and reads it back with readQrText, so a change to the form on one
// side alone shows up here.
TEST(FairQrText, TheVectorRoundsReadBackFieldByField) {
  for (const Vector& v : kVectors) {
    const QrRead r = readQrText(vectorRound(v.k));
    ASSERT_EQ(r.kind, QrRead::Kind::round) << r.problem;
    EXPECT_EQ(r.round, (RoundText{kC, v.k, *parseHex(v.seed), v.playerSeed, v.faces})) << "round " << v.k;
  }
}

// Every text must be exactly the form the game writes; each case differs
// from a good text in one place, and the problem names the field.
TEST(FairQrText, AnythingButTheExactFormIsBad) {
  const std::string s = kVectors[2].seed, head = "BAUCUA1 C=" + kC + " K=3 S=" + s;
  // bmFtOjE is the unpadded base64url of the five bytes "nam:1", and 251 is the faces 2 5 1
  // written without separators.
  const std::string good = head + " P=bmFtOjE F=251";
  // The unchanged texts are checked first. If they were refused, the cases below could pass for a
  // reason other than the one change they make.
  ASSERT_EQ(readQrText(good).kind, QrRead::Kind::round);
  // K = L + 1 is accepted: after round 1000 of 1000 the next number is 1001. The case with K=1002
  // below is the first value past that limit.
  ASSERT_EQ(readQrText("BAUCUA1 TABLE C=" + kC + " L=1000 K=1001").kind, QrRead::Kind::table);
  ASSERT_EQ(readQrText(head + " P= F=251").kind, QrRead::Kind::round);  // the empty player seed
  // says is a part of the expected problem, enough to tell which field was blamed. Where fields
  // are swapped, the one missing from its place is named: S= where K= belongs gives "field K= is
  // missing".
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "does not start with"},
      {"baucua1 C=" + kC, "does not start with"},
      {"BAUCUA1  C=" + kC + " K=3 S=" + s + " P=bmFtOjE F=251", "field C= is missing"},
      {good + " ", "something follows"},
      {good + " X=1", "something follows"},
      {"BAUCUA1 C=45CD" + kC.substr(4) + " K=3 S=" + s + " P=bmFtOjE F=251", "field C= must be 64"},
      {"BAUCUA1 C=" + kC.substr(1) + " K=3 S=" + s + " P=bmFtOjE F=251", "field C= must be 64"},
      {"BAUCUA1 C=" + kC + " K=03 S=" + s + " P=bmFtOjE F=251", "field K= must be a round"},
      {"BAUCUA1 C=" + kC + " K=0 S=" + s + " P=bmFtOjE F=251", "field K= must be a round"},
      {"BAUCUA1 C=" + kC + " K=+3 S=" + s + " P=bmFtOjE F=251", "field K= must be a round"},
      {"BAUCUA1 C=" + kC + " K=1000001 S=" + s + " P=bmFtOjE F=251", "field K= must be a round"},
      {"BAUCUA1 C=" + kC + " S=" + s + " K=3 P=bmFtOjE F=251", "field K= is missing"},
      {head + " P=bmFtOjE= F=251", "field P= must be base64url"},
      {head + " P=bmFt+jE F=251", "field P= must be base64url"},
      {head + " P=bmFtOjF F=251", "field P= must be base64url"},  // low bits set: not the one form
      {head + " P=bmFtO F=251", "field P= must be base64url"},    // 4n + 1 characters
      {head + " P=_w F=251", "field P= is no player seed"},       // the byte ff: not UTF-8
      {head + " P=" + toBase64Url(std::string(65, 'a')) + " F=251", "field P= is no player seed"},
      {head + " P=bmFtOjE F=256", "field F= must be three faces"},
      {head + " P=bmFtOjE F=25", "field F= must be three faces"},
      {head + " P=bmFtOjE F=2511", "field F= must be three faces"},
      {head + " P=bmFtOjE", "field F= is missing"},
      {"BAUCUA1 TABLE", "field C= is missing"},
      {"BAUCUA1 TABLE C=" + kC + " L=0 K=1", "field L= must be a length"},
      {"BAUCUA1 TABLE C=" + kC + " L=1000 K=1002", "field K= must be a round number 1..L + 1"},
      {"BAUCUA1 TABLE C=" + kC + " K=1 L=1000", "field L= is missing"},
  };
  for (const auto& c : cases) {
    const QrRead r = readQrText(c.text);
    EXPECT_EQ(r.kind, QrRead::Kind::bad) << c.text;
    EXPECT_NE(r.problem.find(c.says), std::string::npos) << c.text << "\n" << r.problem;
  }
}

// A watch that recorded the vector table.
struct Watching : ::testing::Test {
  // Each test gets its own watch, already holding the vector table with round 1 due. The assertion
  // is fatal, so a failure here keeps the test body from running with no current table.
  void SetUp() override { ASSERT_EQ(watch.feed(kTable).kind, Watch::Fed::Kind::newTable); }
  // Feeds text, which must be taken as a new scan, and returns that scan.
  const Scan& scan(const std::string& text) {
    // fed.scan is the index of the new scan within the current table, in the order of scanning and
    // not of round numbers.
    const Watch::Fed fed = watch.feed(text);
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and so
    // need a function returning void.
    EXPECT_EQ(fed.kind, Watch::Fed::Kind::round) << text << "\n" << fed.problem;
    // The reference leads into the watch's own data. Callers finish reading it before they feed
    // another text, and new tests should do the same, as feeding adds to the same list of scans.
    return watch.current()->scans().at(size_t(fed.scan));
  }
  Watch watch;
};

// Fed in order, each round is checked against the seed of the round before it. Round 1 has none,
// so its link is 0, which stands for the commitment itself.
TEST_F(Watching, TheVectorRoundsAreVerifiedEachLinkedToTheOneBefore) {
  for (const Vector& v : kVectors) {
    const Scan& s = scan(vectorRound(v.k));
    EXPECT_TRUE(s.verified()) << "round " << v.k;
    EXPECT_EQ(s.linkedTo, v.k - 1);
    // due holds the faces the watch derives itself from seed, player seed and round number. For a
    // verified scan they equal the faces in the text.
    EXPECT_EQ(s.due, v.faces);
  }
  const WatchedTable& t = *watch.current();
  EXPECT_EQ(t.code(), "45CD-0D40");
  EXPECT_EQ(t.verifiedRounds(), 4);
  EXPECT_EQ(t.alarmScans(), 0);
  // Faces 4 3 3, 5 2 0, 2 5 1, 2 2 2.
  EXPECT_EQ(t.animalCounts(), (std::array<int, 6>{1, 1, 5, 2, 1, 2}));
  // The first die shows 4, 5, 2, 2 over the four rounds: two of face 2 and one each of 4 and 5.
  // The three dice added together give the animal counts above.
  EXPECT_EQ(t.dieCounts()[0], (std::array<int, 6>{0, 0, 2, 0, 1, 1}));
  EXPECT_EQ(t.dieCounts()[1], (std::array<int, 6>{0, 0, 2, 1, 0, 1}));
  EXPECT_EQ(t.dieCounts()[2], (std::array<int, 6>{1, 1, 1, 1, 0, 0}));
  ASSERT_EQ(t.rounds().size(), 4u);
  for (const RoundRow& r : t.rounds()) EXPECT_EQ(r.state, RoundState::verified) << r.first;
  // The table that showed them counts the same.
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  for (const Vector& v : kVectors) {
    // Must come before the draw, which fixes the player seed the round uses. Set later, it would
    // change the next round's faces instead and the two counts would differ.
    table.setPlayerSeed(v.playerSeed);
    table.draw();
    table.reveal();
  }
  EXPECT_EQ(table.animalCounts(), t.animalCounts());
  EXPECT_EQ(table.dieCounts(), t.dieCounts());
}

// Tampered rounds, each after a genuine round 1: the verdict of the last
// text, and that it changes no count.
TEST(FairWatch, TamperedRoundsAreAlarms) {
  // Supplies seeds that are sound in themselves but belong to another commitment.
  const std::vector<Digest> other = otherChain();
  const Digest s1 = *parseHex(kVectors[0].seed), s2 = *parseHex(kVectors[1].seed), s3 = *parseHex(kVectors[2].seed);
  // The vector table's code, 45CD-0D40, on another commitment: what a
  // rigged app would show from a second chain prepared in advance.
  const std::string sameCode = kC.substr(0, 8) + toHex(other[0]).substr(8);
  const std::string p2 = kVectors[1].playerSeed;
  // Faces are derived anew wherever the seed or player seed is swapped on purpose, so that
  // facesDoNotFollow does not join the alarm under test. Seed 2 shown as round 3 fails twice:
  // hashed three times it goes one step past the commitment, and hashed twice it gives the
  // commitment where round 1's seed is wanted.
  const struct {
    const char* what;
    std::string text;
    std::vector<Alarm> alarms;
  } cases[] = {
      {"a changed face", qrText(kC, 3, s3, "nam:1", {2, 5, 2}), {Alarm::facesDoNotFollow}},
      {"a changed player seed", qrText(kC, 3, s3, "nam:2", {2, 5, 1}), {Alarm::facesDoNotFollow}},
      {"a seed from another chain", qrText(kC, 3, other[3], "x", deriveFaces(other[3], "x", 3)),
       {Alarm::offCommitment, Alarm::offLastRound}},
      {"the seed of another round", qrText(kC, 3, s2, p2, deriveFaces(s2, p2, 3)),
       {Alarm::offCommitment, Alarm::offLastRound}},
      {"the same table code, another commitment", qrText(sameCode, 3, s3, "nam:1", {2, 5, 1}),
       {Alarm::otherCommitment}},
      {"round 1 again, with another player seed", qrText(kC, 1, s1, "b", deriveFaces(s1, "b", 1)),
       {Alarm::otherScanBefore}},
  };
  for (const auto& c : cases) {
    // A new watch for each case, or the alarms and links of one case would carry over into the
    // next.
    Watch w;
    w.feed(kTable);
    // This verified round is what offLastRound is measured against; without it a foreign seed
    // would raise offCommitment alone.
    ASSERT_EQ(w.feed(vectorRound(1)).kind, Watch::Fed::Kind::round);
    const Watch::Fed fed = w.feed(c.text);
    ASSERT_EQ(fed.kind, Watch::Fed::Kind::round) << c.what << "\n" << fed.problem;
    const WatchedTable& t = *w.current();
    EXPECT_EQ(t.scans().at(size_t(fed.scan)).alarms, c.alarms) << c.what;
    // Holds for the last case too, where the alarm falls on round 1 itself: the earlier good scan
    // keeps its verdict and its place in the counts.
    EXPECT_EQ(t.verifiedRounds(), 1) << c.what;
    EXPECT_EQ(t.alarmScans(), 1) << c.what;
    // Round 1 alone, faces 4 3 3: two of face 3 and one of face 4.
    EXPECT_EQ(t.animalCounts(), (std::array<int, 6>{0, 0, 0, 2, 1, 0})) << c.what;
  }
}

TEST_F(Watching, AFirstScanOffTheChainIsCheckedAgainstTheCommitmentAlone) {
  const std::vector<Digest> other = otherChain();
  // With no verified round before it there is nothing else to compare with, so offLastRound is
  // absent although the seed is foreign.
  EXPECT_EQ(scan(qrText(kC, 1, other[1], "", deriveFaces(other[1], "", 1))).alarms,
            std::vector<Alarm>{Alarm::offCommitment});
  EXPECT_EQ(scan(qrText(kC, 2, other[2], "", deriveFaces(other[2], "", 2))).alarms,
            std::vector<Alarm>{Alarm::offCommitment});
  // An alarm is no link: round 3 is checked against C, and verifies.
  const Scan& s3 = scan(vectorRound(3));
  EXPECT_TRUE(s3.verified());
  EXPECT_EQ(s3.linkedTo, 0);
}

// Round 4 is genuine and its seed does lead back to the commitment. The recorded length of 3 is
// the only thing it breaks, so beyondLength stands alone.
TEST(FairWatch, RoundsPastTheRecordedLengthAreAlarms) {
  Watch w;
  w.feed("BAUCUA1 TABLE C=" + kC + " L=3 K=1");
  ASSERT_TRUE(w.current()->scans().empty());
  const Watch::Fed fed = w.feed(vectorRound(4));
  EXPECT_EQ(w.current()->scans().at(size_t(fed.scan)).alarms, std::vector<Alarm>{Alarm::beyondLength});
}

TEST_F(Watching, SkippedRoundsAreNotScannedAndNoAlarm) {
  scan(vectorRound(1));
  const Scan& s4 = scan(vectorRound(4));
  EXPECT_TRUE(s4.verified());
  EXPECT_EQ(s4.linkedTo, 1);  // hashed 3 times onto round 1's seed
  // One row for each scanned round and one for each gap between them, ordered by round: 1, then
  // 2..3 as a single row, then 4.
  const std::vector<RoundRow> rows = watch.current()->rounds();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ((std::array{rows[0].first, rows[0].last}), (std::array{1, 1}));
  EXPECT_EQ(rows[1].state, RoundState::notScanned);
  EXPECT_EQ((std::array{rows[1].first, rows[1].last}), (std::array{2, 3}));
  EXPECT_EQ(rows[2].state, RoundState::verified);
  EXPECT_EQ(watch.current()->alarmScans(), 0);
  // Scanned late, round 2 fills part of the gap.
  EXPECT_TRUE(scan(vectorRound(2)).verified());
  const std::vector<RoundRow> filled = watch.current()->rounds();
  // Round 2 was scanned last but is listed second, and the gap shrinks from 2..3 to 3..3.
  ASSERT_EQ(filled.size(), 4u);
  EXPECT_EQ((std::array{filled[2].first, filled[2].last, int(filled[2].state)}),
            (std::array{3, 3, int(RoundState::notScanned)}));
}

// The list starts from the K= of the recorded table text. With K=3 and round 4 scanned, only round
// 3 counts as missed; rounds 1 and 2 were over before the watch began.
TEST(FairWatch, RoundsBeforeTheOneDueAtRecordingAreNotListedAsMissed) {
  Watch w;
  w.feed("BAUCUA1 TABLE C=" + kC + " L=1000 K=3");
  w.feed(vectorRound(4));
  std::vector<RoundRow> rows = w.current()->rounds();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ((std::array{rows[0].first, rows[0].last, int(rows[0].state)}),
            (std::array{3, 3, int(RoundState::notScanned)}));
  // The round still on show when the table was recorded may be scanned too.
  w.feed(vectorRound(2));
  rows = w.current()->rounds();
  // Rounds 2, 3 and 4. Scanning round 2 adds its own row but does not stretch the gap back to
  // round 1.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].first, 2);
  EXPECT_EQ(rows[0].state, RoundState::verified);
}

TEST_F(Watching, AnExactRepeatChangesNothingAndARoundShownTwiceDifferentlyIsAnAlarm) {
  scan(vectorRound(2));
  const Watch::Fed again = watch.feed(vectorRound(2));
  EXPECT_EQ(again.kind, Watch::Fed::Kind::repeat);
  // A repeat points to the scan already held, here the first one, so a caller can still show its
  // verdict.
  EXPECT_EQ(again.scan, 0);
  EXPECT_EQ(watch.current()->scans().size(), 1u);
  EXPECT_EQ(watch.current()->verifiedRounds(), 1);
  // The same seed with another player seed: both follow, yet the table
  // showed two outcomes for round 2.
  const Digest s2 = *parseHex(kVectors[1].seed);
  EXPECT_EQ(scan(qrText(kC, 2, s2, "b", deriveFaces(s2, "b", 2))).alarms, std::vector<Alarm>{Alarm::otherScanBefore});
  const std::vector<RoundRow> rows = watch.current()->rounds();
  ASSERT_EQ(rows.size(), 2u);  // round 1, due at recording, not scanned
  EXPECT_EQ(rows[1].state, RoundState::alarm);
  // The row refers to the alarm, scan 1, and not to the good scan 0 of the same round, so the
  // later contradiction is what the list shows.
  EXPECT_EQ(rows[1].scan, 1);
}

TEST(FairWatch, TablesComeAndGoByTheirWholeCommitment) {
  Watch w;
  // A round fed before any table has no recorded commitment to be checked against. It is turned
  // down and does not create a table.
  EXPECT_EQ(w.feed(vectorRound(1)).kind, Watch::Fed::Kind::noTable);
  EXPECT_EQ(w.current(), nullptr);
  const Watch::Fed bad = w.feed("BAUCUA1 K=1");
  EXPECT_EQ(bad.kind, Watch::Fed::Kind::bad);
  EXPECT_NE(bad.problem.find("field C="), std::string::npos) << bad.problem;
  // Fields from elsewhere than readQrText are held to the same bounds.
  EXPECT_EQ(w.feedTable(TableText{kC, 0, 1}).kind, Watch::Fed::Kind::bad);
  EXPECT_EQ(w.feedTable(TableText{kC, kMaxQrLength + 1, 1}).kind, Watch::Fed::Kind::bad);
  EXPECT_EQ(w.feedTable(TableText{"45CD", 1000, 1}).kind, Watch::Fed::Kind::bad);
  w.feed(kTable);
  w.feed(vectorRound(1));
  // One value out of bounds in each: round 0, face 6, a round above the limit, an empty
  // commitment, a player seed of 65 bytes. They come back as bad and are not stored as alarms,
  // which the scan count below confirms.
  for (const RoundText& r : {RoundText{kC, 0, {}, "", {0, 0, 0}}, RoundText{kC, 1, {}, "", {0, 6, 0}},
                             RoundText{kC, kMaxQrLength + 1, {}, "", {0, 0, 0}}, RoundText{"", 1, {}, "", {0, 0, 0}},
                             RoundText{kC, 1, {}, std::string(65, 'a'), {0, 0, 0}}})
    EXPECT_EQ(w.feedRound(r).kind, Watch::Fed::Kind::bad) << r.round;
  EXPECT_EQ(w.current()->scans().size(), 1u);
  // The same first eight digits give the same short code, so a watch that told tables apart by
  // code would mix the two.
  const std::string sameCode = "BAUCUA1 TABLE C=" + kC.substr(0, 8) + std::string(56, '0') + " L=1000 K=1";
  EXPECT_EQ(w.feed(sameCode).kind, Watch::Fed::Kind::newTable);
  EXPECT_EQ(w.current()->code(), "45CD-0D40");
  EXPECT_TRUE(w.current()->scans().empty());
  // Back to the first table: its scans are kept, and the first recording stands.
  EXPECT_EQ(w.feed("BAUCUA1 TABLE C=" + kC + " L=1000 K=7").kind, Watch::Fed::Kind::sameTable);
  ASSERT_EQ(w.tables().size(), 2u);
  // Still K=1, not the 7 just shown. Taking the later number would drop rounds 1 to 6 from those
  // reported as missed.
  EXPECT_EQ(w.current()->recorded(), (TableText{kC, 1000, 1}));
  EXPECT_EQ(w.current()->verifiedRounds(), 1);
  // Past kMaxTables the oldest goes.
  for (int i = 0; i < int(Watch::kMaxTables); ++i)
    EXPECT_EQ(w.feed("BAUCUA1 TABLE C=" + std::string(63, 'a') + char('0' + i) + " L=1000 K=1").kind,
              Watch::Fed::Kind::newTable);
  // The loop adds kMaxTables tables to the two already held, so both of those are pushed out and
  // the first one from the loop, ending in 0, is now in front.
  ASSERT_EQ(w.tables().size(), Watch::kMaxTables);
  EXPECT_EQ(w.tables().front().recorded().commitment, std::string(63, 'a') + '0');
}

// What a watch shows, to compare one watch with another.
std::string shown(const Watch& w) {
  // One line per table: commitment, verified/alarms, then first-last:state for each row, then the
  // six animal counts. The state is printed as its enum number, so reordering RoundState changes
  // the expected text of the next test.
  std::string out;
  for (const WatchedTable& t : w.tables()) {
    out += t.recorded().commitment + " " + std::to_string(t.verifiedRounds()) + "/" + std::to_string(t.alarmScans());
    for (const RoundRow& r : t.rounds())
      out += " " + std::to_string(r.first) + "-" + std::to_string(r.last) + ":" + std::to_string(int(r.state));
    for (int c : t.animalCounts()) out += " " + std::to_string(c);
    out += "\n";
  }
  return out;
}

TEST(FairWatch, TheSavedFormLoadsBackAndIsCheckedAgain) {
  Watch w;
  // Covers what a save has to keep: a gap at round 2, a repeat that adds nothing, an alarm on
  // round 4 and a second table without scans. Feeding kTable again at the end makes it current and
  // moves it behind the other table.
  for (const std::string& text : {kTable, vectorRound(1), vectorRound(3), vectorRound(3),
                                  qrText(kC, 4, *parseHex(kVectors[3].seed), "b\xe1\xba\xa7u cua", {2, 2, 1}),
                                  "BAUCUA1 TABLE C=" + std::string(64, 'e') + " L=50 K=9", kTable})
    w.feed(text);
  const std::string saved = w.save();
  std::string problem;
  const std::optional<Watch> loaded = Watch::load(saved, problem);
  ASSERT_TRUE(loaded) << problem;
  EXPECT_EQ(loaded->save(), saved);
  EXPECT_EQ(shown(*loaded), shown(w));
  EXPECT_EQ(shown(w), std::string(64, 'e') + " 0/0 0 0 0 0 0 0\n" + kC +
                          " 2/1 1-1:0 2-2:2 3-3:0 4-4:1 0 1 1 2 1 1\n");
  // The verdicts are worked out again, not read: a face changed on disk is an alarm.
  std::string edited = saved;
  // The first F=251 in the saved text is round 3's. The changed text still has the right form, so
  // loading succeeds and the change shows up as a verdict: round 1 stays verified, while rounds 3
  // and 4 are alarms.
  edited.replace(edited.find("F=251"), 5, "F=252");
  const std::optional<Watch> tampered = Watch::load(edited, problem);
  ASSERT_TRUE(tampered) << problem;
  EXPECT_EQ(tampered->current()->verifiedRounds(), 1);
  EXPECT_EQ(tampered->current()->alarmScans(), 2);
  // An empty watch too.
  const std::optional<Watch> none = Watch::load(Watch().save(), problem);
  ASSERT_TRUE(none) << problem;
  EXPECT_EQ(none->current(), nullptr);
}

// One bad part anywhere means no watch at all, not a watch with the good parts kept.
TEST(FairWatch, ASavedFormFromOutsideIsRejectedWhole) {
  // The quotes make these JSON strings. The QR texts used here hold no quote or backslash, so they
  // need no escaping.
  const std::string t = "\"" + kTable + "\"", r1 = "\"" + vectorRound(1) + "\"";
  // The loop runs up to and including kMaxTables, which makes nine tables, one over the limit.
  std::string tooMany = "{\"v\":1,\"tables\":[";
  for (size_t i = 0; i <= Watch::kMaxTables; ++i)
    tooMany += std::string(i ? "," : "") + "{\"table\":\"BAUCUA1 TABLE C=" + std::string(63, 'a') + char('a' + i) +
               " L=1000 K=1\",\"scans\":[]}";
  tooMany += "]}";
  // One scan and then kMaxScans more, 10001 in all. They are copies of one text, so the limit has
  // to count the entries listed and not the distinct rounds.
  std::string tooManyScans = "{\"v\":1,\"tables\":[{\"table\":" + t + ",\"scans\":[" + r1;
  for (size_t i = 0; i < Watch::kMaxScans; ++i) tooManyScans += "," + r1;
  tooManyScans += "]}]}";
  // Besides broken JSON there are values that parse but have the wrong shape, such as null, an
  // array, or v as a string. The 100000 brackets, open or closed again, must be refused as well,
  // since a parser that recurses on each level could run out of stack.
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "not a saved watch"},
      {"{\"v\":1,\"tables\":[", "not a saved watch"},
      {"null", "not a saved watch"},
      {"[]", "not a saved watch"},
      {"{\"v\":2,\"tables\":[]}", "not a saved watch"},
      {"{\"v\":\"1\",\"tables\":[]}", "not a saved watch"},
      {"{\"v\":1,\"tables\":{}}", "not a saved watch"},
      {"{\"v\":1,\"tables\":[\"\xff\"]}", "not a saved watch"},
      {std::string(100000, '['), "not a saved watch"},
      {std::string(100000, '[') + std::string(100000, ']'), "not a saved watch"},
      {"{\"v\":1,\"tables\":[1]}", "table 1 is not {"},
      {"{\"v\":1,\"tables\":[{\"table\":5,\"scans\":[]}]}", "table 1 is not {"},
      {"{\"v\":1,\"tables\":[{\"table\":" + t + "}]}", "table 1 is not {"},
      {"{\"v\":1,\"tables\":[{\"table\":" + r1 + ",\"scans\":[]}]}", "its table text is no table QR text"},
      {"{\"v\":1,\"tables\":[{\"table\":" + t + ",\"scans\":[" + r1 + "," + t + "]}]}", "scan 2: no round QR text"},
      {"{\"v\":1,\"tables\":[{\"table\":" + t + ",\"scans\":[7]}]}", "scan 1: no round QR text"},
      {"{\"v\":1,\"tables\":[{\"table\":" + t + ",\"scans\":[\"BAUCUA1 C=zz\"]}]}", "field C= must be 64"},
      {"{\"v\":1,\"tables\":[{\"table\":" + t + ",\"scans\":[]},{\"table\":" + t + ",\"scans\":[]}]}",
       "table 2 is an earlier table again"},
      {tooMany, "at most 8 tables"},
      {tooManyScans, "more than 10000 scans"},
  };
  for (const auto& c : cases) {
    std::string problem;
    // The text is cut to 200 characters because some cases are hundreds of kilobytes long and
    // would flood the failure report.
    EXPECT_FALSE(Watch::load(c.text, problem)) << c.text.substr(0, 200);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.text.substr(0, 200) << "\n" << problem;
  }
}

// `baucua verify` over QR texts, through the real program, and
// tools/check_dice.py on the same texts.
TEST(FairVerifyQr, TheProgramPrintsAVerdictPerScanAndAClosingLine) {
  const auto dir = scratchDir();
  // The first line of output whenever all the texts can be read. "from round 1" is the K= of the
  // table text.
  const std::string recorded = "table 45CD-0D40: recorded: commitment " + kC + ", 1000 rounds, from round 1\n";
  const std::string sameCode = kC.substr(0, 8) + std::string(56, '0');
  // The exit status is 0 when no scan is an alarm, 1 when at least one is, and 2 when the texts
  // cannot be used. With status 2 standard output stays empty even if good rounds came first. A
  // quoted text is cut to 60 characters, hence "BAUCUA1 TABLE C=" (16) plus 44 digits, and
  // unprintable bytes appear as \x escapes.
  const struct {
    std::vector<std::string> texts;
    int status;
    std::string out, err;
  } cases[] = {
      {{kTable, vectorRound(1), vectorRound(2), vectorRound(3), vectorRound(4)},
       0,
       recorded + "round 1: verified: Ga Ca Ca\nround 2: verified: Nai Tom Bau\nround 3: verified: Tom Nai Cua\n"
                  "round 4: verified: Tom Tom Tom\ntable 45CD-0D40: 4 rounds verified, 0 alarms\n",
       ""},
      {{kTable, vectorRound(1), vectorRound(4), vectorRound(4)},
       0,
       recorded + "round 1: verified: Ga Ca Ca\nround 4: verified: Tom Tom Tom\n"
                  "round 4: verified: Tom Tom Tom (scanned before)\n"
                  "table 45CD-0D40: 2 rounds verified, 0 alarms, 2 not scanned: 2..3\n",
       ""},
      {{kTable, vectorRound(3), qrText(kC, 4, *parseHex(kVectors[3].seed), "b\xe1\xba\xa7u cua", {2, 2, 1})},
       1,
       recorded + "round 3: verified: Tom Nai Cua\n"
                  "round 4: ALARM: faces 2 2 1 do not follow from its seed, player seed and round number (2 2 2 do)\n"
                  "table 45CD-0D40: 1 round verified, 1 alarm, 2 not scanned: 1..2\n",
       ""},
      {{kTable, qrText(sameCode, 1, *parseHex(kVectors[0].seed), "", {4, 3, 3})},
       1,
       recorded + "round 1: ALARM: its commitment C=" + sameCode +
           " is not the one recorded from the table's QR text\ntable 45CD-0D40: 0 rounds verified, 1 alarm\n",
       ""},
      {{kTable, vectorRound(2), qrText(kC, 3, otherChain()[3], "", deriveFaces(otherChain()[3], "", 3))},
       1,
       recorded + "round 2: verified: Nai Tom Bau\nround 3: ALARM: its seed hashed 3 times does not give the recorded "
                  "commitment; its seed hashed once does not give the seed of round 2, the last verified round "
                  "before it\ntable 45CD-0D40: 1 round verified, 1 alarm, 1 not scanned: 1\n",
       ""},
      {{vectorRound(1), kTable},
       2,
       "",
       "baucua: verify: text 1 (\"" + vectorRound(1).substr(0, 60) +
           "...\") is a round's; give the table's QR text (BAUCUA1 TABLE ...) first, then the rounds' in the order "
           "scanned\n"},
      {{kTable, vectorRound(1), "BAUCUA1 C=\x01\xff"},
       2,
       "",
       "baucua: verify: text 3 (\"BAUCUA1 C=\\x01\\xff\") is no QR text of ours: field C= must be 64 lowercase hex "
       "digits; the form is BAUCUA1 C=<64 hex> K=<round> S=<64 hex> P=<base64url> F=<3 faces>\n"},
      {{kTable, "BAUCUA1 TABLE C=" + kC + " L=1000 K=0"},
       2,
       "",
       "baucua: verify: text 2 (\"BAUCUA1 TABLE C=" + kC.substr(0, 44) +
           "...\") is no QR text of ours: field K= must be a round number 1..L + 1, without leading zeros; the form "
           "is BAUCUA1 TABLE C=<64 hex> L=<length> K=<next round>\n"},
  };
  for (const auto& c : cases) {
    std::string words;
    // QR texts contain spaces, and one case has raw bytes, so each must be quoted to reach the
    // program as a single argument.
    for (const std::string& t : c.texts) words += " " + shellWord(t);
    const Ran r = runIn(dir, std::string(BAUCUA_BINARY) + " verify" + words);
    EXPECT_EQ(r.status, c.status) << words << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << words;
    EXPECT_EQ(r.err, c.err) << words;
    // The independent checker agrees, line for line (its messages on bad
    // input are its own).
    const Ran py = runIn(dir, std::string("python3 ") + BAUCUA_SOURCE_DIR + "/tools/check_dice.py" + words);
    EXPECT_EQ(py.status, c.status) << words << "\n" << py.err;
    // Standard output must match byte for byte, so a change to the wording of a verdict has to be
    // made in both the program and the Python script.
    EXPECT_EQ(py.out, c.out) << words;
    // Compares only whether there was an error message, not what it says.
    EXPECT_EQ(py.err.empty(), c.err.empty()) << words << "\n" << py.err;
  }
}

}  // namespace
}  // namespace baucua::test
