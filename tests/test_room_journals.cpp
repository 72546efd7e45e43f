// Rooms: the room seed against the published room vectors, and a journal
// of those vectors, written out whole, through both checkers, genuine and
// tampered with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fair/encoding.h"
#include "fair/room_seed.h"
#include "fair_support.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using namespace baucua::fair;

// Rebuilds two guest hash chains from fixed bytes and checks the room seed and the dice faces that
// follow from it against a table of known answers. The same table is then written out as a
// journal, which is altered in one way per case and given to verifyJournal in process, to the
// built program and to the Python script; all three must agree on status and error text. The line
// builders and that table are shared, so a change to either alters the line numbers or values that
// the expected messages quote. The last test runs copies of the script with and without its
// companion file.
constexpr const char* kC = "45cd0d40a72c806c4b78bbeca7a52d9fa6f25751fea57cf1564e7b70b9519db4";
constexpr const char* kG1 = "4335a3f8e00ace51e3475437b9545be7417286a1089dee107134ffcb81501fa6";
constexpr const char* kG2 = "4a2696a798e4b1aa8a1bbc58795cb243e51c9b43f7cee222e1e286dc77444307";

// g[0..1000] of the guest chain whose top seed is bytes first, first + 1, ...
std::vector<Digest> guestChain(uint8_t first) {
  // One more than the length, because both ends are kept: g[0] is the commitment and g[kLength]
  // the top seed. That lets a round number k index its reveal directly as g[k].
  std::vector<Digest> g(Chain::kLength + 1);
  for (size_t i = 0; i < 32; ++i) g.back()[i] = uint8_t(first + i);
  // Runs from the top down, since each link is the hash of the one above it and must find that one
  // filled in. Hashing g[k] k times therefore leads back to g[0]: g[3] gives g[2], g[1], g[0]. The
  // loop stops at 1, as i - 1 would wrap below zero.
  for (size_t i = g.size() - 1; i > 0; --i) g[i - 1] = sha256(g[i]);
  return g;
}

Digest hex(const char* h) { return parseHex(h).value(); }

// The rows of the published room table: the contributors in the order they
// joined, the reveals in ascending order of commitment, P and the faces.
struct RoomVector {
  int k;
  // Indexes into the guests array of the RoomSeed test, whose slot 0 is an empty placeholder so
  // that guest numbers start at 1.
  std::vector<int> joined;  // guests 1 (u1) and 2 (u2)
  // The k-th link of each contributor's chain. Row 4 has joined {2, 1}, yet reveals[0] belongs to
  // guest 1, because the order here follows the commitments.
  std::vector<const char*> reveals;
  const char* p;
  // A link of the table's own chain, not of a guest's; together with p and k it gives the faces.
  const char* seed;  // s[k] of the table
  Faces faces;
};
const RoomVector kRoomVectors[] = {
    {2, {1}, {"665545a003e3acb5ecb35bac1adb01fdb86634c95d0586b50047cc78b06d7093"},
     "92e83394bc01be233cca1870c2ad21af60815f586feba84d2517cbef66b63f54",
     "2d5d58a6d7ab7eec12448c0c38f03c4d90f999bce0e0b5d23292fd5594d58380", {5, 4, 0}},
    {3, {1, 2},
     {"790cab0fca534ca9e151e8f8546e1c306cc057e1268f3de0f1741d874cd99411",
      "680d03052ac047b151ad00a7f4bbf44d5dbe00c6607c6a43ad4da22ea04b80f9"},
     "282c27e528a3e3c61e853edede8804991dd7c08b9a5ee17e48fd6bd9c009c6c5",
     "e1f8af1ecbeebf6867e8d3fefdf0090ddb975c89410de4012adee0bd577b0b5f", {2, 0, 2}},
    {4, {2, 1},
     {"0e642dfaeb1eff42a5b99f929aeb5ba852b3da7335368729c5b41056c20de509",
      "8ff56bcd45dd85e1afbc56af051c3750a72fe70faac0d5e38e3f4587d57d923a"},
     "fc9ab923277a940513eb7f2a30a123b8f915ff76e2bcef3fb0635fab75c0bea8",
     "55c78e7d76b832ae8998a673af7cb6c9864d97736f6b054d7e33da14b12e0496", {0, 1, 3}},
};

