// The headless runner end to end: scripts in, log lines and dumps out, and
// one clear line with status 2 for every kind of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "app/script/options.h"
#include "app/script/runner.h"
#include "app/texts/texts.h"
#include "support.h"

namespace baucua::test {
namespace {

using nlohmann::json;

// Tests the headless runner, mostly in process: scene builds the options, run calls runHeadless
// with chosen dice faces, and an Outcome keeps the status and both output streams. Scripts are
// passed by path, so scriptFile first writes their text to a temporary folder. The tests compare
// the log lines as text and parse the dumps as JSON. Command line parsing is tested on its own,
// and the last test starts the built program through the shell to see its real exit status.
struct Outcome {
  int status;
  std::string out, err;
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
};

// Script files live in a folder of this process's own, removed at exit.
struct TempFolder {
  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("baucua_test_" + std::to_string(::getpid()));
  TempFolder() { std::filesystem::create_directories(path); }
  ~TempFolder() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::string scriptFile(const std::string& text) {
  static TempFolder folder;
  // Gives each call a new file, so paths handed out earlier keep their content; one test holds
  // several scripts at once.
  static int n = 0;
  const auto path = folder.path / ("script_" + std::to_string(n++) + ".txt");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // path is used.
  std::ofstream(path) << text;
  return path.string();
}

// The faces are listed in the order they are drawn: {1, 2, 3, 0, 5, 4} is a roll of 1 2 3, then
// one of 0 5 4.
Outcome run(app::RunOptions o, std::vector<int> faces = {}) {
  ScriptedRandom random(std::move(faces));
  std::ostringstream out, err;
  const int status = app::runHeadless(o, random, out, err);
  return {status, out.str(), err.str()};
}

// An empty text leaves the script option unset rather than naming an empty file.
app::RunOptions scene(const char* name, std::string script = {}) {
  app::RunOptions o;
  o.scene = name;
  if (!script.empty()) o.script = scriptFile(script);
  return o;
}

// Each object's "text" is what its label says, null for one that says
// nothing: scripts and tests read the screen from the dump.
TEST(Runner, TheDumpShowsTheTextOfEveryObject) {
  // Seat 1 bets 100 ten times, which uses up its chips: the cell shows 1.000 and the balance 0.
  // The bet of 20 that follows cannot be covered, and the dealer line quotes both numbers.
  auto o = scene("20192020", "0.1 press play\n0.9 players 2\n1.0 bet 2 Bau 10\n"
                             "1.1 bet 1 Nai 100\n1.1 bet 1 Nai 100\n1.1 bet 1 Nai 100\n1.1 bet 1 Nai 100\n"
                             "1.1 bet 1 Nai 100\n1.1 bet 1 Nai 100\n1.1 bet 1 Nai 100\n1.1 bet 1 Nai 100\n"
                             "1.1 bet 1 Nai 100\n1.1 bet 1 Nai 100\n1.2 bet 1 Nai 20\n");
  o.dump = true;
  const Outcome r = run(o, {1, 2, 3, 0, 5, 4});
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, json> text;
  const json d = json::parse(r.lines().back());
  for (const auto& obj : d["objects"]) text[obj["name"]] = obj["text"];
  EXPECT_EQ(text["undoBtn"], texts::text(texts::Text::Undo));
  EXPECT_EQ(text["seatName1"], texts::seatName(1));
  EXPECT_EQ(text["seatName2"], texts::seatName(2));
  EXPECT_EQ(text["seatBalance1"], "0");
  EXPECT_EQ(text["cellTotalBau"], "10");
  EXPECT_EQ(text["cellTotalNai"], "1.000");
  EXPECT_EQ(text["dealerLine"], texts::format(texts::Text::StakeShort, {"0", "20"})) << "the refused bet says why";
  // rfind from position 0 is a test for a prefix; the code after it is left open.
  EXPECT_EQ(text["tableCode"].get<std::string>().rfind("Bàn ", 0), 0u) << text["tableCode"];
  // Must come before the null check: indexing the map with an unknown name would insert a null and
  // let that check pass.
  EXPECT_TRUE(text.count("openBtn"));
  EXPECT_TRUE(text["openBtn"].is_null()) << "a picture without words";
}

TEST(Runner, PrintsTheLogOfAScriptedGameAndAFinalDump) {
  // The comment line, the blank line and the trailing comment are there to be skipped by the
  // script parser.
  auto o = scene("20192020",
                 "# open, then close\n"
                 "0.1 press play\n"
                 "\n"
                 "1.0 press play   # shake\n");
  o.dump = true;
  const Outcome r = run(o, {1, 2, 3, 0, 5, 4});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty());
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 10u);
  const std::vector<std::string> log(lines.begin(), lines.end() - 1);
  // The first roll is logged without a press, the first press reveals it as the kq lines, and the
  // second press rolls 0 5 4.
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "kq 0 = 1", "kq 1 = 2", "kq 2 = 3", "0", "5", "4"}));

  const json d = json::parse(lines.back());
  EXPECT_EQ(d["scene"], "20192020");
  // No length was set, and the run ends one second after the last press at 1.0, give or take a
  // frame.
  EXPECT_NEAR(d["time"].get<double>(), 2.0, 1.0 / 60);
  EXPECT_EQ(d["controller"]["kind"], "Game2019Ctrl");
  EXPECT_EQ(d["controller"]["diceResuls"], json::array({0, 5, 4}));
  EXPECT_EQ(d["controller"]["isOpen"], false);
  EXPECT_EQ(d["bgsoundCount"], 1);
  std::map<std::string, json> byName;
  for (const auto& obj : d["objects"]) byName[obj["name"]] = obj;
  for (const char* n : {"bowl", "disk", "disks", "openBtn", "volBtn", "betCanvas", "rsCanvas", "die0", "die1", "die2",
                        "result0", "result1", "result2"})
    EXPECT_TRUE(byName.count(n)) << n;
  // Die 1 already has the new roll's face 5, nai, while result 1 below still has face 2, tom, from
  // the roll revealed before.
  EXPECT_EQ(byName["die1"]["picture"], "die_nai");
  EXPECT_EQ(byName["result1"]["picture"], "result_tom");  // the last reveal, not the new outcome
  EXPECT_EQ(byName["betCanvas"]["shown"], false);
  EXPECT_EQ(byName["bowl"]["position"], byName["disk"]["position"]);
  EXPECT_EQ(byName["Game2019Ctrl"]["behaviours"], json::array({"Game2019Ctrl"}));
  ASSERT_FALSE(d["audio"].empty());
  EXPECT_EQ(d["audio"][0]["clip"], "music");
  EXPECT_EQ(d["audio"][0]["playing"], true);
}

