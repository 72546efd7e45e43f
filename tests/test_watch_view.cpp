// The watch view: codes fed by a script line, by the camera or pasted,
// its verdicts in the dump, the desktop's paste, and what it keeps in the
// state folder across runs (a bad file set aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "app/game/game.h"
#include "app/game/watch_store.h"
#include "app/script/options.h"
#include "app/script/runner.h"
#include "fair/digest.h"
#include "fair/encoding.h"
#include "fair/qr_text.h"
#include "fair/round.h"
#include "support.h"

namespace baucua::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The published vectors for top seed 00..1f: commitment, then rounds 1 to 4.
const std::string kC = "45cd0d40a72c806c4b78bbeca7a52d9fa6f25751fea57cf1564e7b70b9519db4";
const std::string kTable = "BAUCUA1 TABLE C=" + kC + " L=1000 K=1";
struct Vector {
  const char* playerSeed;
  const char* seed;
  fair::Faces faces;
};
const Vector kVectors[] = {
    {"", "b7b81dbeec01f0eee02e43da4988dafb5ecc56a90080555aff89bcbc92ba59c8", {4, 3, 3}},
    {"T\xe1\xba\xbft 2027", "2d5d58a6d7ab7eec12448c0c38f03c4d90f999bce0e0b5d23292fd5594d58380", {5, 2, 0}},
    {"nam:1", "e1f8af1ecbeebf6867e8d3fefdf0090ddb975c89410de4012adee0bd577b0b5f", {2, 5, 1}},
    {"b\xe1\xba\xa7u cua", "55c78e7d76b832ae8998a673af7cb6c9864d97736f6b054d7e33da14b12e0496", {2, 2, 2}},
};
fair::Digest seedOf(int k) { return *fair::parseHex(kVectors[k - 1].seed); }
std::string round(int k) {
  return fair::qrText(kC, k, seedOf(k), kVectors[k - 1].playerSeed, kVectors[k - 1].faces);
}

