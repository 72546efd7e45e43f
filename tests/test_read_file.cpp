// Reading files from outside: only regular files within a size limit, and
// nothing that blocks (a FIFO without a writer) or never ends (/dev/zero).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/read_file.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;

class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("baucua_read_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(path("unreadable"), fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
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
    std::string out = "stale", why;
    const bool ok = engine::readRegularFile(c.path, limit, out, why);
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
  EXPECT_FALSE(engine::readRegularFile(path("big"), 4096, out, why));
  EXPECT_EQ(why, "larger than 4 KB");
  write("bigger", std::string((1 << 20) + 1, 'x'));
  EXPECT_FALSE(engine::readRegularFile(path("bigger"), 1 << 20, out, why));
  EXPECT_EQ(why, "larger than 1 MB");
}

}  // namespace
}  // namespace baucua::test
