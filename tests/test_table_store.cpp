// The table in its state folder: what is saved comes back, the calls that
// save it come in the order that makes it last, a power cut at any of them
// leaves the old table or the new one, never half, every kind of bad file
// gives one warning, is kept, and a fresh table, and stakes never settled
// return to their players.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "bet_board/atomic_file.h"
#include "bet_board/table_json.h"
#include "bet_board/table_store.h"
#include "file_ops_fake.h"
#include "support.h"

namespace baucua::bets {
namespace {

using test::RecordingFileOps;
using test::TestFolder;
namespace fs = std::filesystem;

// The default names the store's caller gives the seats.
std::string seat(int n) { return "Seat " + std::to_string(n); }

// Google Test builds a new fixture for each TEST_F, so the folder and the list of warnings are not
// shared between tests. Within one test both last from load to load, which is why loops over cases
// clear them themselves.
class TableStore : public ::testing::Test {
 protected:
  // Must stay declared before dir: members are initialised in the order of declaration, and dir is
  // made from folder.path.
  TestFolder folder;
  fs::path dir = folder.path;
  std::vector<std::string> warnings;

  // Each warning is copied from its view into an owned string, so a test can read it after
  // loadTable has returned.
  LoadedTable load() {
    return loadTable(dir.string(), [this](std::string_view w) { warnings.emplace_back(w); }, seat);
  }
  // Writes straight to the final name, without the temporary file and rename of a real save, so a
  // test can put any bytes there. The stream is a temporary: the file is flushed and closed when
  // the statement ends, before a following load.
  void writeRaw(const std::string& text, const char* name = kTableFile) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so a comparison with expected text
  // fails instead of throwing.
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
  // A new board already has one player, so the two added below make three, at indexes 0 to 2.
  Board b(seat);
  b.addPlayer();
  b.addPlayer();
  b.rename(1, "Bà Tư");
  // Ten chips of 100 go on kBau, which none of the three dice settled below shows, so this player
  // has lost 1000 by the time of the top-up.
  for (int i = 0; i < 10; ++i) b.stake(2, kBau, 100);
  b.stake(1, kCa, 50);
  b.lock();
  b.settle({kCua, kCa, kCua}, {std::string(64, 'a'), 7});
  b.topUp(2);
  // These three stakes come after settle, so they are still on the table when the board is saved:
  // 20 + 10 for player 0 and 100 for player 1. Other tests rely on them, both for the sum of 130
  // and for player 0 having a first stake to edit.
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
  // 130 in all, the stakes busyBoard places after its settled round; those of the settled round
  // are not counted again.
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
    // The loaded player has no stakes, so they must be back in the balance: 30 more than saved for
    // player 0, 100 more for player 1 and nothing more for player 2.
    EXPECT_EQ(b.balance, a.balance + stakedTotal(a));
  }
  EXPECT_EQ(t.board.players()[2].topUps, 1);
  EXPECT_EQ(t.board.settledRound(), saved.settledRound());
  std::vector<PlayerStakes> stakes = saved.stakesOnTable();
  // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
  ASSERT_EQ(t.unsettled.size(), stakes.size());
  for (size_t i = 0; i < stakes.size(); ++i) {
    EXPECT_EQ(t.unsettled[i].name, stakes[i].name);
    EXPECT_EQ(t.unsettled[i].stakes, stakes[i].stakes) << "handed back, and told which";
  }
  EXPECT_FALSE(fs::exists(dir / tempNameFor(kTableFile))) << "no temporary file left behind";
}

TEST_F(TableStore, LockedStakesUnderABowlNeverOpenedGoBack) {
  Board b(seat);
  b.stake(0, kBau, 100);
  // busyBoard places its last stakes on an unlocked board; here the lock is on when the table is
  // saved, and the stake must come back all the same.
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
  EXPECT_EQ(t.board.players()[0].name, seat(1));
  EXPECT_EQ(t.board.players()[0].balance, kStartBalance);
  // The second load finds no folder at all. The warnings are checked once, after both loads.
  fs::remove_all(dir);
  t = load();
  EXPECT_TRUE(t.fresh);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TableStore, SaveCreatesTheFolderAndSaysWhatFailed) {
  fs::remove_all(dir);
  // The folder was just removed, so the save has to create three levels: dir, a and b. That also
  // brings dir back for the writeRaw below.
  ASSERT_EQ(saveTable((dir / "a" / "b").string(), Board(seat)), "");
  EXPECT_TRUE(fs::exists(dir / "a" / "b" / kTableFile));
  writeRaw("not a folder", "plain");
  // A regular file stands where a folder is needed, so sub cannot be created, and the error must
  // name that path.
  const std::string e = saveTable((dir / "plain" / "sub").string(), Board(seat));
  EXPECT_NE(e.find("plain"), std::string::npos) << e;
  EXPECT_EQ(e.find('\n'), std::string::npos) << "one line";
}

TEST_F(TableStore, SavingWritesAndSyncsATemporaryFileThenRenamesItAndSyncsTheFolder) {
  RecordingFileOps ops(dir);
  ASSERT_EQ(saveTable(dir.string(), busyBoard(), ops), "");
  // The order matters. The content is synced before the rename, so the final name cannot come to
  // stand for data not yet on disk; the folder is synced after it, because the rename itself is a
  // change to the folder.
  const std::vector<std::string> expected{"open table.json.tmp",  "write table.json.tmp",
                                          "sync table.json.tmp",  "close table.json.tmp",
                                          "rename table.json.tmp table.json", "sync-folder ."};
  EXPECT_EQ(ops.calls, expected);
  EXPECT_EQ(readRaw(kTableFile), tableText(busyBoard()));
}

// A power cut at every call of a save, and just after it returns, with the
// renames not yet synced kept or undone: the old table or the new one is
// there, whole; once the save has returned, the new one.
TEST_F(TableStore, APowerCutAtAnyStepLeavesTheOldTableOrTheNewOne) {
  Board old(seat);
  old.rename(0, "Cũ");
  const Board next = busyBoard();
  // The number of calls in the order checked by the test above; a save that gains or loses a call
  // needs this changed too.
  const size_t steps = 6;
  for (const auto renames : {RecordingFileOps::Renames::kKept, RecordingFileOps::Renames::kUndone}) {
    // Calls 1 to 6 are cut during the save. With n = 7 the save runs to its end and the power is
    // cut just afterwards, by cutPowerNow.
    for (size_t n = 1; n <= steps + 1; ++n) {
      const std::string what = "power cut at call " + std::to_string(n) +
                               (renames == RecordingFileOps::Renames::kKept ? ", renames kept" : ", renames undone");
      // Puts the old table back through the real file operations, so that each case starts from
      // the same state.
      ASSERT_EQ(saveTable(dir.string(), old), "");
      {
        RecordingFileOps ops(dir);
        ops.cutPowerAt(n, renames);
        saveTable(dir.string(), next, ops);
        // The save must make no further recorded call after the cut: n = 3 leaves three calls,
        // while n = 7 leaves all six.
        ASSERT_EQ(ops.calls.size(), std::min(n, steps)) << what;
        if (n > steps) ops.cutPowerNow(renames);
      }
      const LoadedTable t = load();
      // warnings[0] is evaluated only when the assertion fails, and then the list has an entry.
      ASSERT_TRUE(warnings.empty()) << what << ": " << warnings[0];
      ASSERT_FALSE(t.fresh) << what;
      // The old board has no stakes, so its players load back equal. The new one has stakes that
      // loading returns to the balances, so it is told by its three players instead.
      const bool isOld = t.board.players() == old.players(), isNew = t.board.players().size() == 3;
      EXPECT_TRUE(isOld || isNew) << what;
      if (n > steps) {
        EXPECT_TRUE(isNew) << what << ": the save had returned";
      }
      // Runs over whatever the cut left in the folder, a temporary file included.
      ASSERT_EQ(saveTable(dir.string(), next), "") << what << ": a leftover does not stop the next save";
      EXPECT_EQ(readRaw(kTableFile), tableText(next)) << what;
    }
  }
}

TEST_F(TableStore, AFailedStepSaysWhatFailedAndLeavesNoTemporaryFile) {
  Board old(seat);
  old.rename(0, "Cũ");
  struct Case {
    // Counts from 1 in the order open, write, sync, close, rename, sync-folder.
    size_t call;
    const char* says;
    bool replaced;  // the new table is in place despite the error
  } cases[] = {
      {1, "cannot write", false}, {2, "cannot write", false}, {3, "cannot write", false},
      {4, "cannot write", false}, {5, "cannot rename the new file over", false}, {6, "cannot sync the folder", true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(saveTable(dir.string(), old), "");
    RecordingFileOps ops(dir);
    ops.failAt(c.call, EIO);
    const std::string e = saveTable(dir.string(), busyBoard(), ops);
    const std::string what = "failed call " + std::to_string(c.call) + ": " + e;
    // rfind from position 0 finds a match only at the very start, so the message has to begin with
    // these words.
    EXPECT_EQ(e.rfind(c.says, 0), 0u) << what;
    EXPECT_NE(e.find(dir.string()), std::string::npos) << what;
    EXPECT_NE(e.find("Input/output error; check that the folder is writable"), std::string::npos) << what;
    EXPECT_EQ(e.find('\n'), std::string::npos) << what;
    EXPECT_FALSE(fs::exists(dir / tempNameFor(kTableFile))) << what;
    // Three players mean the new table, one the old. Only call 6 fails after the rename, so only
    // there is the new table already in place.
    EXPECT_EQ(load().board.playerCount(), c.replaced ? 3 : 1) << what;
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TableStore, EveryCutOfTheTextIsRefusedOrWhole) {
  const std::string text = tableText(busyBoard());
  const Board whole = tableFromText(text, seat);
  for (size_t n = 0; n < text.size(); ++n) {
    // A cut may be refused only with std::invalid_argument; an exception of another type leaves
    // the loop and fails the test. A cut that still parses, such as one losing just trailing white
    // space, must give the same players.
    try {
      const Board b = tableFromText(std::string_view(text).substr(0, n), seat);
      EXPECT_EQ(b.players(), whole.players()) << "a cut after " << n << " bytes read as another table";
    } catch (const std::invalid_argument&) {
    }
  }
}

// The text is a std::string because one case starts with a zero byte, at which a plain C string
// would end.
struct BadFile {
  const char* what;
  std::string text;
};

// Each edit starts from a table that loads, so the edit is what gets the file refused. dump()
// throws on a string that is not valid UTF-8, so a case of that kind has to be written out as raw
// text.
std::string goodWith(const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json j = tableToJson(busyBoard());
  edit(j);
  return j.dump();
}

TEST_F(TableStore, EveryKindOfBadFileWarnsOnceAndIsKeptBeside) {
  using J = nlohmann::json;
  const std::string good = tableText(busyBoard());
  // Several cases sit just past a limit: kMaxBalance + 1, or current = 3 where three players have
  // indexes 0 to 2. The last one pads a good table with spaces, which JSON allows at the end, so
  // its size alone is the reason to refuse it.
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
      {"a table a byte past the size limit", good + std::string(kMaxTableBytes + 1 - good.size(), ' ')},
  };
  for (const BadFile& c : cases) {
    warnings.clear();
    // Without this the next bad file would be kept under the first free numbered name, and the
    // checks below would read the file of an earlier case.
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
    // The bad file was moved and not copied, which leaves the name free for the next save.
    EXPECT_FALSE(fs::exists(dir / kTableFile)) << c.what;
  }
  warnings.clear();
  // The other side of the limit: the same padding, one byte shorter, must load without a warning.
  writeRaw(good + std::string(kMaxTableBytes - good.size(), ' '));
  EXPECT_FALSE(load().fresh) << "a table of exactly the size limit is read";
  EXPECT_TRUE(warnings.empty());
}

// Things at table.json that are not files are never opened to read in a way
// that blocks or fills memory: each is moved aside as it is (a FIFO stays a
// FIFO, a link a link) with one warning saying what it is.
TEST_F(TableStore, ATableThatIsNotAFileIsKeptAsideWithoutBlocking) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    // The type expected at the kept name, looked up without following links.
    fs::file_type kept;
    // A leading bracket marks a thing that exists but is not a regular file; the expected warning
    // then has "not a regular file " before it. The link to nowhere gives the system's own error
    // text instead.
    const char* says;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo, "(a FIFO)"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink,
       "(a character device)"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, fs::file_type::directory,
       "(a folder)"},
      {"a link to nowhere", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, fs::file_type::symlink,
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    // Clears what the last case left, kept things included. remove_all deletes a link itself and
    // does not follow it to its target.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir / kTableFile);
    const LoadedTable t = load();
    EXPECT_TRUE(t.fresh) << c.what;
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_EQ(warnings[0], (dir / kTableFile).string() + " is not a saved table (cannot read it: " +
                               (c.says[0] == '(' ? std::string("not a regular file ") : "") + c.says + "); kept it as " +
                               (dir / kBadTableFile).string() + " and started a fresh table")
        << c.what;
    // symlink_status looks at the link itself; status would follow it and report the device, or
    // nothing for the link to nowhere.
    EXPECT_EQ(fs::symlink_status(dir / kBadTableFile).type(), c.kept) << c.what;
    // Going through symlink_status matters for the link to nowhere: a plain exists(path) follows
    // the link and would say false even if it were still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / kTableFile))) << c.what;
    EXPECT_EQ(saveTable(dir.string(), t.board), "") << c.what << ": the fresh table can be saved";
    EXPECT_EQ(load().board.players(), t.board.players()) << c.what;
  }
}

