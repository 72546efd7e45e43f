// Pictures from an asset folder given with --assets: whatever the files
// are, the program ends normally or with one line and status 2, and never
// crashes, hangs or trips the sanitizer; it quits promptly on a signal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hostile_svg.h"
#include "program.h"

namespace baucua::test {
namespace {

// A copy of the shipped assets in a scratch folder, for the test's life.
class AssetCopy {
 public:
  // Leftovers of an earlier run must go first: fs::copy without options throws when a target file
  // already exists. It also copies just the files directly inside the folder, not those of
  // subfolders.
  explicit AssetCopy(const std::string& name) : dir_(scratch("assets_" + name)) {
    fs::remove_all(dir_);
    fs::copy(BAUCUA_ASSET_DIR, dir_);
  }
  // The error_code overload does not throw. An exception leaving a destructor would end the whole
  // test program.
  ~AssetCopy() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // Two objects holding one folder would each remove it, the first while the other still uses it.
  AssetCopy(const AssetCopy&) = delete;
  AssetCopy& operator=(const AssetCopy&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& file) const { return dir_ + "/" + file; }
  // Reads from the shipped folder, not from the copy, so it returns the intact picture even after
  // write() has replaced the copy's.
  std::string shipped(const std::string& file) const { return slurp(std::string(BAUCUA_ASSET_DIR) + "/" + file); }
  void write(const std::string& file, const std::string& bytes) const {
    // Whatever stands at the path goes first: opening a symlink would write to its target, and a
    // folder cannot be opened for writing.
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
    // Text that the one line on stderr must contain besides the path.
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
    // Clears the previous case's file. create_symlink throws on an existing path, and mkfifo would
    // fail unnoticed and leave the /dev/urandom link in place for the FIFO case.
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

// UBSan by default prints its "runtime error:" line and lets the program go on, so a clean exit
// status alone does not rule out a report.
bool sanitizerReport(const std::string& err) {
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    if (err.find(mark) != std::string::npos) return true;
  return false;
}

std::string shot() { return scratch("outside.png"); }

// The bowl is drawn in the game scene.
std::string gameArgs(const AssetCopy& a) {
  return "--assets " + a.dir() + " --scene GamePlay --size 270x480 --screenshot " + shot();
}

// Both pictures must cost the program no more than the picture: it neither dies of the crash
// itself (signal 0) nor waits until runTimed's 60 s are over, but exits with status 2 and says
// which picture failed and why.
TEST(OutsideAssets, APictureThatCrashesOrHangsTheRasteriserEndsWithOneLineNamingIt) {
  PrivateX x;
  NEED_X(x);
  AssetCopy a("hostile");
  struct Case {
    const char* name;
    std::string svg;
    const char* why;
  } cases[] = {
      {"crashes", kCrashesRasteriser, "crashed"},
      {"hangs", manyPoints(600'000), "took more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.write("bowl.svg", c.svg);
    const Ended e = runTimed(display(x), gameArgs(a), 60);
    EXPECT_FALSE(e.timedOut);
    EXPECT_EQ(e.signal, 0);
    EXPECT_EQ(e.status, 2);
    ASSERT_EQ(e.errLines().size(), 1u) << e.err;
    EXPECT_NE(e.err.find("baucua: cannot draw picture " + a.path("bowl.svg")), std::string::npos) << e.err;
    EXPECT_NE(e.err.find(c.why), std::string::npos) << e.err;
  }
  fs::remove(shot());
}

TEST(OutsideAssets, SigtermAndSigintEndTheGamePromptlyWhileItWaitsOnAPicture) {
  PrivateX x;
  NEED_X(x);
  AssetCopy a("waiting");
  a.write("bowl.svg", manyPoints(600'000));
  // Early, the process may still be starting (the signal's default action
  // ends it); later, it waits on the bowl's worker.
  for (const int sig : {SIGTERM, SIGINT})
    for (const double after : {0.3, 1.5, 3.0}) {
      SCOPED_TRACE(std::string(strsignal(sig)) + " after " + std::to_string(after) + " s");
      const Ended e = runTimed(display(x), "--assets " + a.dir() + " --scene GamePlay --size 270x480", 30, sig, after);
      EXPECT_FALSE(e.timedOut);
      // A run that sat out the picture's limit would miss this bound even with the latest signal,
      // at 3 s: about 7 s of waiting would remain.
      EXPECT_LT(e.seconds, 5.0);  // waiting out the picture takes its time limit, 10 s
      // Two endings are right: the program handled the signal and left quietly with status 0, or
      // the default action killed it with that same signal.
      EXPECT_TRUE((e.status == 0 && e.err.empty()) || e.signal == sig) << e.status << " " << e.signal << " " << e.err;
    }
}

// The ways a picture from outside is mangled: each takes a shipped SVG and
// the test's own generator.
std::string truncated(const std::string& s, std::mt19937& g) {
  // Both bounds are inclusive: a cut at 0 gives an empty file, a cut at s.size() the whole picture
  // unchanged.
  return s.substr(0, std::uniform_int_distribution<size_t>(0, s.size())(g));
}

// Numbers anywhere, and more of them in path data and gradients, where
// nanosvg does its arithmetic.
std::string hugeNumber(const std::string& s, std::mt19937& g) {
  // Values at the edges of float: 3.4e38 still fits, -3.5e38 and 1e308 overflow, and 1e-45 rounds
  // to the smallest denormal. The row of twenty digits is too large for a 64-bit integer.
  static const char* const kHuge[] = {"-1e38", "1e38", "3.4e38", "-3.5e38", "1e308", "nan", "inf", "-0", "1e-45",
                                      "99999999999999999999"};
  std::string out = s;
  // Replaces the first run of digits and dots at or after from; sign and exponent stay. "-12.5e3"
  // with "1e38" becomes "-1e38e3", so malformed numbers arise as well as huge ones. Without a
  // digit ahead, nothing changes.
  auto replaceFrom = [&](size_t from) {
    const size_t at = out.find_first_of("0123456789", from);
    if (at == std::string::npos) return;
    const size_t end = out.find_first_not_of("0123456789.", at);
    out.replace(at, end - at, kHuge[std::uniform_int_distribution<size_t>(0, std::size(kHuge) - 1)(g)]);
  };
  // The size is read anew for each pick, as every replacement may change the length.
  for (int k = 0; k < 6; ++k) replaceFrom(std::uniform_int_distribution<size_t>(0, out.size() - 1)(g));
  for (const char* where : {" d=\"", "Gradient "})
    for (int k = 0; k < 4; ++k) {
      // The leading space in " d=" keeps id=" from matching. The search starts at a random place,
      // so it may find no later match, and that round then changes nothing.
      const size_t at = out.find(where, std::uniform_int_distribution<size_t>(0, out.size() - 1)(g));
      if (at != std::string::npos) replaceFrom(at + std::uniform_int_distribution<size_t>(0, 40)(g));
    }
  return out;
}

// Puts the path element of a manyPoints() document before the last closing tag, so the shipped
// content is parsed first. At most 30,000 points, against the 600,000 of the picture that hangs.
std::string manyPointsInside(const std::string& s, std::mt19937& g) {
  const size_t end = s.rfind("</svg>");
  if (end == std::string::npos) return s;
  const int n = std::uniform_int_distribution<int>(1000, 30'000)(g);
  const std::string doc = manyPoints(n);
  const size_t path = doc.find("<path");
  return s.substr(0, end) + doc.substr(path, doc.rfind("</svg>") - path) + s.substr(end);
}

// A path of huge coordinates filled with one of the picture's gradients
// (or one of its own): what crashes nanosvg, in a real picture.
std::string hugePath(const std::string& s, std::mt19937& g) {
  const size_t end = s.rfind("</svg>");
  if (end == std::string::npos) return s;
  std::string id = "hugeFill", defs = R"(<defs><radialGradient id="hugeFill"><stop offset="0" stop-color="#f00"/>)"
                                      R"(<stop offset="1" stop-color="#00f"/></radialGradient></defs>)";
  // When a gradient is found, about half the pictures use it. Its own definition is then dropped,
  // as nothing would refer to it.
  if (const size_t at = s.find("Gradient id=\""); at != std::string::npos && g() % 2) {
    // 13 is the length of the searched text, so from is the first character of the id: Gradient
    // id="g1" gives g1.
    const size_t from = at + 13;
    id = s.substr(from, s.find('"', from) - from);
    defs.clear();
  }
  static const char* const kCoordinates[] = {"-1e38", "1e38", "-3.4e38", "1e30"};
  const std::string huge = kCoordinates[g() % std::size(kCoordinates)];
  return s.substr(0, end) + defs + R"(<path d="M )" + huge + R"( 0 L 100 100 L 0 100 Z" fill="url(#)" + id +
         R"svg()"/>)svg" + s.substr(end);
}

std::string badAttribute(const std::string& s, std::mt19937& g) {
  // Mostly bad values, but some break the syntax itself: the open quote of x=" runs on to the next
  // quote in the picture.
  static const char* const kBad[] = {
      R"svg( fill="url(#nowhere)")svg",
      R"svg( stroke-width="-1e30")svg",
      R"svg( transform="matrix(1e38 0 0 1e38 0 0)")svg",
      R"svg( transform="scale(0)")svg",
      R"svg( viewBox="0 0 0 0")svg",
      R"svg( width="-1")svg",
      R"svg( r="-5")svg",
      R"svg( d="M")svg",
      R"svg( points="1e38,1e38 -1e38,0")svg",
      R"svg( offset="nan")svg",
      R"svg( stroke-dasharray="0 0 0")svg",
      R"svg( x=")svg",
      R"svg( stop-color="#zzzzzz")svg",
      R"svg(="" ="")svg",
      R"svg( id="g" id="g")svg",
  };
  std::string out = s;
  for (int k = 0; k < 4; ++k) {
    const size_t tag = out.find('<', std::uniform_int_distribution<size_t>(0, out.size() - 1)(g));
    if (tag == std::string::npos) continue;
    // The text goes in right behind the tag's name, ahead of its other attributes. In a closing
    // tag the slash comes at once, so </g> becomes < r="-5"/g>.
    const size_t name = out.find_first_of(" />", tag);
    if (name == std::string::npos) continue;
    out.insert(name, kBad[std::uniform_int_distribution<size_t>(0, std::size(kBad) - 1)(g)]);
  }
  return out;
}

std::string garbage(const std::string& s, std::mt19937& g) {
  std::string out = s;
  // The distribution is of int because the standard does not allow char types here.
  std::uniform_int_distribution<int> byte(0, 255);
  const size_t at = std::uniform_int_distribution<size_t>(0, out.size())(g);
  const size_t n = std::uniform_int_distribution<size_t>(1, 400)(g);
  // Overwrites in place, so the length stays. A run past the end is cut off: in 1000 bytes, 400
  // from position 900 change just the last 100.
  for (size_t i = 0; i < n; ++i)
    if (at + i < out.size()) out[at + i] = char(byte(g));
  return out;
}

// Seconds of mangled pictures: CI's budget, or BAUCUA_FUZZ_SECONDS.
double fuzzBudget() {
  // atof gives 0 for text that is no number, so such a value falls back to the default.
  if (const char* s = std::getenv("BAUCUA_FUZZ_SECONDS"); s && std::atof(s) > 0) return std::atof(s);
  return 45;
}

TEST(OutsideAssets, MangledPicturesEndTheGameNormallyOrWithOneLineNeverACrash) {
  PrivateX x;
  NEED_X(x);
  AssetCopy a("fuzz");
  using Mutation = std::string (*)(const std::string&, std::mt19937&);
  const struct {
    const char* name;
    Mutation mutate;
  } mutations[] = {{"truncated", truncated},       {"huge numbers", hugeNumber}, {"many points", manyPointsInside},
                   {"bad attributes", badAttribute}, {"binary garbage", garbage},
                   {"huge path", hugePath}};
  // Pictures each scene draws, the large and the small.
  const struct {
    const char* scene;
    std::vector<const char*> pictures;
  } scenes[] = {
      {"MenuScene", {"bg_menu.svg", "menu_play.svg", "menu_fight.svg", "menu_sound_on.svg", "walk_crab.svg"}},
      {"GamePlay", {"bg_game.svg", "bowl.svg", "plate.svg", "bet_board.svg", "btn_shake.svg", "deco_lantern.svg"}},
      {"20192020", {"bg_2019.svg", "bowl.svg", "plate.svg", "btn_back.svg", "deco_blossom.svg"}},
  };
  const auto begin = std::chrono::steady_clock::now();
  int runs = 0, refused = 0;
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
  // The budget is checked between runs, so the last one may go past it. Scene, mutation, picture
  // and damage all follow from the seed.
  for (unsigned seed = 1; elapsed() < fuzzBudget(); ++seed, ++runs) {
    std::mt19937 g(seed);
    const auto& scene = scenes[seed % std::size(scenes)];
    // Eighteen seeds in a row pair each of the 3 scenes with each of the 6 mutations. Seed 7 gives
    // scene 1 (GamePlay) and mutation 7 / 3 = 2, many points.
    const auto& mutation = mutations[(seed / std::size(scenes)) % std::size(mutations)];
    const std::string picture = scene.pictures[std::uniform_int_distribution<size_t>(0, scene.pictures.size() - 1)(g)];
    a.write(picture, mutation.mutate(a.shipped(picture), g));
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + mutation.name + " " + picture + " in " + scene.scene);
    const Ended e = runTimed(display(x), "--assets " + a.dir() + " --scene " + scene.scene +
                                             " --size 270x480 --screenshot " + shot(), 40);
    // Restored before the checks, so that the next run has one mangled picture and a refusal can
    // be laid to it.
    a.write(picture, a.shipped(picture));
    EXPECT_FALSE(e.timedOut);
    EXPECT_EQ(e.signal, 0) << e.err;
    EXPECT_FALSE(sanitizerReport(e.err)) << e.err;
    if (e.status == 2) {
      ++refused;
      std::printf("seed %u: %s", seed, e.err.c_str());
      EXPECT_EQ(e.errLines().size(), 1u) << e.err;
      // rfind from position 0 can match only at the very start, so this checks the line's prefix.
      EXPECT_EQ(e.err.rfind("baucua: ", 0), 0u) << e.err;
      EXPECT_NE(e.err.find(picture), std::string::npos) << e.err;
    } else {
      EXPECT_EQ(e.status, 0) << e.err;
      EXPECT_EQ(e.err, "");
    }
    // Stops at the first failure, whose trace names the seed. The break skips ++runs, so the
    // failed run is not counted.
    if (HasFailure()) break;
  }
  fs::remove(shot());
  std::printf("%d runs, %d ended with one line and status 2\n", runs, refused);
  EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace baucua::test
