// Pictures from an asset folder given with --assets: whatever the files
// are, the program ends normally or with one line and status 2, and never
// crashes, hangs or trips the sanitizer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program.h"

namespace baucua::test {
namespace {

// A copy of the shipped assets in a scratch folder, for the test's life.
class AssetCopy {
 public:
  explicit AssetCopy(const std::string& name) : dir_(scratch("assets_" + name)) {
    fs::remove_all(dir_);
    fs::copy(BAUCUA_ASSET_DIR, dir_);
  }
  ~AssetCopy() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  AssetCopy(const AssetCopy&) = delete;
  AssetCopy& operator=(const AssetCopy&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& file) const { return dir_ + "/" + file; }
  std::string shipped(const std::string& file) const { return slurp(std::string(BAUCUA_ASSET_DIR) + "/" + file); }
  void write(const std::string& file, const std::string& bytes) const {
    fs::remove_all(path(file));
    std::ofstream(path(file), std::ios::binary) << bytes;
  }

 private:
  std::string dir_;
};

TEST(OutsideAssets, APictureThatIsNoRegularFileEndsWithOneLineNamingIt) {
  AssetCopy a("kinds");
  const std::string bowl = a.path("bowl.svg");
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    const char* why;
  } cases[] = {
      {"symlink to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "character device"},
      {"symlink to /dev/urandom", [](const std::string& p) { fs::create_symlink("/dev/urandom", p); },
       "character device"},
      {"FIFO without a writer", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "FIFO"},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
      {"5 MB", [](const std::string& p) { std::ofstream(p) << "<svg " << std::string(5 << 20, ' ') << "/>"; },
       "larger than 4 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(bowl);
    c.make(bowl);
    // No display: the pictures are read before a window opens.
    const Outcome o = run("-u DISPLAY", "--assets " + a.dir());
    EXPECT_EQ(o.status, 2);
    ASSERT_EQ(o.errLines().size(), 1u) << o.err;
    EXPECT_NE(o.err.find(bowl), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace baucua::test
