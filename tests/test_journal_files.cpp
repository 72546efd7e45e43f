// The journal's files: the calls that put each line on disk and their
// order, a power cut at any of them, rotation past 10 MB to the next free
// number (never over an older file), the one warning of a rotation that
// fails, and the list of files that hold the whole history.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fair/journal.h"
#include "fair/table.h"
#include "fair_support.h"
#include "file_ops_fake.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using namespace baucua::fair;
using nlohmann::json;

std::chrono::system_clock::time_point fixedTime() {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1801917296789));
}

size_t lineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// Round 1 of the published vectors' table, revealed.
Reveal vectorRoundOne() {
  TopSeedSource source(vectorTopSeed());
  Table table(source);
  table.start();
  table.draw();
  return *table.reveal();
}

// A journal just past the size that rotates it at the next table line.
const std::string& fullJournal() {
  static const std::string big = [] {
    const std::string line = R"({"v":1,"event":"table","commitment":"c"})" "\n";
    std::string text;
    while (text.size() < JournalWriter::kRotateBytes) text += line;
    return text;
  }();
  return big;
}

TEST(JournalFiles, EachLineIsWrittenThenSynced) {
  const fs::path dir = scratchDir();
  RecordingFileOps ops(dir);
  {
    JournalWriter w(dir / kJournalFile, {}, fixedTime, ops);
    w.table("GamePlay", vectorRoundOne().commitment);
    w.round(vectorRoundOne());
  }
  const std::vector<std::string> expected{"open journal.jsonl", "write journal.jsonl", "sync journal.jsonl",
                                          "write journal.jsonl", "sync journal.jsonl", "close journal.jsonl"};
  EXPECT_EQ(ops.calls, expected);
  EXPECT_EQ(lineCount(slurp(dir / kJournalFile)), 2u);
}

TEST(JournalFiles, ARotationRenamesSyncsTheFolderThenOpensTheNewFile) {
  const fs::path dir = scratchDir();
  spit(dir / kJournalFile, fullJournal());
  RecordingFileOps ops(dir);
  JournalWriter w(dir / kJournalFile, {}, fixedTime, ops);
  w.table("GamePlay", vectorRoundOne().commitment);
  const std::vector<std::string> expected{
      "open journal.jsonl",  "rename journal.jsonl journal.1.jsonl", "sync-folder .", "close journal.1.jsonl",
      "open journal.jsonl",  "write journal.jsonl",                  "sync journal.jsonl"};
  EXPECT_EQ(ops.calls, expected);
  EXPECT_EQ(slurp(dir / "journal.1.jsonl"), fullJournal());
  EXPECT_EQ(json::parse(slurp(dir / kJournalFile))["event"], "table") << "the new file opens with a table line";
}

// A power cut at each call of appending a round, and after it: the lines
// before it are all there, and the new one is there whole exactly when its
// sync was done; the next writer goes on from there.
TEST(JournalFiles, APowerCutWhileAppendingKeepsEveryEarlierLine) {
  const fs::path dir = scratchDir();
  const fs::path path = dir / kJournalFile;
  const Reveal r = vectorRoundOne();
  for (size_t n = 1; n <= 3; ++n) {
    fs::remove(path);
    {
      JournalWriter first(path, {}, fixedTime);
      first.table("GamePlay", r.commitment);
    }
    const std::string before = slurp(path);
    {
      RecordingFileOps ops(dir);
      ops.cutPowerAt(n + 1, RecordingFileOps::Renames::kKept);  // call 1 is the open
      JournalWriter w(path, {}, fixedTime, ops);
      w.round(r);
      if (n == 3) ops.cutPowerNow(RecordingFileOps::Renames::kKept);
    }
    const std::string after = slurp(path);
    const std::string what = "power cut at call " + std::to_string(n + 1);
    ASSERT_EQ(after.substr(0, before.size()), before) << what;
    EXPECT_EQ(lineCount(after), n == 3 ? 2u : 1u) << what << ": the line is kept once synced";
    JournalWriter next(path, {}, fixedTime);
    next.round(r);
    EXPECT_EQ(lineCount(slurp(path)), lineCount(after) + 1) << what;
  }
}

// Past 10 MB at a table line, the journal moves to one past the highest
// number there; nothing already there is replaced or moved.
TEST(JournalFiles, RotatedFilesAreNumberedOnwardAndNeverReplaced) {
  struct Case {
    std::vector<std::string> there;
    const char* rotatesTo;
  } cases[] = {
      {{}, "journal.1.jsonl"},
      {{"journal.1.jsonl"}, "journal.2.jsonl"},
      {{"journal.1.jsonl", "journal.2.jsonl"}, "journal.3.jsonl"},
      {{"journal.2.jsonl"}, "journal.3.jsonl"},
      {{"journal.9.jsonl", "journal.10.jsonl"}, "journal.11.jsonl"},
      {{"journal.01.jsonl", "journal.0.jsonl", "journal.x.jsonl", "journal.1.json", "other.1.jsonl"},
       "journal.1.jsonl"},
  };
  const Reveal r = vectorRoundOne();
  for (const Case& c : cases) {
    const fs::path dir = scratchDir();
    for (const std::string& name : c.there) spit(dir / name, "older " + name + "\n");
    JournalWriter w(dir / kJournalFile, {}, fixedTime);
    EXPECT_EQ(w.rotatedPath(), dir / c.rotatesTo);
    spit(dir / kJournalFile, fullJournal());
    w.table("GamePlay", r.commitment);
    EXPECT_EQ(slurp(dir / c.rotatesTo), fullJournal()) << c.rotatesTo;
    for (const std::string& name : c.there) EXPECT_EQ(slurp(dir / name), "older " + name + "\n") << c.rotatesTo;
    EXPECT_EQ(lineCount(slurp(dir / kJournalFile)), 1u) << c.rotatesTo;
  }
}

