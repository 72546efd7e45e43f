// The table in its state folder: what is saved comes back, a write cut at
// any byte leaves the old table or the new one, never half, every kind of
// bad file gives one warning and a fresh table, and stakes never settled
// return to their players.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "bet_board/atomic_file.h"
#include "bet_board/table_json.h"
#include "bet_board/table_store.h"
#include "support.h"

namespace baucua::bets {
namespace {

using test::TestFolder;
namespace fs = std::filesystem;

class TableStore : public ::testing::Test {
 protected:
  TestFolder folder;
  fs::path dir = folder.path;
  std::vector<std::string> warnings;

  LoadedTable load() {
    return loadTable(dir.string(), [this](std::string_view w) { warnings.emplace_back(w); });
  }
  void writeRaw(const std::string& text, const char* name = kTableFile) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string readRaw(const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Three players, stakes on the table, a rename, a top-up, a rebet memory
// and the journal's round they include.
Board busyBoard() {
  Board b;
  b.addPlayer();
  b.addPlayer();
  b.rename(1, "Bà Tư");
  for (int i = 0; i < 10; ++i) b.stake(2, kBau, 100);
  b.stake(1, kCa, 50);
  b.lock();
  b.settle({kCua, kCa, kCua}, {std::string(64, 'a'), 7});
  b.topUp(2);
  b.stake(0, kNai, 20);
  b.stake(0, kGa, 10);
  b.stake(1, kTom, 100);
  b.choose(1);
  return b;
}

TEST_F(TableStore, SavedTableComesBackWithUnsettledStakesReturned) {
  const Board saved = busyBoard();
  ASSERT_EQ(saveTable(dir.string(), saved), "");
  const LoadedTable t = load();
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(t.fresh);
  EXPECT_EQ(t.returned, 20 + 10 + 100);
  EXPECT_EQ(t.board.chipsInPlay(), saved.chipsInPlay()) << "no chip lost or made";
  EXPECT_FALSE(t.board.hasStakes());
  EXPECT_FALSE(t.board.locked());
  EXPECT_EQ(t.board.current(), 1);
  ASSERT_EQ(t.board.playerCount(), 3);
  for (size_t i = 0; i < 3; ++i) {
    const Player& a = saved.players()[i];
    const Player& b = t.board.players()[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.colour, a.colour);
    EXPECT_EQ(b.topUps, a.topUps);
    EXPECT_EQ(b.lastRound, a.lastRound);
    EXPECT_EQ(b.balance, a.balance + stakedTotal(a));
  }
  EXPECT_EQ(t.board.players()[2].topUps, 1);
  EXPECT_EQ(t.board.settledRound(), saved.settledRound());
  std::vector<PlayerStakes> stakes = saved.stakesOnTable();
  ASSERT_EQ(t.unsettled.size(), stakes.size());
  for (size_t i = 0; i < stakes.size(); ++i) {
    EXPECT_EQ(t.unsettled[i].name, stakes[i].name);
    EXPECT_EQ(t.unsettled[i].stakes, stakes[i].stakes) << "handed back, and told which";
  }
  EXPECT_FALSE(fs::exists(dir / tempNameFor(kTableFile))) << "no temporary file left behind";
}

TEST_F(TableStore, LockedStakesUnderABowlNeverOpenedGoBack) {
  Board b;
  b.stake(0, kBau, 100);
  b.lock();
  ASSERT_EQ(saveTable(dir.string(), b), "");
  const LoadedTable t = load();
  EXPECT_EQ(t.returned, 100);
  EXPECT_EQ(t.board.players()[0].balance, kStartBalance);
}

TEST_F(TableStore, MissingFileOrFolderIsAFreshTableWithoutWarning) {
  LoadedTable t = load();
  EXPECT_TRUE(t.fresh);
  EXPECT_EQ(t.board.playerCount(), 1);
  EXPECT_EQ(t.board.players()[0].name, defaultName(1));
  EXPECT_EQ(t.board.players()[0].balance, kStartBalance);
  fs::remove_all(dir);
  t = load();
  EXPECT_TRUE(t.fresh);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TableStore, SaveCreatesTheFolderAndSaysWhatFailed) {
  fs::remove_all(dir);
  ASSERT_EQ(saveTable((dir / "a" / "b").string(), Board()), "");
  EXPECT_TRUE(fs::exists(dir / "a" / "b" / kTableFile));
  writeRaw("not a folder", "plain");
  const std::string e = saveTable((dir / "plain" / "sub").string(), Board());
  EXPECT_NE(e.find("plain"), std::string::npos) << e;
  EXPECT_EQ(e.find('\n'), std::string::npos) << "one line";
}

TEST_F(TableStore, WriteCutAtAnyByteLeavesTheOldTable) {
  Board old;
  old.rename(0, "Cũ");
  ASSERT_EQ(saveTable(dir.string(), old), "");
  const Board next = busyBoard();
  const std::string bytes = tableText(next);
  for (size_t n = 0; n <= bytes.size(); ++n) {
    ASSERT_EQ(saveTable(dir.string(), next, n), "");
    const LoadedTable t = load();
    ASSERT_FALSE(t.fresh) << "cut after " << n << " bytes";
    ASSERT_EQ(t.board.players(), old.players()) << "cut after " << n << " bytes";
  }
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(readRaw(tempNameFor(kTableFile).c_str()), bytes) << "the last cut wrote the whole temporary file";
  // The next complete write replaces the old table despite the leftover.
  ASSERT_EQ(saveTable(dir.string(), next), "");
  EXPECT_EQ(readRaw(kTableFile), bytes);
  EXPECT_EQ(load().board.playerCount(), 3);
  EXPECT_FALSE(fs::exists(dir / tempNameFor(kTableFile)));
}

TEST_F(TableStore, EveryCutOfTheTextIsRefusedOrWhole) {
  const std::string text = tableText(busyBoard());
  const Board whole = tableFromText(text);
  for (size_t n = 0; n < text.size(); ++n) {
    try {
      const Board b = tableFromText(std::string_view(text).substr(0, n));
      EXPECT_EQ(b.players(), whole.players()) << "a cut after " << n << " bytes read as another table";
    } catch (const std::invalid_argument&) {
    }
  }
}

struct BadFile {
  const char* what;
  std::string text;
};

std::string goodWith(const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json j = tableToJson(busyBoard());
  edit(j);
  return j.dump();
}

TEST_F(TableStore, EveryKindOfBadFileWarnsOnceAndIsKeptBeside) {
  using J = nlohmann::json;
  const std::string good = tableText(busyBoard());
  const std::vector<BadFile> cases{
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"not JSON", "balance = 1000\n"},
      {"binary", std::string("\x00\xff\x13\x37", 4)},
      {"invalid UTF-8 in a name", "{\"version\":1,\"current\":0,\"players\":[{\"name\":\"\xC3\x28\"}]}"},
      {"a JSON list", "[1, 2, 3]"},
      {"another version", goodWith([](J& j) { j["version"] = 2; })},
      {"no players field", goodWith([](J& j) { j.erase("players"); })},
      {"no players", goodWith([](J& j) { j["players"] = J::array(); })},
      {"seven players", goodWith([](J& j) { while (j["players"].size() < 7) j["players"].push_back(j["players"][0]); })},
      {"negative balance", goodWith([](J& j) { j["players"][0]["balance"] = -10; })},
      {"huge balance", goodWith([](J& j) { j["players"][0]["balance"] = kMaxBalance + 1; })},
      {"balance as text", goodWith([](J& j) { j["players"][0]["balance"] = "1000"; })},
      {"fractional balance", goodWith([](J& j) { j["players"][0]["balance"] = 10.5; })},
      {"empty name", goodWith([](J& j) { j["players"][0]["name"] = ""; })},
      {"two players with one name", goodWith([](J& j) { j["players"][1]["name"] = j["players"][0]["name"]; })},
      {"unknown animal", goodWith([](J& j) { j["players"][0]["stakes"][0]["animal"] = "Rong"; })},
      {"animal as number", goodWith([](J& j) { j["players"][0]["stakes"][0]["animal"] = 2; })},
      {"stake not a chip", goodWith([](J& j) { j["players"][0]["stakes"][0]["amount"] = 15; })},
      {"negative stake", goodWith([](J& j) { j["players"][0]["stakes"][0]["amount"] = -10; })},
      {"bad colour", goodWith([](J& j) { j["players"][0]["colour"] = "red"; })},
      {"negative top-ups", goodWith([](J& j) { j["players"][0]["topUps"] = -1; })},
      {"current not seated", goodWith([](J& j) { j["current"] = 3; })},
      {"player not an object", goodWith([](J& j) { j["players"][0] = 5; })},
  };
  for (const BadFile& c : cases) {
    warnings.clear();
    fs::remove(dir / kBadTableFile);
    writeRaw(c.text);
    const LoadedTable t = load();
    EXPECT_TRUE(t.fresh) << c.what;
    EXPECT_EQ(t.board.playerCount(), 1) << c.what;
    EXPECT_EQ(t.board.players()[0].balance, kStartBalance) << c.what;
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_NE(warnings[0].find(kBadTableFile), std::string::npos) << c.what << ": " << warnings[0];
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << c.what;
    EXPECT_EQ(readRaw(kBadTableFile), c.text) << c.what << ": kept as it was";
    EXPECT_FALSE(fs::exists(dir / kTableFile)) << c.what;
  }
}

TEST_F(TableStore, AFolderInPlaceOfTheFileWarnsAndStartsFresh) {
  fs::create_directories(dir / kTableFile);
  const LoadedTable t = load();
  EXPECT_TRUE(t.fresh);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(fs::is_directory(dir / kBadTableFile));
  EXPECT_EQ(saveTable(dir.string(), t.board), "") << "the fresh table can be saved again";
}

TEST(TableJson, ColoursReadBackExactly) {
  for (std::uint32_t c : {0x000000u, 0xFFFFFFu, 0x12AB9Fu}) EXPECT_EQ(parseColour(colourText(c)), c);
  EXPECT_EQ(parseColour("#abcdef"), 0xABCDEFu);
  for (const char* bad : {"", "#12345", "#1234567", "123456", "#12345G", "#-12345"}) EXPECT_FALSE(parseColour(bad)) << bad;
}

}  // namespace
}  // namespace baucua::bets