// A table damaged again and again: every damaged file is kept, under the
// first free name, and none replaces another.
TEST_F(TableStore, EachDamagedTableIsKeptUnderANameOfItsOwn) {
  const std::string bad = kBadTableFile;
  const std::vector<std::string> names{bad, bad + ".1", bad + ".2", bad + ".3"};
  for (size_t i = 0; i < names.size(); ++i) {
    // Before the fourth damaged file the name ending in .1 is freed, so that file must go there
    // and not to .3.
    if (i == 3) fs::remove(dir / names[1]);  // a gap is filled; nothing else is touched
    writeRaw("damaged " + std::to_string(i));
    ASSERT_TRUE(load().fresh);
    // The list is not cleared in this test, so it grows by one for each load and warnings[i]
    // belongs to file i.
    ASSERT_EQ(warnings.size(), i + 1);
    const std::string keptAs = i == 3 ? names[1] : names[i];
    // The " and" after the path pins down the whole name: without it, the plain name would also
    // match a warning that names the .1 file.
    EXPECT_NE(warnings[i].find("kept it as " + (dir / keptAs).string() + " and"), std::string::npos) << warnings[i];
    EXPECT_EQ(readRaw(keptAs.c_str()), "damaged " + std::to_string(i));
  }
  EXPECT_EQ(readRaw(names[0].c_str()), "damaged 0");
  EXPECT_EQ(readRaw(names[2].c_str()), "damaged 2");
}

TEST(TableJson, ColoursReadBackExactly) {
  for (std::uint32_t c : {0x000000u, 0xFFFFFFu, 0x12AB9Fu}) EXPECT_EQ(parseColour(colourText(c)), c);
  EXPECT_EQ(parseColour("#abcdef"), 0xABCDEFu);
  // One rule broken at a time: nothing at all, five digits, seven digits, no #, a letter that is
  // not a hex digit, and a minus sign in a text of the right length, which a general number parser
  // might accept.
  for (const char* bad : {"", "#12345", "#1234567", "123456", "#12345G", "#-12345"}) EXPECT_FALSE(parseColour(bad)) << bad;
}

}  // namespace
}  // namespace baucua::bets