// Both sides of the size limit, and only at a table line.
TEST(JournalFiles, RotatesAtATableLineOncePastTenMegabytes) {
  const fs::path dir = scratchDir();
  const Reveal r = vectorRoundOne();
  constexpr uintmax_t kLimit = JournalWriter::kRotateBytes;
  struct Case {
    uintmax_t size;  // of the file before the line
    bool tableLine;
    bool rotates;
  } cases[] = {{kLimit - 1, true, false}, {kLimit, true, true}, {kLimit, false, false}, {kLimit + 1000, false, false}};
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string big = std::string(size_t(c.size) - 1, 'x') + "\n";
    spit(dir / kJournalFile, big);
    JournalWriter w(dir / kJournalFile, {}, fixedTime);
    if (c.tableLine) w.table("GamePlay", r.commitment);
    else w.round(r);
    const std::string what = std::to_string(c.size) + " bytes, " + (c.tableLine ? "table" : "round") + " line";
    EXPECT_EQ(fs::exists(dir / "journal.1.jsonl"), c.rotates) << what;
    EXPECT_EQ(lineCount(slurp(dir / kJournalFile)), c.rotates ? 1u : 2u) << what;
    EXPECT_TRUE(w.isOn()) << what;
  }
}

// A rotation that cannot be made is said once; the journal goes on in the
// file it has, so no line is lost, and tries again at the next table line.
TEST(JournalFiles, AFailedRotationWarnsOnceAndTheJournalGoesOn) {
  const fs::path dir = scratchDir();
  spit(dir / kJournalFile, fullJournal());
  std::vector<std::string> warnings;
  RecordingFileOps ops(dir);
  ops.failAt(2, EACCES);  // the rename
  JournalWriter w(dir / kJournalFile, [&](const std::string& m) { warnings.push_back(m); }, fixedTime, ops);
  const Reveal r = vectorRoundOne();
  w.table("GamePlay", r.commitment);
  w.round(r);
  ASSERT_EQ(ops.calls.at(1), "rename journal.jsonl journal.1.jsonl");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "journal " + (dir / kJournalFile).string() + ": cannot move it to " +
                             (dir / "journal.1.jsonl").string() +
                             " past 10 MB (Permission denied); it goes on growing in place (check that its folder "
                             "is writable)");
  EXPECT_TRUE(w.isOn());
  EXPECT_EQ(slurp(dir / kJournalFile).substr(0, fullJournal().size()), fullJournal());
  EXPECT_EQ(lineCount(slurp(dir / kJournalFile)), lineCount(fullJournal()) + 2);
  EXPECT_FALSE(fs::exists(dir / "journal.1.jsonl"));
  const std::string grown = slurp(dir / kJournalFile);
  w.table("GamePlay", r.commitment);
  EXPECT_EQ(warnings.size(), 1u) << "said once";
  EXPECT_EQ(slurp(dir / "journal.1.jsonl"), grown) << "the next table line rotates it";
  EXPECT_EQ(lineCount(slurp(dir / kJournalFile)), 1u);
}

// A rotation whose folder cannot be synced has moved the file: said once,
// and the new file takes the lines.
TEST(JournalFiles, ARotationWhoseFolderCannotBeSyncedWarnsOnceAndGoesOnInTheNewFile) {
  const fs::path dir = scratchDir();
  spit(dir / kJournalFile, fullJournal());
  std::vector<std::string> warnings;
  RecordingFileOps ops(dir);
  ops.failAt(3, EIO);  // the folder's sync
  JournalWriter w(dir / kJournalFile, [&](const std::string& m) { warnings.push_back(m); }, fixedTime, ops);
  w.table("GamePlay", vectorRoundOne().commitment);
  ASSERT_EQ(ops.calls.at(2), "sync-folder .");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "journal " + (dir / kJournalFile).string() + ": moved it to " +
                             (dir / "journal.1.jsonl").string() +
                             " but cannot sync the folder (Input/output error); the move may not survive a power cut");
  EXPECT_TRUE(w.isOn());
  EXPECT_EQ(slurp(dir / "journal.1.jsonl"), fullJournal());
  EXPECT_EQ(lineCount(slurp(dir / kJournalFile)), 1u);
}

TEST(JournalFiles, TheFilesAreListedInTheOrderTheyWereWritten) {
  const fs::path dir = scratchDir();
  for (const char* name : {"journal.10.jsonl", "journal.2.jsonl", "journal.9.jsonl", "journal.1.jsonl",
                           "journal.01.jsonl", "journal.0.jsonl", "journal.x.jsonl", "journal.1.json", "other.1.jsonl"})
    spit(dir / name, name);
  const std::vector<fs::path> rotated{dir / "journal.1.jsonl", dir / "journal.2.jsonl", dir / "journal.9.jsonl",
                                      dir / "journal.10.jsonl"};
  EXPECT_EQ(journalFiles(dir / kJournalFile), rotated) << "no current file yet";
  spit(dir / kJournalFile, "");
  std::vector<fs::path> all = rotated;
  all.push_back(dir / kJournalFile);
  EXPECT_EQ(journalFiles(dir / kJournalFile), all);
  EXPECT_EQ(journalFiles(dir / "elsewhere" / kJournalFile), std::vector<fs::path>{}) << "no folder";
  spit(dir / "log.1", "");
  spit(dir / "log", "");
  EXPECT_EQ(journalFiles(dir / "log"), (std::vector<fs::path>{dir / "log.1", dir / "log"})) << "a name without extension";
}

}  // namespace
}  // namespace baucua::test
