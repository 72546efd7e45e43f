// The journal saved as a file of its own: where it goes, its name, its
// bytes, the files it must not replace, and the line the player reads when
// there is nothing to save or it cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/platform/journal_copy.h"
#include "fair_support.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using app::saveJournalCopy;

constexpr const char* kCode = "C847-A0EC";

// Two lines as the journal writes them, with bytes a text copy could
// spoil: Vietnamese letters, a CR and a NUL inside a value.
const std::string kJournal = std::string("{\"v\":1,\"event\":\"table\",\"scene\":\"20192020\"}\n") +
                             "{\"v\":1,\"event\":\"round\",\"player_seed\":\"Tết\\r\",\"x\":\"" + std::string(1, '\0') +
                             "\"}\r\n";

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(JournalCopy, IsTheJournalByteForByteNamedAfterTheTable) {
  const fs::path dir = scratchDir();
  spit(dir / "journal.jsonl", kJournal);
  fs::create_directory(dir / "out");
  const app::JournalCopy c = saveJournalCopy((dir / "journal.jsonl").string(), (dir / "out").string(), kCode);
  EXPECT_EQ(c.path, (dir / "out" / "baucua-C847-A0EC.jsonl").string());
  EXPECT_EQ(slurp(c.path), kJournal);
  EXPECT_TRUE(startsWith(c.line, "Đã lưu nhật ký vào ")) << c.line;
  EXPECT_NE(c.line.find("baucua-C847-A0EC.jsonl"), std::string::npos) << c.line;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1) << "no file left beside it";
}

// Files already in the folder: an earlier save of the same journal (its
// bytes begin the new copy) is replaced; anything else keeps its name.
TEST(JournalCopy, ReplacesOnlyAnEarlierSaveOfTheSameJournal) {
  const std::string name = "baucua-C847-A0EC.jsonl", second = "baucua-C847-A0EC-2.jsonl";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> there;  // name, bytes ("/" : a folder)
    std::string expected;                                    // the copy's name
  } cases[] = {
      {"an earlier, shorter save", {{name, kJournal.substr(0, 40)}}, name},
      {"the same bytes", {{name, kJournal}}, name},
      {"another table's journal", {{name, "{\"other\":1}\n"}}, second},
      {"a longer file (more than this journal holds)", {{name, kJournal + "{}\n"}}, second},
      {"an empty file", {{name, ""}}, name},
      {"a folder of that name", {{name, "/"}}, second},
      {"two others", {{name, "x"}, {second, "y"}}, "baucua-C847-A0EC-3.jsonl"},
      {"another, then an earlier save", {{name, "x"}, {second, kJournal.substr(0, 10)}}, second},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = scratchDir();
    spit(dir / "journal.jsonl", kJournal);
    const fs::path out = dir / "out";
    fs::create_directory(out);
    for (const auto& [n, bytes] : c.there) {
      if (bytes == "/")
        fs::create_directory(out / n);
      else
        spit(out / n, bytes);
    }
    const app::JournalCopy copy = saveJournalCopy((dir / "journal.jsonl").string(), out.string(), kCode);
    EXPECT_EQ(copy.path, (out / c.expected).string()) << copy.line;
    EXPECT_EQ(slurp(out / c.expected), kJournal);
    for (const auto& [n, bytes] : c.there) {
      if (n == c.expected || bytes == "/") continue;
      EXPECT_EQ(slurp(out / n), bytes) << n << " is left as it was";
    }
  }
}

// Nothing to save, or nowhere to save it: one line that says so and what
// to do, no path, and nothing written.
// A journal rotated past 10 MB is saved whole: every rotated file in the
// order of its number, then the current one, as one file; a save made
// before a rotation begins the one after it, so it is replaced.
TEST(JournalCopy, IsTheWholeHistoryWithEveryRotatedFileInOrder) {
  const fs::path dir = scratchDir();
  fs::create_directory(dir / "out");
  const std::string journal = (dir / "journal.jsonl").string();
  spit(dir / "journal.2.jsonl", "{\"n\":2}\n");
  spit(dir / "journal.10.jsonl", "{\"n\":10}\n");
  spit(dir / "journal.jsonl", kJournal);
  const app::JournalCopy before = saveJournalCopy(journal, (dir / "out").string(), kCode);
  EXPECT_EQ(slurp(before.path), "{\"n\":2}\n{\"n\":10}\n" + kJournal);
  fs::rename(dir / "journal.jsonl", dir / "journal.11.jsonl");  // as a rotation leaves it
  spit(dir / "journal.jsonl", "{\"n\":\"now\"}\n");
  const app::JournalCopy after = saveJournalCopy(journal, (dir / "out").string(), kCode);
  EXPECT_EQ(after.path, before.path) << after.line;
  EXPECT_EQ(slurp(after.path), "{\"n\":2}\n{\"n\":10}\n" + kJournal + "{\"n\":\"now\"}\n");
  fs::remove(dir / "journal.jsonl");
  EXPECT_EQ(slurp(saveJournalCopy(journal, (dir / "out").string(), kCode).path),
            "{\"n\":2}\n{\"n\":10}\n" + kJournal)
      << "rotated files without a current one";
  fs::create_directory(dir / "journal.12.jsonl");
  const app::JournalCopy broken = saveJournalCopy(journal, (dir / "out").string(), kCode);
  EXPECT_EQ(broken.path, "");
  EXPECT_TRUE(startsWith(broken.line, "Không đọc được nhật ký")) << broken.line;
  EXPECT_NE(broken.line.find("journal.12.jsonl"), std::string::npos) << broken.line;
}