TEST(RoomSeed, KnownAnswersOfThePublishedRoomVectors) {
  const std::vector<Digest> guests[] = {{}, guestChain(0x20), guestChain(0x40)};
  // Pins the chain construction first, so a fault there shows up apart from one in the room seed.
  EXPECT_EQ(toHex(guests[1][0]), kG1);
  EXPECT_EQ(toHex(guests[2][0]), kG2);
  for (const RoomVector& v : kRoomVectors) {
    std::vector<Contribution> inJoinOrder;
    // Pairs go in as joined, not sorted. Round 4 passes guest 2 before guest 1 and must still give
    // its P, so roomSeed may not depend on the order of its input.
    for (int g : v.joined) inJoinOrder.push_back({guests[g][0], guests[g][size_t(v.k)]});
    // G1 sorts before G2, so the reveals are g1[k], then g2[k].
    for (size_t i = 0; i < v.reveals.size(); ++i) EXPECT_EQ(toHex(guests[i + 1][size_t(v.k)]), v.reveals[i]) << v.k;
    EXPECT_EQ(roomSeed(kC, v.k, inJoinOrder), v.p) << "round " << v.k;
    // Uses the published P rather than the seed computed above, so a wrong room seed does not also
    // fail the faces.
    EXPECT_EQ(deriveFaces(hex(v.seed), v.p, v.k), v.faces) << "round " << v.k;
  }
  // The prefix keeps one contributor's seed from being its public g[k-1].
  const Contribution one[] = {{guests[1][0], guests[1][2]}};
  EXPECT_NE(roomSeed(kC, 2, one), toHex(guests[1][1]));
}

// faces, animals and room are pasted in as ready JSON text. The animals bring their own quotes,
// and room must start with a comma because it follows the closing bracket of the animals; left
// empty, the round has no contributions.
std::string roundLine(int k, const char* seed, const char* p, const char* faces, const char* animals,
                      const std::string& room = "") {
  return std::string("{\"v\":1,\"event\":\"round\",\"time\":\"2027-02-06T12:34:56.789Z\",\"round\":") +
         std::to_string(k) + ",\"seed\":\"" + seed + "\",\"player_seed\":\"" + p + "\",\"faces\":[" + faces +
         "],\"animals\":[" + animals + "]" + room + "}\n";
}

// Ends with a newline, so cutting or inserting the whole string removes or adds exactly one
// journal line.
std::string joinLine(const char* name, const char* g) {
  return std::string("{\"v\":1,\"event\":\"join\",\"time\":\"2027-02-06T12:34:56.789Z\",\"name\":\"") + name +
         "\",\"commitment\":\"" + g + "\"}\n";
}

// Pairs reveal 0 with kG1 and reveal 1 with kG2, which holds because the reveals are sorted by
// commitment and a lone contributor is guest 1. It serves one or two reveals; a third would be
// given kG2 as well.
std::string contributions(const RoomVector& v) {
  std::string list;
  for (size_t i = 0; i < v.reveals.size(); ++i)
    list += std::string(i ? "," : "") + "{\"commitment\":\"" + (i ? kG2 : kG1) + "\",\"seed\":\"" + v.reveals[i] + "\"}";
  return ",\"contributions\":[" + list + "]";
}

// The table of the vectors: round 1 alone, G1 joins, round 2, G2 joins,
// rounds 3 and 4; every value as published.
std::string vectorRoomJournal() {
  // The order here fixes the line numbers in the expected errors: table 1, round 1 on 2, An on 3,
  // round 2 on 4, Binh on 5, round 3 on 6, round 4 on 7.
  return std::string("{\"v\":1,\"event\":\"table\",\"time\":\"2027-02-06T12:34:56.789Z\",\"scene\":\"GamePlay\","
                     "\"commitment\":\"") +
         kC + "\",\"length\":1000}\n" +
         roundLine(1, "b7b81dbeec01f0eee02e43da4988dafb5ecc56a90080555aff89bcbc92ba59c8", "", "4,3,3",
                   R"("Ga","Ca","Ca")") +
         joinLine("An", kG1) +
         roundLine(2, kRoomVectors[0].seed, kRoomVectors[0].p, "5,4,0", R"("Nai","Ga","Bau")",
                   contributions(kRoomVectors[0])) +
         joinLine("Binh", kG2) +
         roundLine(3, kRoomVectors[1].seed, kRoomVectors[1].p, "2,0,2", R"("Tom","Bau","Tom")",
                   contributions(kRoomVectors[1])) +
         roundLine(4, kRoomVectors[2].seed, kRoomVectors[2].p, "0,1,3", R"("Bau","Cua","Ca")",
                   contributions(kRoomVectors[2]));
}

// text with the one occurrence of `from` (which must be there) as `to`.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // An edit that matched nothing would leave the genuine journal under test, and one that matched
  // twice could change the wrong round, so both throw.
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
    throw std::invalid_argument("not once in the journal: " + from);
  return text.replace(at, from.size(), to);
}

