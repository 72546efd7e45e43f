// Reading files from outside: only regular files within a size limit, and
// nothing that blocks (a FIFO without a writer) or never ends (/dev/zero).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/read_file.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;

// Checks that reading from outside accepts only regular files within a size or line limit, and
// gives a reason for each refusal. The fixture gives each test a fresh scratch folder, which the
// tests fill with ordinary files, links, a FIFO, a folder and a file without permissions.
// Whole-file reads are checked through their return value, output and reason. Line reads go
// through a helper that flattens the reader's answers into a list of strings, so that a table row
// can hold a complete expected run.
class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("baucua_read_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    // Must come before the folder is removed. Only one test creates this file, so the error is
    // swallowed for the others.
    fs::permissions(path("unreadable"), fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so the bytes are flushed and the file closed before the path is
    // returned. Opening truncates, so writing a name again replaces its content.
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }

 private:
  fs::path dir_;
};

TEST_F(ReadFile, AcceptsRegularFilesWithinTheLimitAndRefusesEverythingElse) {
  const size_t limit = 1000;
  const std::string exact(limit, 'x');
  write("regular", "<svg/>");
  write("exact", exact);
  write("empty", "");
  write("big", std::string(limit + 1, 'x'));
  fs::create_symlink(path("regular"), path("link_to_regular"));
  fs::create_symlink("/dev/zero", path("link_to_zero"));
  // The target is never created: the link itself exists, but following it fails.
  fs::create_symlink(path("nowhere"), path("dangling"));
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directory(path("folder"));
  write("unreadable", "secret");
  fs::permissions(path("unreadable"), fs::perms::none);
  const bool root = ::geteuid() == 0;  // root reads a file whatever its mode

  struct Case {
    std::string path;
    bool ok;
    std::string content;  // when ok
    const char* why;      // part of the reason, when not
  } cases[] = {
      {path("regular"), true, "<svg/>", ""},
      {path("exact"), true, exact, ""},
      {path("empty"), true, "", ""},
      {path("link_to_regular"), true, "<svg/>", ""},
      {path("big"), false, "", "larger than 1000 bytes"},
      {"/dev/zero", false, "", "character device"},
      {"/dev/urandom", false, "", "character device"},
      {path("link_to_zero"), false, "", "character device"},
      {path("fifo"), false, "", "FIFO"},
      {path("folder"), false, "", "folder"},
      {path("nowhere"), false, "", "No such file"},
      {path("dangling"), false, "", "No such file"},
      {path("unreadable"), root, "secret", "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starting with text in the output shows that a refused read clears it, and that an empty file
    // replaces it with nothing.
    std::string out = "stale", why;
    const bool ok = engine::readRegularFile(c.path, limit, out, why);
    // A mismatch here ends the whole test, so the rows after it are not tried.
    ASSERT_EQ(ok, c.ok) << why;
    if (ok) {
      EXPECT_EQ(out, c.content);
    } else {
      EXPECT_TRUE(out.empty());
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

TEST_F(ReadFile, SizesInTheReasonAreWhole) {
  write("big", std::string(4096 + 1, 'x'));
  std::string out, why;
  // The reason names the limit, not the file's size: 4097 bytes against 4096 reads as 4 KB.
  EXPECT_FALSE(engine::readRegularFile(path("big"), 4096, out, why));
  EXPECT_EQ(why, "larger than 4 KB");
  write("bigger", std::string((1 << 20) + 1, 'x'));
  EXPECT_FALSE(engine::readRegularFile(path("bigger"), 1 << 20, out, why));
  EXPECT_EQ(why, "larger than 1 MB");
}

// The lines of a file as LineReader hands them out, "!" + the Got for each
// call that is not a whole line.
std::vector<std::string> readLines(const std::string& path, size_t maxLine) {
  engine::LineReader in(path, maxLine);
  std::vector<std::string> got;
  // A refused file gives a list with this single entry, so callers compare refusals and lines in
  // the same way.
  if (!in.isOpen()) return {"!refused: " + in.why()};
  for (std::string line;;) {
    // A last line without its newline does not stop the loop: "a\nbc" gives "a", then "!last bc",
    // and a further call must report the end.
    const auto g = in.next(line);
    if (g == engine::LineReader::Got::Line) got.push_back(line);
    else if (g == engine::LineReader::Got::Last) got.push_back("!last " + line);
    else if (g == engine::LineReader::Got::TooLong) return got.push_back("!too long"), got;
    else if (g == engine::LineReader::Got::Failed) return got.push_back("!failed: " + in.why()), got;
    else return got;
  }
}

TEST_F(ReadFile, LinesComeOneByOneWithinTheLineLimit) {
  using V = std::vector<std::string>;
  const std::string big(200'000, 'y');  // past the reader's chunk, so lines span reads
  // The limit counts the text without its newline: with 10, "0123456789\n" passes although it is
  // 11 bytes, while "0123456789A" is too long. Reading stops there, so the "x" after it is not
  // expected.
  struct Case {
    const char* what;
    std::string bytes;
    size_t maxLine;
    V lines;
  } cases[] = {
      {"empty", "", 10, {}},
      {"whole lines", "a\n\nbc\n", 10, {"a", "", "bc"}},
      {"a last line without its newline", "a\nbc", 10, {"a", "!last bc"}},
      {"a line at the limit", "0123456789\nx\n", 10, {"0123456789", "x"}},
      {"a line one past the limit", "x\n0123456789A\nx\n", 10, {"x", "!too long"}},
      {"a last line one past the limit", "0123456789A", 10, {"!too long"}},
      {"lines longer than a read", big + "\n" + big + "\nz", big.size(), {big, big, "!last z"}},
      {"a line past the limit longer than a read", big + "\n", big.size() - 1, {"!too long"}},
  };
  for (const Case& c : cases) {
    write("lines", c.bytes);
    const V got = readLines(path("lines"), c.maxLine);
    EXPECT_EQ(got.size(), c.lines.size()) << c.what;
    // Stops at the shorter list, since a count mismatch above does not end the test. Comparing 40
    // characters keeps failure messages for the 200,000-character lines short.
    for (size_t i = 0; i < std::min(got.size(), c.lines.size()); ++i)
      EXPECT_EQ(got[i].substr(0, 40), c.lines[i].substr(0, 40)) << c.what << ", line " << i + 1;
    // Catches what the shortened comparison cannot, such as a long line cut off or altered after
    // its 40th character.
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

TEST_F(ReadFile, TheLineReaderRefusesWhatIsNotARegularFileWithoutBlocking) {
  // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directory(path("folder"));
  fs::create_symlink("/dev/zero", path("link_to_zero"));
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {path("fifo"), "not a regular file (a FIFO)"},
      {path("folder"), "not a regular file (a folder)"},
      {"/dev/zero", "not a regular file (a character device)"},
      {path("link_to_zero"), "not a regular file (a character device)"},
      {path("nowhere"), "No such file or directory"},
  };
  // The line limit of 100 plays no part, because the helper returns the refusal before asking for
  // a line.
  for (const auto& c : cases)
    EXPECT_EQ(readLines(c.path, 100), std::vector<std::string>{"!refused: " + std::string(c.why)}) << c.path;
}

}  // namespace
}  // namespace baucua::test