TEST(JournalCopy, SaysWhyWhenThereIsNothingToSaveOrNowhereToWrite) {
  const fs::path dir = scratchDir();
  spit(dir / "journal.jsonl", kJournal);
  spit(dir / "empty.jsonl", "");
  spit(dir / "a-file", "x");
  fs::create_directories(dir / "journalFolder");
  const std::string journal = (dir / "journal.jsonl").string();
  // A part file that cannot be opened, and one that takes no bytes.
  fs::create_directories(dir / "blocked" / "baucua-C847-A0EC.jsonl.part");
  fs::create_directories(dir / "full");
  fs::create_symlink("/dev/full", dir / "full" / "baucua-C847-A0EC.jsonl.part");
  struct Case {
    const char* what;
    std::string journal, toDir, starts;
    fs::path mustNotExist;
  } cases[] = {
      {"no journal file", (dir / "none.jsonl").string(), dir.string(), "Chưa có nhật ký để lưu", dir / "baucua-C847-A0EC.jsonl"},
      {"an empty journal", (dir / "empty.jsonl").string(), dir.string(), "Chưa có nhật ký để lưu", dir / "baucua-C847-A0EC.jsonl"},
      {"the journal off", "", dir.string(), "Chưa có nhật ký để lưu", dir / "baucua-C847-A0EC.jsonl"},
      {"a folder for a journal", (dir / "journalFolder").string(), dir.string(), "Không đọc được nhật ký", dir / "baucua-C847-A0EC.jsonl"},
      {"no such folder", journal, (dir / "gone").string(), "Không có thư mục để lưu", dir / "gone"},
      {"a file for a folder", journal, (dir / "a-file").string(), "Không có thư mục để lưu", {}},
      {"no folder given", journal, "", "Không có thư mục để lưu", {}},
      {"a file that cannot be made", journal, (dir / "blocked").string(), "Không lưu được vào",
       dir / "blocked" / "baucua-C847-A0EC.jsonl"},
      {"a disk that is full", journal, (dir / "full").string(), "Không lưu được vào", dir / "full" / "baucua-C847-A0EC.jsonl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::JournalCopy copy = saveJournalCopy(c.journal, c.toDir, kCode);
    EXPECT_EQ(copy.path, "");
    EXPECT_TRUE(startsWith(copy.line, c.starts)) << copy.line;
    EXPECT_EQ(copy.line.find('\n'), std::string::npos) << "one line";
    if (!c.mustNotExist.empty()) {
      EXPECT_FALSE(fs::exists(c.mustNotExist)) << c.mustNotExist;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "full" / "baucua-C847-A0EC.jsonl.part")) << "a copy cut short is removed";
  EXPECT_EQ(slurp(dir / "journal.jsonl"), kJournal);
}

TEST(JournalCopy, GoesToTheDownloadFolderThenDownloadsThenHome) {
  const fs::path dir = scratchDir();
  fs::create_directories(dir / "xdg");
  fs::create_directories(dir / "home" / "Downloads");
  fs::create_directories(dir / "bare");
  spit(dir / "file", "x");
  const std::string xdg = (dir / "xdg").string(), home = (dir / "home").string(), bare = (dir / "bare").string(),
                    file = (dir / "file").string(), gone = (dir / "gone").string();
  struct Case {
    const char* xdgDir;
    const char* home;
    std::string expected;
  } cases[] = {
      {xdg.c_str(), home.c_str(), xdg},
      {gone.c_str(), home.c_str(), home + "/Downloads"},
      {file.c_str(), home.c_str(), home + "/Downloads"},
      {nullptr, home.c_str(), home + "/Downloads"},
      {nullptr, bare.c_str(), bare},
      {xdg.c_str(), nullptr, xdg},
      {nullptr, gone.c_str(), ""},
      {"", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdgDir ? c.xdgDir : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(app::downloadFolder(c.xdgDir, c.home), c.expected);
  }
}

}  // namespace
}  // namespace baucua::test