TEST(RoomJournals, TheVectorsTableVerifiesAndEachTamperingIsNamedByBothCheckers) {
  const auto dir = scratchDir();
  const std::string genuine = vectorRoomJournal();
  // Spelled exactly as contributions() writes an entry, so that the two joined by a comma can be
  // found and swapped; the two formats must change together.
  const std::string g1r3 = std::string("{\"commitment\":\"") + kG1 + "\",\"seed\":\"" + kRoomVectors[1].reveals[0] + "\"}";
  const std::string g2r3 = std::string("{\"commitment\":\"") + kG2 + "\",\"seed\":\"" + kRoomVectors[1].reveals[1] + "\"}";
  const struct {
    const char* what;
    std::string journal;
    std::vector<std::string> says;  // the error lines, in order
  } cases[] = {
      {"genuine", genuine, {}},
      {"a changed contribution seed", edited(genuine, "790cab0f", "790cab0e"),
       {"line 6: round 3: guest 4335-A3F8: its seed hashed 3 times does not give its commitment",
        "line 6: round 3: its player seed is not the room seed of its contributions "
        "(1b9e1d299b9bf11ba98c06e78ee6436ebefb88830a370505bb5a6b4f9ba909f5 is)"}},
      {"a reordered contribution list", edited(genuine, g1r3 + "," + g2r3, g2r3 + "," + g1r3),
       {"line 6: round 3: guest 4335-A3F8: it is listed after guest 4A26-96A7; contributions go in ascending order "
        "of commitment"}},
      {"a wrong player seed", edited(genuine, std::string("\"player_seed\":\"") + kRoomVectors[2].p,
                                     std::string("\"player_seed\":\"") + kRoomVectors[1].p),
       {"line 7: round 4: its player seed is not the room seed of its contributions (" +
            std::string(kRoomVectors[2].p) + " is)",
        "line 7: round 4: faces 0 1 3 do not follow from its seed, player seed and round number (3 4 4 do)",
        "line 7: round 4: animals Bau Cua Ca are not those of the faces that follow (Ca Ga Ga)"}},
      {"a contribution from a guest that never joined", edited(genuine, joinLine("Binh", kG2), ""),
       {"line 5: round 3: guest 4A26-96A7: it contributes, but it did not join this table",
        "line 6: round 4: guest 4A26-96A7: it contributes, but it did not join this table"}},
      {"a missing guest that contributes later",
       edited(edited(edited(genuine, joinLine("Binh", kG2), ""), joinLine("An", kG1),
                     joinLine("An", kG1) + joinLine("Binh", kG2)),
              contributions(kRoomVectors[0]), contributions(kRoomVectors[0]) + ",\"missing\":[\"" + kG2 + "\"]"),
       {"line 6: round 3: guest 4A26-96A7: it contributes, but round 2 at line 5 listed it missing, which dropped it "
        "from the room; it contributes again only after joining with a new commitment",
        "line 7: round 4: guest 4A26-96A7: it contributes, but round 2 at line 5 listed it missing, which dropped it "
        "from the room; it contributes again only after joining with a new commitment"}},
  };
  for (const auto& c : cases) {
    spit(dir / "journal.jsonl", c.journal);
    std::string err;
    // The genuine case leaves this empty, so it also demands a silent standard error.
    for (const std::string& line : c.says) err += "baucua: " + line + "\n";
    std::ostringstream out, verr;
    const Ran game = runIn(dir, std::string(BAUCUA_BINARY) + " verify journal.jsonl");
    const Ran py = runIn(dir, std::string("python3 ") + BAUCUA_SOURCE_DIR + "/tools/check_dice.py journal.jsonl");
    const int status = verifyJournal(dir / "journal.jsonl", out, verr);
    // The in-process result is wrapped as a Ran so that one set of checks covers all three
    // checkers.
    for (const Ran& r : {Ran{status, out.str(), verr.str()}, game, py}) {
      EXPECT_EQ(r.status, c.says.empty() ? 0 : 1) << c.what << "\n" << r.err;
      EXPECT_EQ(r.err, err) << c.what;
      // 45CD-0D40 is the first eight hex digits of kC in upper case, as 4335-A3F8 is of kG1.
      if (c.says.empty()) EXPECT_EQ(r.out, "table 45CD-0D40: 4 rounds verified\n") << c.what;
    }
  }
}

// check_dice.py copied with its room checks verifies and leaves no
// compiled file beside them; copied alone, it says in one line what to keep
// with it (status 2, no traceback).
TEST(RoomJournals, ThePythonCheckerNeedsItsRoomFileBesideIt) {
  const auto dir = scratchDir();
  spit(dir / "journal.jsonl", vectorRoomJournal());
  const fs::path tools = fs::path(BAUCUA_SOURCE_DIR) / "tools";
  fs::copy_file(tools / "check_dice.py", dir / "check_dice.py");
  fs::copy_file(tools / "check_dice_room.py", dir / "check_dice_room.py");
  // Clears the variable that would itself stop Python from writing compiled files, so the missing
  // __pycache__ below is the script's own doing.
  const Ran both = runIn(dir, "env -u PYTHONDONTWRITEBYTECODE python3 check_dice.py journal.jsonl");
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_FALSE(fs::exists(dir / "__pycache__"));
  fs::remove(dir / "check_dice_room.py");
  const Ran alone = runIn(dir, "python3 check_dice.py journal.jsonl");
  // Status 2 sets a checker that cannot run apart from status 1, a journal that fails.
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err, "baucua: check_dice_room.py is missing; keep it in the folder of check_dice.py\n");
}

}  // namespace
}  // namespace baucua::test
