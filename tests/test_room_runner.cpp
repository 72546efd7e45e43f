// Headless rooms: simulated guest phones at the board's table, through
// the room's core, with their chains from the operating system. The
// journal holds their joins, leaves, contributions and missing reveals,
// and every round's player seed follows from the contributions; the dump's
// "room" shows each guest's chain, chips and last check.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fair/encoding.h"
#include "fair_support.h"
#include "room/room_seed.h"

namespace baucua::test {
namespace {

using nlohmann::json;

// Plays scripted guests against the built program and checks what they leave in the journal and
// the dump. headlessRoom writes the script into a scratch folder and runs the program there, and
// lines picks the JSON objects out of a journal or of standard output. The guests' chains are not
// known beforehand, so there are no fixed answers: the first test takes the commitments from the
// join lines and recomputes seeds and faces from the journal's own values. The second covers a run
// without guests and guest lines that are refused.
Ran headlessRoom(const std::filesystem::path& dir, const std::string& script, const std::string& args) {
  spit(dir / "script.txt", script);
  return runIn(dir, std::string("SDL_AUDIODRIVER=dummy ") + BAUCUA_BINARY + " --headless --scene 20192020 --script script.txt " + args);
}

// Standard output mixes plain log lines with dumps, so lines that do not start with a brace are
// skipped. Malformed JSON throws and fails the test.
std::vector<json> lines(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] == '{') out.push_back(json::parse(l));
  return out;
}

// An joins before the first open, Binh after it; both bet on round 2;
// Binh withholds round 3's reveal and is dropped; An leaves.
const char* const kScript =
    "0.5 guest An join\n"
    "1.0 press play\n"
    "1.6 guest Binh join\n"
    "1.7 guest An bet Bau 10\n"
    "1.8 guest Binh bet Cua 20\n"
    "2.0 press play\n"
    "3.0 press play\n"
    "3.5 guest Binh withhold\n"
    "4.0 press play\n"
    "12.0 press play\n";

TEST(RoomRunner, GuestsFeedTheRoundsAndTheJournalHoldsTheRoom) {
  const auto dir = scratchDir();
  const Ran r = headlessRoom(dir, kScript, "--journal j.jsonl --dump");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto journal = lines(slurp(dir / "j.jsonl"));
  // Relies on the table line coming first; its commitment is an input to the room seeds recomputed
  // below.
  const std::string table = journal.at(0)["commitment"];
  std::map<std::string, std::string> joined;  // name -> G
  std::vector<json> rounds, leaves;
  for (const json& l : journal) {
    if (l["event"] == "join") joined[l["name"]] = l["commitment"];
    if (l["event"] == "leave") leaves.push_back(l);
    if (l["event"] == "round") rounds.push_back(l);
  }
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_NE(joined["An"], joined["Binh"]) << "each phone draws its own chain";
  ASSERT_EQ(rounds.size(), 3u);
  EXPECT_FALSE(rounds[0].contains("contributions")) << "round 1 is drawn before any guest can join";
  // Starts at the second round, since the first has no contributions to check.
  for (size_t i = 1; i < rounds.size(); ++i) {
    const json& round = rounds[i];
    // Taken from the line itself because it is used three times: as the number of hashes from
    // reveal to commitment, in the room seed and in the faces.
    const int k = round["round"];
    SCOPED_TRACE("round " + std::to_string(k));
    ASSERT_TRUE(round.contains("contributions"));
    std::vector<room::Contribution> cs;
    for (const json& c : round["contributions"]) {
      const auto seed = fair::parseHex(c["seed"].get<std::string>());
      // Must stop here on bad hex, because the next line dereferences the value.
      ASSERT_TRUE(seed);
      EXPECT_EQ(fair::toHex(fair::hashTimes(*seed, k)), c["commitment"]) << "a reveal belongs to its chain";
      cs.push_back({c["commitment"], *seed});
    }
    // The contributions are kept as the journal lists them, so this tests the written order and
    // not one restored here.
    EXPECT_TRUE(room::isInSeedOrder(cs));
    EXPECT_EQ(round["player_seed"], room::roomSeed(table, k, cs));
    const auto seed = fair::parseHex(round["seed"].get<std::string>());
    // The faces are turned into JSON so that they compare with the journal's array.
    EXPECT_EQ(json(fair::deriveFaces(*seed, round["player_seed"].get<std::string>(), k)), round["faces"]);
  }
  EXPECT_EQ(rounds[1]["contributions"].size(), 2u);
  EXPECT_FALSE(rounds[1].contains("missing"));
  // Binh withholds at 3.5, before the press at 4.0, so this round is left with An's contribution
  // and names Binh by commitment, not by name.
  EXPECT_EQ(rounds[2]["contributions"].size(), 1u);
  EXPECT_EQ(rounds[2]["missing"], json::array({joined["Binh"]}));
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0]["commitment"], joined["Binh"]);
  EXPECT_EQ(leaves[0]["reason"], "missing reveal");

  // The last JSON line is the final dump, taken after the script has played out.
  const json dump = lines(r.out).back();
  ASSERT_TRUE(dump.contains("room"));
  std::map<std::string, json> guests;
  for (const json& g : dump["room"]["guests"]) guests[g["name"]] = g;
  std::map<std::string, json> seats;
  for (const json& p : dump["board"]["players"]) seats[p["name"]] = p;
  for (const char* name : {"An", "Binh"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(guests[name]["commitment"], joined[name]);
    // The guest list and the board's seats are two views of the same player and must agree on the
    // chips after the bets.
    EXPECT_EQ(guests[name]["balance"], seats[name]["balance"]);
    // Holds for Binh too: being dropped does not stop the check of round 3, it changes the
    // verdict.
    EXPECT_EQ(guests[name]["check"]["round"], 3);
  }
  EXPECT_EQ(guests["An"]["check"]["verdict"], "passed");
  EXPECT_EQ(guests["Binh"]["check"]["verdict"], "left out");
}

TEST(RoomRunner, ARunWithoutGuestsDumpsNoRoomAndBadGuestLinesSayWhy) {
  const auto dir = scratchDir();
  const Ran plain = headlessRoom(dir, "1.0 press play\n", "--dump");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(lines(plain.out).back().contains("room"));
  // Each script is paired with a fragment of the message it must bring. "bet Bau" has one word
  // after the verb where two are needed, and 15 is refused although kScript bets 10 and 20.
  const std::pair<const char*, const char*> bad[] = {
      {"0.5 guest An fly\n", "a guest line is join"},
      {"0.5 guest An bet Bau\n", "\"bet\" takes 2 more words"},
      {"0.5 guest An bet Cat 10\n", "ANIMAL is one of"},
      {"0.5 guest An bet Bau 15\n", "AMOUNT is a chip value"},
      {"0.5 guest An join now\n", "\"join\" takes 0 more words"},
  };
  for (const auto& [script, says] : bad) {
    const Ran r = headlessRoom(dir, script, "");
    EXPECT_EQ(r.status, 2) << script;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  }
  // The line itself is valid, as kScript opens with it; what is refused is the scene. headlessRoom
  // always names a table scene, so the command is built by hand.
  spit(dir / "menu.txt", "0.5 guest An join\n");
  const Ran menu = runIn(dir, std::string(BAUCUA_BINARY) + " --headless --scene MenuScene --script menu.txt");
  EXPECT_EQ(menu.status, 2);
  EXPECT_NE(menu.err.find("a guest joins a table with a board"), std::string::npos) << menu.err;
}

}  // namespace
}  // namespace baucua::test
