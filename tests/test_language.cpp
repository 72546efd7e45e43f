// The players' language: which one a run starts in (the command line, the
// kept choice, the system's), the menu's switch and its keeping, and what
// a screen reader hears: each open and close, and the name of each control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "app/game/game.h"
#include "app/scenes/control_spots.h"
#include "app/script/language_choice.h"
#include "app/script/options.h"
#include "app/script/runner.h"
#include "app/texts/texts.h"
#include "support.h"

namespace baucua::test {
namespace {

using texts::Text;
namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("baucua_lang_" + std::to_string(::getpid()) + "_" +
                                               std::to_string(counter()++));
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string file(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
};

TEST(Language, TheSystemsFirstNamedLanguageChooses) {
  const struct {
    std::vector<std::string> preferred;
    const char* expected;
  } cases[]{
      {{"vi"}, "vi"},
      {{"vi-VN", "en-US"}, "vi"},
      {{"VI_vn.UTF-8"}, "vi"},
      {{"en-US", "vi"}, "en"},  // the first named decides
      {{"fr"}, "en"},
      {{"zh-Hant-TW"}, "en"},
      {{"vie"}, "en"},  // not the code of Vietnamese
      {{"C", "vi"}, "vi"},  // "C" names no language
      {{"POSIX"}, "vi"},
      {{""}, "vi"},
      {{}, "vi"},
  };
  for (const auto& c : cases) {
    std::string all;
    for (const std::string& p : c.preferred) all += p + ",";
    EXPECT_EQ(texts::languageForLocales(c.preferred).code, c.expected) << all;
  }
}

// --lang wins over the kept choice, which wins over the system's.
TEST(Language, TheCommandLineThenTheKeptChoiceThenTheSystem) {
  const std::vector<std::string> french{"fr-FR"}, vietnamese{"vi"};
  EXPECT_EQ(app::startLanguage("vi", &texts::kEnglish, french).code, "vi");
  EXPECT_EQ(app::startLanguage("en", nullptr, vietnamese).code, "en");
  EXPECT_EQ(app::startLanguage("", &texts::kEnglish, vietnamese).code, "en");
  EXPECT_EQ(app::startLanguage("", &texts::kVietnamese, french).code, "vi");
  EXPECT_EQ(app::startLanguage("", nullptr, french).code, "en");
  EXPECT_EQ(app::startLanguage("", nullptr, {}).code, "vi");

  const struct {
    std::vector<std::string> args;
    const char* language;  // when accepted
    const char* error;     // a word the line has, when refused
  } cases[]{
      {{"--lang", "en"}, "en", nullptr},
      {{"--lang", "vi"}, "vi", nullptr},
      {{"--headless", "--scene", "GamePlay", "--lang", "en"}, "en", nullptr},
      {{"--lang", "fr"}, nullptr, "vi|en"},
      {{"--lang", "EN"}, nullptr, "\"EN\""},
      {{"--lang", ""}, nullptr, "needs a value"},
      {{"--lang"}, nullptr, "needs a value"},
  };
  for (const auto& c : cases) {
    const app::Options o = app::parseOptions(c.args);
    SCOPED_TRACE(c.args.back());
    if (c.language) {
      EXPECT_EQ(o.error, "");
      EXPECT_EQ(o.run.language, c.language);
    } else {
      EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
      EXPECT_EQ(o.error.find('\n'), std::string::npos) << "one line";
    }
  }
}

// The menu's button names the other language in its own words; a press
// re-labels the menu at once, the tables built after it show the new
// language, and the platform is told so that it keeps it.
TEST(Language, TheMenuButtonSwitchesEveryTextAndTellsThePlatform) {
  std::vector<std::string> told;
  app::SceneOptions options;
  options.languageChosen = [&told](const texts::Language& l) { told.emplace_back(l.code); };
  GameWorld g({}, {}, options);
  g.load(app::kMenuScene);
  g.frames(1);
  EXPECT_EQ(g.obj("languageBtn").label.text, "English");
  EXPECT_EQ(g.obj("playBtn").label.text, "Chơi");
  g.press("language");
  EXPECT_EQ(g.obj("languageBtn").label.text, "Tiếng Việt");
  EXPECT_EQ(g.obj("playBtn").label.text, "Play");
  EXPECT_EQ(g.obj("fightBtn").label.text, "Versus");
  EXPECT_EQ(told, (std::vector<std::string>{"en"}));
  g.press("play");
  g.frames(2);
  EXPECT_EQ(g.obj("undoBtn").label.text, "Undo");
  EXPECT_NE(g.obj("tableCode").label.text.find(" · round "), std::string::npos) << g.obj("tableCode").label.text;
  g.load(app::kMenuScene);
  g.frames(1);
  EXPECT_EQ(g.obj("playBtn").label.text, "Play") << "the choice outlives the scene";
  g.press("language");
  EXPECT_EQ(g.obj("playBtn").label.text, "Chơi");
  EXPECT_EQ(told, (std::vector<std::string>{"en", "vi"}));
}

struct Headless {
  int status;
  std::string out, err;
  std::map<std::string, nlohmann::json> texts() const {
    std::map<std::string, nlohmann::json> t;
    std::istringstream in(out);
    std::string last;
    for (std::string l; std::getline(in, l);) last = l;
    const nlohmann::json dump = nlohmann::json::parse(last);
    for (const auto& o : dump["objects"]) t[o["name"].get<std::string>()] = o["text"];
    return t;
  }
};

Headless headless(const std::string& stateDir, const std::string& script, const std::string& language = {}) {
  static Folder scripts;
  static int n = 0;
  app::RunOptions o;
  o.scene = app::kMenuScene;
  o.script = scripts.file("s" + std::to_string(n++) + ".txt", script);
  o.stateDir = stateDir;
  o.language = language;
  o.dump = true;
  ScriptedRandom random;
  std::ostringstream out, err;
  const int status = app::runHeadless(o, random, out, err);
  return {status, out.str(), err.str()};
}

// The switch is kept in the state folder, and the next run starts in it;
// --lang sets a run's language without changing what is kept.
TEST(Language, TheChoiceIsKeptInTheStateFolderForTheNextRun) {
  Folder state;
  const std::string dir = state.path.string();
  Headless first = headless(dir, "0.1 press language\n");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.texts()["playBtn"], "Play");
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(state.path / app::kSettingsFile)), (nlohmann::json{{"language", "en"}}));
  EXPECT_FALSE(fs::exists(state.path / (std::string(app::kSettingsFile) + ".tmp")));

  Headless second = headless(dir, "");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.texts()["playBtn"], "Play");
  Headless flagged = headless(dir, "", "vi");
  EXPECT_EQ(flagged.texts()["playBtn"], "Chơi");
  EXPECT_EQ(headless(dir, "").texts()["playBtn"], "Play") << "--lang keeps nothing";
  EXPECT_EQ(headless("", "").texts()["playBtn"], "Chơi") << "no folder, no system: Vietnamese";
}