TEST(Runner, DumpsEveryIntervalAndOnceAtTheEnd) {
  // Pressed at time 0 so that the pause is in force before the first dump at 0.5.
  auto o = scene("GamePlay", "0 press sound\n");
  o.dumpEvery = 0.5;
  o.seconds = 2.0;
  const Outcome r = run(o);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<double> times;
  for (const auto& l : r.lines())
    if (!l.empty() && l[0] == '{') {
      const json d = json::parse(l);
      times.push_back(d["time"].get<double>());
      EXPECT_EQ(d["soundPaused"], true);
      for (const auto& a : d["audio"]) EXPECT_EQ(a["playing"], false) << "music plays through the pause";
    }
  // Four dumps at 0.5, 1.0, 1.5 and 2.0, and the final one, whose time is not compared below.
  ASSERT_EQ(times.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(times[i], 0.5 * double(i + 1), 1.0 / 60 + 1e-9);
}

TEST(Runner, ScenesChangeMidScriptAndExitEndsTheRun) {
  // The press at 9 is there to be cut off: had exit not ended the run, the time would be past 1.0.
  auto o = scene("MenuScene",
                 "0.1 press fight\n"
                 "0.2 press back\n"
                 "0.3 press play\n"
                 "0.4 press back\n"
                 "0.5 press exit\n"
                 "9 press play\n");
  o.dump = true;
  const Outcome r = run(o);
  ASSERT_EQ(r.status, 0) << r.err;
  const json d = json::parse(r.lines().back());
  EXPECT_EQ(d["scene"], "MenuScene");
  EXPECT_LT(d["time"].get<double>(), 1.0);
  EXPECT_TRUE(d["controller"].is_null());
  // Entering and leaving two scenes must not leave a second music object behind.
  EXPECT_EQ(d["bgsoundCount"], 1);
}

TEST(Runner, BadInputGetsOneLineOnStandardErrorAndStatusTwo) {
  struct Case {
    const char* what;
    app::RunOptions options;
    const char* mentions;
  };
  auto withScript = [](const char* text) { return scene("GamePlay", text); };
  auto missing = scene("GamePlay");
  missing.script = "/nonexistent/baucua/script.txt";
  auto dir = scene("GamePlay");
  // On Linux a folder can be opened as a file stream and fails only when read, so opening is not
  // enough of a check.
  dir.script = std::filesystem::temp_directory_path().string();
  // "fight" is a real button, but of MenuScene, so names are checked against the scene in use.
  // "inf" and "-1" both parse as numbers and have to be refused by range.
  const std::vector<Case> cases{
      {"unknown scene", scene("Casino"), "\"MenuScene\", \"20192020\", \"GamePlay\""},
      {"garbled line", withScript("0.1 press play\n0.5 shake bowl\n"), "line 2"},
      {"missing button", withScript("0.5 press\n"), "line 1"},
      {"negative time", withScript("-1 press play\n"), "-1 press play"},
      {"word for time", withScript("soon press play\n"), "soon press play"},
      {"infinite time", withScript("inf press play\n"), "line 1"},
      {"unknown button", withScript("0.2 press fight\n"), "\"fight\""},
      {"unreadable script", missing, "/nonexistent/baucua/script.txt"},
      {"script is a folder", dir, "cannot read"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.options);
    EXPECT_EQ(r.status, 2) << c.what;
    // A GamePlay run logs its first roll at once, so empty output shows that the script was
    // refused before play began, even where the first line is good and the second is not.
    EXPECT_TRUE(r.out.empty()) << c.what << ": " << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.what << ": " << r.err;
  }
}

TEST(Runner, CommandLineErrorsAreCaughtBeforeAnythingRuns) {
  const std::vector<std::pair<std::vector<std::string>, const char*>> cases{
      {{"--headless", "--scene", "GamePlay", "--frobnicate"}, "--frobnicate"},
      {{"--headless"}, "--scene"},
      {{"--headless", "--scene"}, "needs a value"},
      {{"--headless", "--scene", "GamePlay", "--seconds", "-3"}, "--seconds"},
      {{"--headless", "--scene", "GamePlay", "--dt", "0"}, "--dt"},
      {{"--headless", "--scene", "GamePlay", "--dt", "abc"}, "--dt"},
      {{"--headless", "--scene", "GamePlay", "--dump-every", "0"}, "--dump-every"},
      {{"--size", "wide"}, "--size"},
  };
  for (const auto& [args, mentions] : cases) {
    const app::Options o = app::parseOptions(args);
    EXPECT_NE(o.error.find(mentions), std::string::npos) << args.back() << ": " << o.error;
  }
  // A valid line must leave the error empty, or a parser that refused everything would pass the
  // cases above.
  EXPECT_TRUE(app::parseOptions({"--headless", "--scene", "GamePlay", "--dt", "0.02", "--dump"}).error.empty());
}

TEST(Runner, TheProgramExitsWithStatusTwoAndAQuietStandardOutput) {
  // Used here only to get two fresh paths for the shell to redirect into.
  const std::string out = scriptFile(""), err = scriptFile("");
  const std::string cmd = std::string(BAUCUA_BINARY) + " --headless --scene Nowhere > " + out + " 2> " + err;
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, so the exit code may be read only once a normal exit is
  // confirmed.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(std::filesystem::file_size(out), 0u);
  EXPECT_GT(std::filesystem::file_size(err), 0u);

  const std::string ok = std::string(BAUCUA_BINARY) + " --headless --scene GamePlay --seconds 0.5 > " + out;
  ASSERT_EQ(std::system(ok.c_str()), 0);
  std::ifstream in(out);
  // With no script there are no presses, so the output is the first roll alone: three lines of one
  // digit from 0 to 5.
  int faces = 0;
  for (std::string l; std::getline(in, l); ++faces) {
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0] >= '0' && l[0] <= '5');
  }
  EXPECT_EQ(faces, 3);
}

}  // namespace
}  // namespace baucua::test
