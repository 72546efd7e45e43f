// Fair rounds: the chain, the derivation of faces, the table's reveals, the
// QR code, and the spread of derived outcomes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "fair/chain.h"
#include "fair/encoding.h"
#include "fair/qr_code.h"
#include "fair/round.h"
#include "fair/table.h"
#include "chi_square.h"
#include "fair_support.h"

namespace baucua::test {
namespace {

using namespace baucua::fair;

constexpr const char* kVectorCommitment = "45cd0d40a72c806c4b78bbeca7a52d9fa6f25751fea57cf1564e7b70b9519db4";

// The published vectors for top seed 00..1f (checked with sha256sum and
// `openssl dgst -sha256 -mac HMAC -macopt hexkey:<s[k]>`).
struct Vector {
  int k;
  const char* playerSeed;
  const char* seed;
  Faces faces;
};
const Vector kVectors[] = {
    {1, "", "b7b81dbeec01f0eee02e43da4988dafb5ecc56a90080555aff89bcbc92ba59c8", {4, 3, 3}},
    {2, "T\xe1\xba\xbft 2027", "2d5d58a6d7ab7eec12448c0c38f03c4d90f999bce0e0b5d23292fd5594d58380", {5, 2, 0}},
    {3, "nam:1", "e1f8af1ecbeebf6867e8d3fefdf0090ddb975c89410de4012adee0bd577b0b5f", {2, 5, 1}},
    {4, "b\xe1\xba\xa7u cua", "55c78e7d76b832ae8998a673af7cb6c9864d97736f6b054d7e33da14b12e0496", {2, 2, 2}},
};

TEST(FairTable, KnownAnswersOfThePublishedVectors) {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  EXPECT_EQ(table.commitment(), kVectorCommitment);
  EXPECT_EQ(table.code(), "45CD-0D40");
  for (const Vector& v : kVectors) {
    ASSERT_EQ(table.setPlayerSeed(v.playerSeed), "");
    const Draw d = table.draw();
    EXPECT_EQ(d.round, v.k);
    EXPECT_EQ(d.faces, v.faces) << "round " << v.k;
    const auto r = table.reveal();
    ASSERT_TRUE(r);
    EXPECT_EQ(toHex(r->seed), v.seed) << "round " << v.k;
    EXPECT_EQ(r->playerSeed, v.playerSeed);
    EXPECT_EQ(r->faces, v.faces);
    EXPECT_FALSE(r->abandoned);
  }
  EXPECT_EQ(table.history().at(2).qrText(),
            std::string("BAUCUA1 C=") + kVectorCommitment +
                " K=3 S=e1f8af1ecbeebf6867e8d3fefdf0090ddb975c89410de4012adee0bd577b0b5f P=bmFtOjE F=251");
}

// Python's hashlib and hmac, run here, as a second implementation of the
// protocol over seeds, player seeds and rounds this test picks.
TEST(FairRound, FacesAndCommitmentAgreeWithPythonHashlib) {
  auto random = engine::makeSystemRandom();
  Digest top;
  random->fill(top);
  const Chain chain(top);
  nlohmann::json cases = nlohmann::json::array();
  std::vector<Faces> ours;
  const char* seeds[] = {"", "a", "Tết", "🎲🎲", "nam:1", ":", "0123456789012345678901234567890123456789012345678901234567890123"};
  for (int i = 0; i < 60; ++i) {
    Digest s;
    random->fill(s);
    const int k = 1 + i * 17;
    cases.push_back({toHex(s), seeds[i % std::size(seeds)], k});
    ours.push_back(deriveFaces(s, seeds[i % std::size(seeds)], k));
  }
  const auto dir = scratchDir();
  spit(dir / "cases.json", nlohmann::json{{"top", toHex(top)}, {"cases", cases}}.dump());
  spit(dir / "ref.py", R"(import hashlib, hmac, json, sys
d = json.load(open(sys.argv[1]))
s = bytes.fromhex(d["top"])
for _ in range(1000): s = hashlib.sha256(s).digest()
out = {"commitment": s.hex(), "faces": []}
for seed, p, k in d["cases"]:
    m, f, j = (p + ":" + str(k)).encode(), [], 0
    while len(f) < 3:
        h = hmac.new(bytes.fromhex(seed), m if j == 0 else m + b":" + str(j).encode(), hashlib.sha256).digest()
        f += [b % 6 for b in h if b < 252]
        j += 1
    out["faces"].append(f[:3])
print(json.dumps(out))
)");
  const Ran r = runIn(dir, "python3 ref.py cases.json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto ref = nlohmann::json::parse(r.out);
  EXPECT_EQ(ref["commitment"], chain.commitmentHex());
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ref["faces"][i].get<Faces>(), ours[i]) << "case " << i;
}

// A round whose first bytes need the skip rule: found by search, so the
// test shows the rule at work and not only on the two published rounds.
TEST(FairRound, SkippedBytesDoNotBecomeFaces) {
  const Digest seed = *parseHex(kVectors[2].seed);
  int found = 0;
  for (int k = 1; k < 2000 && found < 3; ++k) {
    const Digest h = hmacSha256(seed, "skip:" + std::to_string(k));
    // The bytes up to the third one below 252, with at least one skipped.
    std::vector<int> kept;
    bool skipped = false;
    for (uint8_t b : h) {
      if (kept.size() == 3) break;
      if (b >= 252) skipped = true;
      else kept.push_back(b % 6);
    }
    if (!skipped) continue;
    ++found;
    const Faces naive{h[0] % 6, h[1] % 6, h[2] % 6};
    const Faces f = deriveFaces(seed, "skip", k);
    EXPECT_EQ(f, (Faces{kept[0], kept[1], kept[2]})) << "round " << k;
    EXPECT_NE(f, naive) << "round " << k << ": bytes >= 252 were used";
  }
  EXPECT_EQ(found, 3);
}

TEST(FairRound, ByteSkipRuleOverBlocks) {
  auto blocks = [](std::vector<Digest> bs) {
    return [bs](int j) { return bs.at(size_t(j)); };
  };
  Digest high;
  high.fill(252);
  Digest low{};
  low[0] = 251, low[1] = 6, low[2] = 13;  // 251 is kept: the largest byte below the skip
  Digest mixed = high;
  mixed[31] = 1;               // one kept byte at the very end
  mixed[5] = 250;             // 250 mod 6 = 4
  struct Case {
    const char* what;
    std::vector<Digest> blocks;
    Faces faces;
  } cases[] = {
      {"bytes 251 6 13 kept in order", {low}, {5, 0, 1}},
      {"a block of bytes >= 252 gives nothing; the next block goes on", {high, low}, {5, 0, 1}},
      {"kept bytes carry over between blocks", {mixed, low}, {4, 1, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(facesFromBlocks(blocks(c.blocks)), c.faces) << c.what;
}

// Block j of a round is the HMAC of its own message. Worked in Python, with
// S3 the published seed of round 3:
//   hmac.new(bytes.fromhex(S3), b"abc:7:1", hashlib.sha256).hexdigest()
TEST(FairRound, EachBlockIsTheHmacOfItsOwnMessage) {
  const Digest seed = *parseHex(kVectors[2].seed);
  struct Case {
    const char* playerSeed;
    int round, block;
    const char* message;
    const char* hmac;
  } cases[] = {
      {"abc", 7, 0, "abc:7", "18ac535d0364895b7ab3e8055f9b673e8a85a6c9bbe618d4d4cc41161661ab3a"},
      {"abc", 7, 1, "abc:7:1", "cf0625722a2d5b1cba5150b699e1e6bb5abcbb5e5bd2c16e13d875a22b7042fc"},
      {"abc", 7, 2, "abc:7:2", "f749ea3550bc522da09919eb7de6c714fd6479cb6fe2090b77bd5df8aefd2d09"},
      {"", 12, 1, ":12:1", "d1d9505f0d35503f61b3f70d432a904bd6c7482bf67930a4f1cdd9f56b181a10"},
      {"T\xe1\xba\xbft", 3, 10, "T\xe1\xba\xbft:3:10", "c4e7a18fcb12316bfa354a6e0cc194744ed0d8b956930029cf5a4bca87f4b8f0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blockMessage(c.playerSeed, c.round, c.block), c.message);
    EXPECT_EQ(toHex(roundBlocks(seed, c.playerSeed, c.round)(c.block)), c.hmac) << c.message;
  }
}

// A block that keeps no byte (all >= 252) sends the derivation on to the
// block of message m + ":1": its bytes cf 06 25 (207 6 37) give 3 0 1. A
// first block that keeps two bytes takes only the third from there.
TEST(FairRound, AFirstBlockShortOfThreeBytesGoesOnWithTheNextMessage) {
  const auto blocks = roundBlocks(*parseHex(kVectors[2].seed), "abc", 7);
  Digest none;
  none.fill(252);
  Digest two = none;
  two[4] = 1, two[30] = 251;
  auto after = [&](const Digest& first) { return [&](int j) { return j == 0 ? first : blocks(j); }; };
  EXPECT_EQ(facesFromBlocks(after(none)), (Faces{3, 0, 1}));
  EXPECT_EQ(facesFromBlocks(after(two)), (Faces{1, 5, 3}));
}

TEST(FairRound, PlayerSeedsAreUpTo64BytesOfUtf8) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {"", true},
      {std::string(64, 'x'), true},
      {std::string(65, 'x'), false},
      {std::string(61, 'x') + "\xe1\xba\xbf", true},  // 64 bytes, the last letter three of them
      {std::string(62, 'x') + "\xe1\xba\xbf", false},
      {"T\xe1\xba\xbft", true},
      {"\xf0\x9f\x8e\xb2", true},      // U+1F3B2, four bytes
      {"\xff", false},                 // never in UTF-8
      {"\xc0\xaf", false},             // overlong '/'
      {"\xed\xa0\x80", false},         // a surrogate
      {"\xe1\xba", false},             // cut short
      {"\xf4\x90\x80\x80", false},     // above U+10FFFF
      {"a\x80", false},                // a lone continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(playerSeedProblem(c.text).empty(), c.ok) << "\"" << c.text << "\" (" << c.text.size() << " bytes)";
  }
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  ASSERT_EQ(table.setPlayerSeed("nam:1"), "");
  EXPECT_NE(table.setPlayerSeed(std::string(65, 'x')), "");
  EXPECT_EQ(table.playerSeed(), "nam:1") << "a refused seed leaves the one in force";
}

TEST(FairTable, RevealsLinkBackToTheCommitmentInOrder) {
  auto random = engine::makeSystemRandom();
  Table table(*random);
  table.start();
  const Digest c = *parseHex(table.commitment());
  Digest prev = c;
  for (int k = 1; k <= 25; ++k) {
    const Draw d = table.draw();
    ASSERT_EQ(d.round, k);
    EXPECT_FALSE(d.newChain);
    EXPECT_EQ(table.reveal()->round, k);
    const Reveal& r = *table.lastRevealed();
    EXPECT_EQ(hashTimes(r.seed, k), c) << "round " << k;
    EXPECT_EQ(sha256(r.seed), prev) << "round " << k;
    EXPECT_EQ(r.faces, deriveFaces(r.seed, "", k));
    EXPECT_EQ(r.commitment, table.commitment());
    prev = r.seed;
    EXPECT_FALSE(table.reveal()) << "a round is revealed once";
  }
}

// The seeds behind the commitment are not reachable from outside.
template <class C>
concept SeedsReachable = requires(const C& c) { c.seed(1); } || requires(const C& c) { c.seeds_; };
static_assert(!SeedsReachable<Chain>);

TEST(FairTable, ANewChainAfterRoundOneThousand) {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  const std::string first = table.commitment();
  for (int k = 1; k <= Chain::kLength; ++k) {
    ASSERT_FALSE(table.draw().newChain);
    table.reveal();
  }
  const Draw d = table.draw();
  EXPECT_TRUE(d.newChain);
  EXPECT_EQ(d.round, 1);
  EXPECT_NE(table.commitment(), first);
  EXPECT_EQ(source.fills, 2);
  const Reveal r = *table.reveal();
  EXPECT_EQ(r.commitment, table.commitment());
  EXPECT_EQ(toHex(hashTimes(r.seed, 1)), table.commitment());
}

TEST(FairTable, UnopenedRoundsAreRevealedAsAbandoned) {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  EXPECT_FALSE(table.end()) << "nothing to reveal on a table never started";
  table.start();
  table.draw();
  // Drawn twice with no open: the first comes out, abandoned, so no number is skipped.
  const Draw second = table.draw();
  ASSERT_TRUE(second.abandoned);
  EXPECT_EQ(second.abandoned->round, 1);
  EXPECT_TRUE(second.abandoned->abandoned);
  EXPECT_EQ(toHex(second.abandoned->seed), kVectors[0].seed);
  const auto left = table.end();
  ASSERT_TRUE(left);
  EXPECT_EQ(left->round, 2);
  EXPECT_TRUE(left->abandoned);
  EXPECT_EQ(toHex(left->seed), kVectors[1].seed);
  EXPECT_FALSE(table.isOn());
  EXPECT_EQ(table.commitment(), "");
  EXPECT_FALSE(table.end()) << "revealed once";
}

TEST(FairTable, ThePlayerSeedInForceAtTheDrawIsTheOneRevealed) {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  ASSERT_EQ(table.setPlayerSeed("nam:1"), "");
  table.draw();
  ASSERT_EQ(table.setPlayerSeed("later"), "");
  const Reveal r = *table.reveal();
  EXPECT_EQ(r.playerSeed, "nam:1");
  EXPECT_EQ(r.faces, deriveFaces(r.seed, "nam:1", 1));
  table.draw();
  EXPECT_EQ(table.reveal()->playerSeed, "later");
}

TEST(FairTable, KeepsTheLastTenRevealsAndCountsAnimals) {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  std::array<int, 6> counts{};
  for (int k = 1; k <= 14; ++k) {
    for (int f : table.draw().faces) ++counts[size_t(f)];
    table.reveal();
  }
  ASSERT_EQ(table.history().size(), Table::kHistory);
  EXPECT_EQ(table.history().front().round, 5);
  EXPECT_EQ(table.history().back().round, 14);
  EXPECT_EQ(table.animalCounts(), counts);
  EXPECT_EQ(table.revealedRounds(), 14);
  table.draw();  // not yet open: not counted
  EXPECT_EQ(table.animalCounts(), counts);
  table.start();
  EXPECT_TRUE(table.history().empty());
  EXPECT_EQ(table.animalCounts(), (std::array<int, 6>{}));
  EXPECT_EQ(table.round(), 0);
}

// Decodes the QR modules with zbarimg, the scanner a player might use.
TEST(FairQr, ModulesDecodeToTheRoundText) {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  // A long player seed with multi-byte letters: the longest kind of text.
  ASSERT_EQ(table.setPlayerSeed("b\xe1\xba\xa7u cua \xf0\x9f\x8e\xb2 0123456789abcdefghijklmnopqrstuvwxyz"), "");
  table.draw();
  const std::string text = table.reveal()->qrText();
  const QrGrid g = qrCode(text);
  ASSERT_FALSE(g.empty());
  ASSERT_EQ(g.modules.size(), size_t(g.size) * size_t(g.size));
  // A plain PBM: 4 light modules of quiet zone, 4 pixels per module.
  constexpr int kScale = 4, kQuiet = 4;
  const int side = (g.size + 2 * kQuiet) * kScale;
  std::string pbm = "P1\n" + std::to_string(side) + " " + std::to_string(side) + "\n";
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int mx = x / kScale - kQuiet, my = y / kScale - kQuiet;
      pbm += (mx >= 0 && my >= 0 && mx < g.size && my < g.size && g.dark(mx, my)) ? "1 " : "0 ";
    }
    pbm += "\n";
  }
  const auto dir = scratchDir();
  spit(dir / "qr.pbm", pbm);
  const Ran r = runIn(dir, "zbarimg --quiet --raw -Sbinary qr.pbm");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string decoded = r.out;
  while (!decoded.empty() && decoded.back() == '\n') decoded.pop_back();
  EXPECT_EQ(decoded, text);
  EXPECT_TRUE(qrCode("").empty());
  EXPECT_TRUE(qrCode(std::string(8000, 'x')).empty()) << "longer than any QR code holds";
}

// What zbarimg reads from the modules, drawn as a PBM with a quiet zone.
std::string zbarRead(const QrGrid& g) {
  constexpr int kScale = 4, kQuiet = 4;
  const int side = (g.size + 2 * kQuiet) * kScale;
  std::string pbm = "P1\n" + std::to_string(side) + " " + std::to_string(side) + "\n";
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int mx = x / kScale - kQuiet, my = y / kScale - kQuiet;
      pbm += (mx >= 0 && my >= 0 && mx < g.size && my < g.size && g.dark(mx, my)) ? "1 " : "0 ";
    }
    pbm += "\n";
  }
  const auto dir = scratchDir();
  spit(dir / "qr.pbm", pbm);
  const Ran r = runIn(dir, "zbarimg --quiet --raw -Sbinary qr.pbm");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string decoded = r.out;
  while (!decoded.empty() && decoded.back() == '\n') decoded.pop_back();
  return decoded;
}