std::string slurpFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Folder {
  fs::path path = fs::temp_directory_path() / ("baucua_watch_" + std::to_string(::getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

struct Watched {
  int status;
  json dump;
  std::string err;
};

// The headless runner in the watch scene, a script line "T scan TEXT" per
// text; the last dump.
Watched watch(const std::vector<std::string>& scans, const std::string& stateDir = {}) {
  static Folder scripts;
  static int n = 0;
  const fs::path script = scripts.path / ("watch_" + std::to_string(n++) + ".txt");
  {
    std::ofstream out(script);
    double t = 0.1;
    for (const std::string& s : scans) out << (t += 0.05) << " scan " << s << "\n";
  }
  app::RunOptions o;
  o.scene = app::kWatchScene;
  o.script = script.string();
  o.stateDir = stateDir;
  o.dump = true;
  ScriptedRandom random;
  std::ostringstream out, err;
  const int status = app::runHeadless(o, random, out, err);
  std::string last, line;
  for (std::istringstream in(out.str()); std::getline(in, line);) last = line;
  return {status, last.empty() ? json() : json::parse(last), err.str()};
}

std::vector<std::string> states(const json& table) {
  std::vector<std::string> s;
  for (const json& r : table["rounds"])
    s.push_back(std::to_string(r["first"].get<int>()) + "-" + std::to_string(r["last"].get<int>()) + " " +
                r["state"].get<std::string>());
  return s;
}

// Rounds 1, 2 and 4 of the vector chain scanned, 3 skipped: three verdicts
// "verified", round 3 not scanned, the counts of the verified rounds only.
TEST(WatchView, EachScannedRoundHasAVerdictAndASkippedOneIsNotScanned) {
  const Watched r = watch({kTable, round(1), round(2), round(4)});
  ASSERT_EQ(r.status, 0) << r.err;
  const json& t = r.dump["watch"]["table"];
  EXPECT_EQ(t["code"], "45CD-0D40");
  EXPECT_EQ(t["commitment"], kC);
  EXPECT_EQ(states(t), (std::vector<std::string>{"1-1 verified", "2-2 verified", "3-3 notScanned", "4-4 verified"}));
  EXPECT_EQ(t["animalCounts"], json({1, 0, 4, 2, 1, 1}));
}

// A tampered round after a genuine round 1 is an alarm with its reason in
// words, in the dump and in red on the view; the verified count stays.
TEST(WatchView, ATamperedRoundRaisesTheAlarmWithItsReason) {
  fair::Digest other{};  // a seed of another chain: it hashes to nothing of the vectors'
  other.fill(7);
  const std::string sameCode = kC.substr(0, 8) + std::string(56, 'a');  // shares the code 45CD-0D40
  const struct {
    const char* what;
    std::string text;
    const char* why;  // every reason
    const char* row;  // the list's line: the first reason, to fit
  } cases[] = {
      {"a changed face", fair::qrText(kC, 2, seedOf(2), kVectors[1].playerSeed, {5, 2, 1}),
       "phải ra Nai Tôm Bầu", "phải ra Nai Tôm Bầu"},
      {"a seed from another chain", fair::qrText(kC, 2, other, "", fair::deriveFaces(other, "", 2)),
       "hạt giống lệch cam kết; không nối với ván 1", "hạt giống lệch cam kết …"},
      {"a commitment sharing the table code", fair::qrText(sameCode, 2, seedOf(2), kVectors[1].playerSeed, {5, 2, 0}),
       "cam kết lạ, không phải của bàn", "cam kết lạ, không phải của bàn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Watched r = watch({kTable, round(1), c.text});
    ASSERT_EQ(r.status, 0) << r.err;
    const json& t = r.dump["watch"]["table"];
    EXPECT_EQ(t["verified"], 1);
    EXPECT_EQ(t["alarms"], 1);
    ASSERT_EQ(t["rounds"].size(), 2u);
    EXPECT_EQ(t["rounds"][1]["state"], "alarm");
    EXPECT_EQ(t["rounds"][1]["why"], c.why);
    EXPECT_EQ(r.dump["watch"]["last"], std::string("BÁO ĐỘNG ván 2: ") + c.why);
    for (const json& o : r.dump["objects"]) {
      if (o["name"] == "watchRow0") {
        EXPECT_EQ(o["text"], std::string("Ván 2: BÁO ĐỘNG · ") + c.row);
      }
    }
  }
}

// What each other kind of text does, in the view's last line.
TEST(WatchView, TheLastLineSaysWhatEachTextDid) {
  const struct {
    std::vector<std::string> scans;
    const char* last;
  } cases[] = {
      {{round(1)}, "Chưa có mã bàn: hãy quét mã bàn (bên trái) trước."},
      {{kTable}, "Đã ghi bàn 45CD-0D40: giờ quét mã mỗi ván."},
      {{kTable, kTable}, "Bàn 45CD-0D40 đã được ghi."},
      {{kTable, round(1)}, "Ván 1: đúng."},
      {{kTable, round(1), round(1)}, "Ván 1 đã quét rồi."},
      {{kTable, "BAUCUA1 TABLE C=" + kC}, "Không phải mã của trò chơi"},
  };
  for (const auto& c : cases) {
    const Watched r = watch(c.scans);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dump["watch"]["last"].get<std::string>().rfind(c.last, 0), 0u) << r.dump["watch"]["last"];
  }
}

// The state folder keeps the watch: a later run shows the same table and
// verdicts; a file that is not a saved watch is set aside with one line,
// its bytes kept, and the watch starts empty.
TEST(WatchView, TheStateFolderKeepsTheScansAndSetsABadFileAside) {
  Folder state;
  ASSERT_EQ(watch({kTable, round(1), round(3)}, state.path.string()).status, 0);
  const Watched again = watch({}, state.path.string());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(states(again.dump["watch"]["table"]), (std::vector<std::string>{"1-1 verified", "2-2 notScanned", "3-3 verified"}));

  const fs::path file = state.path / app::kWatchFile;
  std::ofstream(file) << "{\"v\":1,\"tables\":[{\"table\":\"BAUCUA1 nope\"}]}";
  const Watched bad = watch({}, state.path.string());
  ASSERT_EQ(bad.status, 0) << bad.err;
  EXPECT_TRUE(bad.dump["watch"]["table"].is_null());
  EXPECT_NE(bad.err.find("is not a saved watch"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find(app::kBadWatchFile), std::string::npos) << bad.err;
  EXPECT_EQ(slurpFile(state.path / app::kBadWatchFile), "{\"v\":1,\"tables\":[{\"table\":\"BAUCUA1 nope\"}]}");
  EXPECT_FALSE(fs::exists(file));
}

// A desktop has no camera: once the scanner says so, the paste field takes
// text at once; a paste of several codes, a line each, feeds each line, and
// Enter feeds what is left.
TEST(WatchView, WithoutACameraAPasteOfSeveralLinesFeedsEachLine) {
  ScriptedRandom random;
  RecordingLog log;
  app::GameSetup setup;
  setup.scene = app::kWatchScene;
  setup.scenes.camera = true;
  app::Game game(std::move(setup), random, log);
  game.start();
  ASSERT_TRUE(game.cameraArea().has_value()) << "the view asks for the camera";
  EXPECT_FALSE(game.wantsText());
  game.takeScans({{app::ScanEvent::Kind::Unavailable, ""}});
  EXPECT_FALSE(game.cameraArea().has_value());
  ASSERT_TRUE(game.wantsText());
  app::FrameInput in;
  in.text = kTable + "\r\n" + round(1) + "\n  " + round(2);
  game.step(1.0 / 60, in);
  const app::WatchView* v = app::watchViewOf(game.world());
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->watch.current(), nullptr);
  EXPECT_EQ(v->watch.current()->verifiedRounds(), 1) << "round 2 waits for Enter";
  in = {};
  in.keys = {engine::Key::Enter};
  game.step(1.0 / 60, in);
  EXPECT_EQ(v->watch.current()->verifiedRounds(), 2);
  EXPECT_TRUE(v->draft.empty());
}

}  // namespace
}  // namespace baucua::test