// A settings file that names no language gets one warning naming it, the
// run goes on in Vietnamese, and the file stays as it was until a choice.
TEST(Language, ABadSettingsFileWarnsOnceAndIsLeftUntilAChoice) {
  for (const char* bad : {"{\"language\": \"fr\"}", "{\"language\": 3}", "not json", "[]", ""}) {
    SCOPED_TRACE(bad);
    Folder state;
    const std::string path = state.file(app::kSettingsFile, bad);
    Headless r = headless(state.path.string(), "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.texts()["playBtn"], "Chơi");
    EXPECT_NE(r.err.find(app::kSettingsFile), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    std::ostringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), bad);
    headless(state.path.string(), "0.1 press language\n");
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(path)), (nlohmann::json{{"language", "en"}}));
  }
  Folder folderInstead;
  fs::create_directories(folderInstead.path / app::kSettingsFile);
  Headless r = headless(folderInstead.path.string(), "");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

// What a screen reader hears in each language: the close, then the open's
// animals with each player's gain or loss on the board (a third player,
// who bet nothing, is not named).
TEST(Language, EachOpenAndCloseIsAnnouncedWithThePlayersResults) {
  const struct {
    const texts::Language* language;
    const char* closed;
    const char* opened1;
    const char* opened2;
  } cases[]{
      {&texts::kVietnamese, "Bát đã úp, xúc xắc đang lắc.", "Mở bát: Cua, Cá, Cua.",
       "Mở bát: Bầu, Bầu, Bầu. Người chơi 1 +30; Người chơi 2 −20"},
      {&texts::kEnglish, "Bowl closed, the dice are shaking.", "Bowl open: Cua · Crab, Cá · Fish, Cua · Crab.",
       "Bowl open: Bầu · Gourd, Bầu · Gourd, Bầu · Gourd. Player 1 +30; Player 2 −20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language->code);
    ScriptedRandom random({1, 3, 1, 0, 0, 0});
    RecordingLog log;
    std::vector<std::string> said;
    app::GameSetup s;
    s.scene = app::kScene2019;
    s.script = app::parseScript(
        "0.1 press play\n1.0 players 3\n1.1 bet 1 Bau 10\n1.2 bet 2 Ca 20\n1.3 press play\n2.5 press play\n");
    s.endTime = 3.5;
    s.scenes.language = c.language;
    s.announce = [&said](std::string_view t) { said.emplace_back(t); };
    app::Game game(std::move(s), random, log);
    app::Frame f = game.start();
    while (!f.stop) f = game.step(1.0 / 60, {});
    ASSERT_EQ(f.status, 0) << f.error;
    const std::vector<std::string> expected{c.closed, c.opened1, c.closed, c.opened2};
    EXPECT_EQ(said, expected);
  }
}

// Every control a tap can reach has words a screen reader reads, in the
// players' language, and none is just its control's name; the big
// button's words follow the bowl, and a cell's its total.
TEST(Language, EveryReachableControlHasWordsInTheLanguage) {
  for (const texts::Language* l : {&texts::kVietnamese, &texts::kEnglish}) {
    SCOPED_TRACE(l->code);
    app::SceneOptions options;
    options.language = l;
    options.saveJournal = [](const std::string&, const texts::Language&) { return std::string(); };
    GameWorld g({3, 3, 3}, {}, options);
    std::set<std::string> seen;
    auto look = [&] {
      for (const app::ControlSpot& s : app::controlSpots(g.world, *l)) {
        SCOPED_TRACE(s.control);
        EXPECT_FALSE(s.words.empty());
        EXPECT_NE(s.words, s.control);
        EXPECT_GT(s.width, 0);
        seen.insert(s.control);
      }
    };
    g.load(app::kMenuScene);
    g.frames(1);
    look();
    g.load(app::kScene2019);
    g.frames(1);
    look();
    const auto wordsOf = [&](const char* control) {
      for (const app::ControlSpot& s : app::controlSpots(g.world, *l))
        if (s.control == control) return s.words;
      return std::string("(not shown)");
    };
    EXPECT_EQ(wordsOf("play"), texts::text(Text::ControlOpen, *l));
    g.press("play");
    g.frames(60);
    EXPECT_EQ(wordsOf("play"), texts::text(Text::ControlShake, *l));
    g.press("chip50");
    g.press("betCa");
    EXPECT_EQ(wordsOf("betCa"), texts::format(Text::ControlCell, {texts::animalLongName(3, *l), "50"}, *l));
    EXPECT_EQ(wordsOf("seat1"), texts::format(Text::ControlSeat, {texts::seatName(1, *l), "950"}, *l));
    look();
    g.press("check");
    look();
    for (const char* c : {"language", "play", "fight", "sound", "exit", "back", "check", "seat1", "chip10", "betBau",
                          "addPlayer", "removePlayer", "undo", "clearBets", "rebet", "saveJournal", "seedField"})
      EXPECT_TRUE(seen.count(c)) << c;
  }
}

}  // namespace
}  // namespace baucua::test
