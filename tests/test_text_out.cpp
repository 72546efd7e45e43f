// What the shell writes without C++ streams: its text sink over a C
// stream, the times its script messages name, and the check of the fonts
// read with stdio.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game/assets.h"
#include "app/script/script.h"
#include "app/shell/text_out.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;

std::string contents(std::FILE* f) {
  std::rewind(f);
  std::string all;
  for (int c; (c = std::fgetc(f)) != EOF;) all += char(c);
  return all;
}

TEST(FileOut, WritesEveryPieceInOrderAndTellsAFailedWrite) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  app::FileOut out(f);
  out << "baucua: " << std::string_view("no sound (x)\0y", 12) << "" << "\n";
  out.flush();
  EXPECT_TRUE(out.ok());
  EXPECT_EQ(contents(f), "baucua: no sound (x)\n");
  std::fclose(f);

  // A stream that takes no writes (opened for reading): the shell's
  // "cannot write the output" depends on ok() turning false.
  const fs::path path = fs::temp_directory_path() / ("baucua_text_out_" + std::to_string(::getpid()));
  std::ofstream(path) << "x";
  std::FILE* readOnly = std::fopen(path.c_str(), "r");
  ASSERT_NE(readOnly, nullptr);
  app::FileOut failing(readOnly);
  failing << "{\"startup_ms\":1}\n";
  failing.flush();
  EXPECT_FALSE(failing.ok());
  std::fclose(readOnly);
  fs::remove(path);
}

// A script's time reads in its messages as a C++ stream printed it.
TEST(ScriptSeconds, ReadAsAStreamPrintsThem) {
  for (const double t : {0.0, 0.1, 1.0, 2.5, 10.0, 12.3456789, 0.125, 1e-7, 999999.0, 1234567.0, 86400.0}) {
    std::ostringstream stream;
    stream << t;
    EXPECT_EQ(app::scriptSeconds(t), stream.str()) << t;
  }
}

class FontCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("baucua_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Each font that cannot be used is named with the reason and the package
// to install; a readable one passes.
TEST_F(FontCheck, NamesAFontThatCannotBeReadWithTheReason) {
  const std::string good = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(fs::exists(good)) << "fonts-dejavu-core is needed";
  std::ofstream(path("empty.ttf"));
  fs::create_directories(path("folder.ttf"));
  const struct {
    std::string regular, bold, error;
  } cases[] = {
      {good, good, ""},
      {path("missing.ttf"), good,
       "cannot read font " + path("missing.ttf") + " (No such file or directory; install fonts-dejavu-core)"},
      {good, path("empty.ttf"), "cannot read font " + path("empty.ttf") + " (empty file; install fonts-dejavu-core)"},
      {path("folder.ttf"), good,
       "cannot read font " + path("folder.ttf") + " (Is a directory; install fonts-dejavu-core)"},
  };
  for (const auto& c : cases) {
    const app::Assets a = app::loadAssets(BAUCUA_ASSET_DIR, false, c.regular, c.bold);
    EXPECT_EQ(a.error, c.error) << c.regular << " " << c.bold;
  }
}

}  // namespace
}  // namespace baucua::test