// Codes in the QR code's alphanumeric letters (the room's, in base 45) come
// out smaller than in 8-bit mode; any other text still reads back exactly.
TEST(FairQr, CompactCodesReadBackAndAreSmallerForAlphanumericText) {
  struct Case {
    const char* text;
    int version;  // of the compact code; 0: no smaller than qrCode's
  };
  const Case cases[] = {
      // A join code as a browser made it: one IPv4 candidate.
      {"BAUCUA1 JOIN 51201K$DQM 7%+VJ*EL-57*LIMSSCTUXB/R99O9C%T4PCS4MH45/U5.*V*PQVH22FGDENIJ1OZ9NDO7BQ%7FV504E1200QSI", 5},
      // Lower case and Vietnamese letters are not upper-cased on the way.
      {"BAUCUA1 C=45cd0d40 K=2 P=b\xe1\xba\xa7u cua", 0},
      {"0123456789012345678901234567890123456789", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QrGrid compact = compactQrCode(c.text), plain = qrCode(c.text);
    ASSERT_FALSE(compact.empty());
    EXPECT_EQ(zbarRead(compact), c.text);
    if (c.version) {
      EXPECT_EQ((compact.size - 17) / 4, c.version);
      EXPECT_LT(compact.size, plain.size);
    } else {
      EXPECT_LE(compact.size, plain.size);
    }
  }
  EXPECT_TRUE(compactQrCode("").empty());
  EXPECT_TRUE(compactQrCode(std::string("A\0B", 3)).empty()) << "a NUL would cut the text short";
  EXPECT_TRUE(compactQrCode(std::string(8000, 'x')).empty()) << "longer than any QR code holds";
}

TEST(FairTable, DerivedFacesAreUniformAndIndependent) {
  auto random = engine::makeSystemRandom();
  Table table(*random);
  table.start();
  ASSERT_EQ(table.setPlayerSeed("chi-square"), "");
  constexpr int kRounds = 200'000;  // 600,000 dice over 200 chains
  std::array<std::array<long, 6>, 3> perDie{};
  std::array<long, 216> triples{};
  for (int s = 0; s < kRounds; ++s) {
    const Faces d = table.draw().faces;
    table.reveal();
    for (size_t i = 0; i < 3; ++i) ++perDie[i][size_t(d[i])];
    ++triples[size_t(d[0] * 36 + d[1] * 6 + d[2])];
  }
  constexpr double kFloor = 1e-6;
  for (size_t i = 0; i < 3; ++i)
    EXPECT_GT(chiSquareTail(chiSquare(perDie[i], kRounds / 6.0), 5), kFloor) << "die " << i << " is not uniform";
  EXPECT_GT(chiSquareTail(chiSquare(triples, kRounds / 216.0), 215), kFloor) << "the three dice are not independent";
}

}  // namespace
}  // namespace baucua::test
