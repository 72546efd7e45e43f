// Fair rounds at the game table: a chain per table life, each outcome drawn
// from it and revealed at its open, the check view, the player seed, and the
// headless runner's journal and script lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/scenes/controls.h"
#include "app/scenes/fair_view.h"
#include "app/game/game.h"
#include "app/scenes/scenes.h"
#include "fair/encoding.h"
#include "fair/qr_code.h"
#include "fair/verify.h"
#include "fair_support.h"
#include "support.h"

namespace baucua::test {
namespace {

using nlohmann::json;
using namespace baucua::fair;

// The bowl's slide and the jiggle that follows a close, in frames. The next round is drawn on the
// last frame of the jiggle, 30 + 6 = 36 frames after a closing press.
constexpr int kSlideFrames = 30, kJiggleFrames = 6;

// What the tables of a world told: declared before the world.
struct Told {
  std::vector<std::pair<std::string, std::string>> chains;  // scene, commitment
  std::vector<Reveal> reveals;  // opened, and unopened at a table's end
  // The callbacks hold a pointer to this object, so it must stay in place and outlive the world
  // that calls them. A copy of it would stay empty while the original filled up.
  app::RoundEvents events() {
    app::RoundEvents e;
    // The views are copied into strings here, so the record does not depend on the caller's text
    // after the call.
    e.chainStarted = [this](std::string_view s, std::string_view c) { chains.emplace_back(s, c); };
    e.opened = [this](const app::RoundOpened& r) { reveals.push_back(r.reveal); };
    e.ended = [this](const app::TableEnded& t) {
      // A table left with its bowl open has no unopened round, and then nothing is added.
      if (t.unopened) reveals.push_back(*t.unopened);
    };
    return e;
  }
};

// The parameter is a scene name, so each test below written with TEST_P runs once per table scene.
class FairScenes : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Scenes, FairScenes, ::testing::ValuesIn(tableScenes()));

TEST_P(FairScenes, EachRoundIsDrawnFromTheChainAndRevealedAtItsOpenInOrder) {
  Told f;
  GameWorld g({}, f.events());
  g.load(GetParam());
  ASSERT_EQ(f.chains.size(), 1u);
  EXPECT_EQ(f.chains[0].first, GetParam());
  // Copied, not referenced: coming back to the table adds to the vector, which may move its
  // strings.
  const std::string c = f.chains[0].second;
  EXPECT_EQ(g.ctrl().fairTable().round(), 1) << "round 1 is drawn at scene start";
  EXPECT_TRUE(f.reveals.empty()) << "nothing is revealed before the open";
  for (int k = 1; k <= 3; ++k) {
    // Taken while the bowl is still closed, so the comparison below proves that the open reveals
    // the dice already drawn and does not draw new ones.
    const std::array<int, 3> drawn = g.ctrl().diceResuls;
    g.press("play");
    ASSERT_EQ(f.reveals.size(), size_t(k));
    // This points into a vector that grows at the next open, so it is used only within this pass.
    const Reveal& r = f.reveals.back();
    EXPECT_EQ(r.round, k);
    EXPECT_EQ(r.commitment, c);
    EXPECT_FALSE(r.abandoned);
    EXPECT_EQ(r.faces, drawn) << "the open shows the round it reveals";
    // The seed of round k lies k hashes away from the commitment: for k = 3, hashing the seed
    // three times must give c.
    EXPECT_EQ(toHex(hashTimes(r.seed, k)), c);
    EXPECT_EQ(r.faces, deriveFaces(r.seed, "", k));
    g.frames(kSlideFrames);
    g.press("play");
    // One frame short of the whole close, 30 + 6 - 1 = 35. The round must not have moved on yet,
    // and the single frame after it must bring the next draw.
    g.frames(kSlideFrames + kJiggleFrames - 1);
    EXPECT_EQ(g.ctrl().fairTable().round(), k) << "drawn before the jiggle ended";
    g.frames(1);
    EXPECT_EQ(g.ctrl().fairTable().round(), k + 1);
  }
  // Leaving with round 4 under the bowl reveals it, abandoned.
  g.press("back");
  // Three opened rounds and the one left under the bowl.
  ASSERT_EQ(f.reveals.size(), 4u);
  EXPECT_EQ(f.reveals.back().round, 4);
  EXPECT_TRUE(f.reveals.back().abandoned);
  EXPECT_EQ(toHex(hashTimes(f.reveals.back().seed, 4)), c);
  // Coming back is a new table: a new chain from round 1.
  g.press(app::findScene(GetParam())->menu.control);
  ASSERT_EQ(f.chains.size(), 2u);
  EXPECT_NE(f.chains[1].second, c);
  EXPECT_EQ(g.ctrl().fairTable().round(), 1);
}

TEST_P(FairScenes, TheCheckViewOpensAndClosesOverAnUnchangedTable) {
  GameWorld g;
  g.load(GetParam());
  g.press("play");
  g.frames(kSlideFrames);
  TurnCtrl& c = g.ctrl();
  // A snapshot by value of what a press or a draw could change at the table: the bowl, the dice,
  // the button's picture and the round counters. Taken before the view opens and again after it
  // closes, the two must be equal.
  auto state = [&] {
    return std::make_tuple(c.isOpen(), c.isMovingDone(), c.diceResuls, g.obj("bowl").position.x,
                           g.obj("bowl").position.y, g.pictureOf("openBtn"), c.fairTable().round(),
                           c.fairTable().revealedRounds());
  };
  const auto before = state();
  // Drops what the open above logged, so the empty log at the end speaks for the time of the view
  // alone.
  g.log.take();
  EXPECT_FALSE(g.shown("checkView"));
  g.press("check");
  EXPECT_TRUE(g.shown("checkView"));
  // Finding the text at position 0 means the label starts with it. The space after the 1 keeps
  // round 10 or 12 from passing as round 1.
  EXPECT_EQ(g.obj("revealedRound").label.text.rfind("Ván 1 ", 0), 0u) << g.obj("revealedRound").label.text;
  // The 64 hex digits are split over two labels, and joined they must give the whole seed.
  EXPECT_EQ(g.obj("revealedSeed0").label.text + g.obj("revealedSeed1").label.text,
            toHex(c.fairTable().lastRevealed()->seed));
  EXPECT_EQ(g.obj("commitment0").label.text + g.obj("commitment1").label.text, c.fairTable().commitment());
  // The picture's name carries the full QR text after the prefix, so comparing names also checks
  // what the code will say.
  EXPECT_EQ(g.pictureOf("checkQr"), std::string(app::kQrStemPrefix) + c.fairTable().lastRevealed()->qrText());
  g.press("play");  // under the view: the table waits
  // Long enough for a full close and the next draw, so a press that leaked through the view would
  // show in the final snapshot.
  g.frames(kSlideFrames + kJiggleFrames);
  EXPECT_TRUE(g.shown("checkView"));
  g.press("back");  // closes the view, stays at the table
  EXPECT_FALSE(g.shown("checkView"));
  EXPECT_EQ(g.world.sceneName(), GetParam());
  // The check button works both ways: the first press opens the view again, the second closes it.
  g.press("check");
  g.press("check");
  EXPECT_FALSE(g.shown("checkView"));
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(g.log.lines.empty()) << "no outcome drawn or shown while the view was up";
  EXPECT_TRUE(g.errors.empty());
}

// The table code and round on screen, and the history and counts of the
// check view, follow the table.
TEST(FairView, ShowsTheCodeRoundHistoryAndCounts) {
  GameWorld g;
  g.load("GamePlay");
  TurnCtrl& c = g.ctrl();
  const std::string code = "Bàn " + c.fairTable().code();
  EXPECT_EQ(g.obj("tableCode").label.text, code + " · ván 1");
  // Each pass opens a round and closes the bowl again. Round 1 is drawn at load, so 12 passes
  // reveal rounds 1 to 12 and leave round 13 under the bowl.
  for (int k = 1; k <= 12; ++k) {
    g.press("play");
    g.frames(kSlideFrames);
    g.press("play");
    g.frames(kSlideFrames + kJiggleFrames);
  }
  EXPECT_EQ(g.obj("tableCode").label.text, code + " · ván 13");
  g.press("check");
  const auto& h = c.fairTable().history();
  // Of the 12 revealed rounds the last ten stay, 3 to 12, while the animal counts below still
  // cover all 12.
  ASSERT_EQ(h.size(), 10u);
  EXPECT_EQ(g.obj("history0").label.text.rfind("Ván 12: ", 0), 0u) << "newest first";
  EXPECT_EQ(g.obj("history9").label.text.rfind("Ván 3: ", 0), 0u);
  const auto& n = c.fairTable().animalCounts();
  // 12 rounds of three dice make 36. Round 13 is drawn but unopened; counting it would give 39 and
  // give its faces away.
  EXPECT_EQ(n[0] + n[1] + n[2] + n[3] + n[4] + n[5], 36);
  EXPECT_NE(g.obj("animalCounts").label.text.find("(trong 12 ván)"), std::string::npos);
  // The space after the number matters: without it a count of 1 would also match 12.
  EXPECT_NE(g.obj("animalCounts").label.text.find("Bầu " + std::to_string(n[0]) + " "), std::string::npos);
}

// The picture of a QR stem: its modules across (viewBox minus the quiet
// zone) for each kind of text: a round's text, with lower-case hex, in
// 8-bit mode as ever; a room's code, in base 45, in alphanumeric mode.
TEST(FairView, AQrPictureIsAsSmallAsItsTextsLettersAllow) {
  // Reads the width from the SVG text: 13 is the length of the searched text, and stoi stops at
  // the space after the number. Taking off 8 removes four quiet modules on each side, so a viewBox
  // 45 wide gives 37. A picture with no viewBox gives 0, which no QR code has.
  const auto modules = [](const std::string& text) {
    const std::string svg = app::qrPicture(std::string(app::kQrStemPrefix) + text);
    const size_t at = svg.find("viewBox=\"0 0 ");
    return at == std::string::npos ? 0 : std::stoi(svg.substr(at + 13)) - 8;
  };
  struct Case {
    std::string text;
    int size;  // modules across, as fair::qrCode or fair::compactQrCode draws it
  };
  const std::string join =
      "BAUCUA1 JOIN 51201K$DQM 7%+VJ*EL-57*LIMSSCTUXB/R99O9C%T4PCS4MH45/U5.*V*PQVH22FGDENIJ1OZ9NDO7BQ%7FV504E1200QSI";
  // A made-up round: only the length and the kinds of letters decide the size, so the seed need
  // not belong to the commitment.
  const std::string round = "BAUCUA1 C=45cd0d40a72c806c4b78bbeca7a52d9fa6f25751fea57cf1564e7b70b9519db4 K=1 S=" +
                            std::string(64, 'b') + " P= F=433";
  const Case cases[] = {
      {join, fair::compactQrCode(join).size},
      {round, fair::qrCode(round).size},
  };
  // A QR code of version v is 17 + 4v modules across, so version 5 is 17 + 20 = 37.
  EXPECT_EQ(fair::compactQrCode(join).size, 37) << "version 5";
  for (const Case& c : cases) EXPECT_EQ(modules(c.text), c.size) << c.text;
  EXPECT_LT(modules(join), fair::qrCode(join).size) << "a room's code is not drawn in 8-bit mode";
  // A name without the QR prefix gives an empty picture.
  EXPECT_EQ(app::qrPicture("not a qr stem"), "");
}

// The save button: there only with a saver; a press hands the saver the
// table's code and shows its line until the view closes.
TEST_P(FairScenes, TheSaveButtonIsThereWithASaverAndShowsItsLineUntilTheViewCloses) {
  {
    // Built without options, so it has no saver: the button is not even created, and its control
    // refuses the press.
    GameWorld none;
    none.load(GetParam());
    none.press("check");
    EXPECT_TRUE(none.world.findByName("saveJournalBtn").isNull());
    EXPECT_FALSE(none.world.queuePress(app::control::kSaveJournal)) << "no saver, no control";
  }
  // Declared before the world, because the saver writes to it by reference for as long as the
  // world may call it.
  std::vector<std::string> asked;
  app::SceneOptions options;
  // The returned line carries the running count, so a second save shows a different text and a
  // stale label cannot pass.
  options.saveJournal = [&asked](const std::string& code, const texts::Language&) {
    asked.push_back(code);
    return "Đã lưu " + code + " lần " + std::to_string(asked.size());
  };
  GameWorld g({}, {}, options);
  g.load(GetParam());
  EXPECT_FALSE(g.shown("saveJournalBtn")) << "with the view closed";
  g.press("check");
  EXPECT_TRUE(g.shown("saveJournalBtn"));
  EXPECT_EQ(g.obj("saveJournalLine").label.text, "");
  const std::string code = g.ctrl().fairTable().code();
  g.press(app::control::kSaveJournal);
  EXPECT_EQ(asked, std::vector<std::string>{code});
  EXPECT_EQ(g.obj("saveJournalLine").label.text, "Đã lưu " + code + " lần 1");
  EXPECT_TRUE(g.shown("checkView")) << "a save leaves the view up";
  g.press(app::control::kSaveJournal);
  EXPECT_EQ(g.obj("saveJournalLine").label.text, "Đã lưu " + code + " lần 2");
  g.press("check");
  EXPECT_EQ(g.obj("saveJournalLine").label.text, "");
  // The hidden control may refuse the press or accept it and do nothing. If it is accepted, one
  // frame lets it take effect before the count is checked.
  if (g.world.queuePress(app::control::kSaveJournal)) g.frames(1);
  EXPECT_EQ(asked.size(), 2u) << "the hidden button saves nothing";
  g.press("check");
  EXPECT_EQ(g.obj("saveJournalLine").label.text, "") << "the line lasts one viewing";
  EXPECT_TRUE(g.errors.empty());
}

// Runs the whole game loop frame by frame, so that typed text and keys go through the same input
// path as presses. The game is built from the random source and the log, so both are declared
// before it: members are built in order and destroyed in reverse.
struct GameLoop {
  ScriptedRandom random;
  RecordingLog log;
  app::Game game;
  explicit GameLoop(const char* scene) : game(setup(scene), random, log) { game.start(); }
  // Static because it runs while the game member is still being built.
  static app::GameSetup setup(const char* scene) {
    app::GameSetup s;
    s.scene = scene;
    return s;
  }
  // The input goes to the first frame alone and the rest get an empty one; otherwise a key or a
  // typed letter would repeat on every frame.
  void step(app::FrameInput in = {}, int frames = 1) {
    for (int i = 0; i < frames; ++i) game.step(1.0 / 60, i == 0 ? in : app::FrameInput{});
  }
  // The press takes effect in the first of these frames, so callers that wait for a movement add
  // one to its length.
  void press(const char* control, int frames = 1) {
    app::FrameInput in;
    in.presses = {control};
    step(in, frames);
  }
  // Gives the first turn controller found among the world's objects. The result is dereferenced
  // unchecked, so call it only in a scene with a game table.
  TurnCtrl& ctrl() {
    TurnCtrl* found = nullptr;
    game.world().forEachObject([&](engine::ObjectId id, const engine::Object&) {
      if (!found) found = game.world().behaviour<TurnCtrl>(id);
    });
    return *found;
  }
};

TEST(FairView, ThePlayerSeedFieldTakesTypedTextWhileTheBowlIsOpen) {
  GameLoop l("GamePlay");
  l.press("check");
  l.press(app::FairView::kSeedField);
  EXPECT_EQ(app::editingFairView(l.game.world()), nullptr) << "the bowl is closed";
  // Closes the view, since it keeps the play press from reaching the table.
  l.press("check");
  l.press("play", kSlideFrames + 1);
  l.press("check");
  l.press(app::FairView::kSeedField);
  ASSERT_NE(app::editingFairView(l.game.world()), nullptr);
  // Remembered because the M and Space keys sent below would otherwise switch the sound and close
  // the bowl.
  const bool paused = l.game.world().soundPaused();
  app::FrameInput typed;
  typed.text = "T\xe1\xba\xbft";
  typed.keys = {engine::Key::M, engine::Key::Space};  // typed letters, not the sound and play keys
  l.step(typed);
  EXPECT_EQ(l.game.world().soundPaused(), paused);
  EXPECT_TRUE(l.ctrl().isOpen());
  // The draft is "Tết", and Backspace takes off the final t, leaving the three-byte letter before
  // it whole.
  app::FrameInput back;
  back.keys = {engine::Key::Backspace};
  l.step(back);
  EXPECT_EQ(app::editingFairView(l.game.world())->draft, "T\xe1\xba\xbf") << "a whole letter goes";
  app::FrameInput rest;
  // The draft holds 4 bytes and this adds 66, which makes 70 against a limit of 64. Had a part
  // been kept, the x's would show up in the final seed.
  rest.text = "t 2027" + std::string(60, 'x');  // too long: refused whole
  l.step(rest);
  rest.text = "t 2027";
  // Text and Enter come in one frame, and the text must be added before Enter accepts the draft.
  // The result is 4 + 6 = 10 bytes.
  rest.keys = {engine::Key::Enter};
  l.step(rest);
  EXPECT_EQ(app::editingFairView(l.game.world()), nullptr);
  EXPECT_EQ(l.ctrl().fairTable().playerSeed(), "T\xe1\xba\xbft 2027");
  // The next round is drawn with it and revealed with it.
  l.press("check");
  // One frame for the press and 36 for the close, which draws round 2 with the new seed; the next
  // press opens it.
  l.press("play", kSlideFrames + kJiggleFrames + 1);
  l.press("play");
  EXPECT_EQ(l.ctrl().fairTable().lastRevealed()->round, 2);
  EXPECT_EQ(l.ctrl().fairTable().lastRevealed()->playerSeed, "T\xe1\xba\xbft 2027");
  // Escape drops an edit.
  l.press("check");
  l.press(app::FairView::kSeedField);
  // Text and Escape in one frame: the typed letters must go with the dropped edit and the earlier
  // seed must stay.
  app::FrameInput esc;
  esc.text = "abc";
  esc.keys = {engine::Key::Escape};
  l.step(esc);
  EXPECT_EQ(app::editingFairView(l.game.world()), nullptr);
  EXPECT_EQ(l.ctrl().fairTable().playerSeed(), "T\xe1\xba\xbft 2027");
}

// The field and a script's seed line set the seed through one rule: only
// while the bowl is open, the text kept as typed, trailing spaces too.
TEST(FairView, TheSeedIsSetOnlyWhileTheBowlIsOpenAndKeptAsTyped) {
  GameLoop l("GamePlay");
  // Round 1 is already drawn under the closed bowl, so a seed now is turned down with this message
  // and the empty default stays.
  EXPECT_EQ(l.ctrl().setPlayerSeed("early"), TurnCtrl::kSeedNeedsOpenBowl);
  EXPECT_EQ(l.ctrl().fairTable().playerSeed(), "");
  l.press("play", kSlideFrames + 1);
  l.press("check");
  l.press(app::FairView::kSeedField);
  app::FrameInput typed;
  typed.text = " nam 1  ";
  typed.keys = {engine::Key::Enter};
  l.step(typed);
  EXPECT_EQ(l.ctrl().fairTable().playerSeed(), " nam 1  ");
  l.press("check");
  l.press("play", kSlideFrames + kJiggleFrames + 1);
  // Stops here if the bowl is still open, since the refusal checked next would then mean nothing.
  ASSERT_FALSE(l.ctrl().isOpen());
  EXPECT_EQ(l.ctrl().setPlayerSeed("late"), TurnCtrl::kSeedNeedsOpenBowl);
  EXPECT_EQ(l.ctrl().fairTable().playerSeed(), " nam 1  ") << "a refused seed leaves the one in force";
}

// ---- The headless runner, end to end

Ran headless(const std::filesystem::path& dir, const std::string& script, const std::string& args) {
  // Replaces the script of an earlier run, so one directory can serve several runs.
  spit(dir / "script.txt", script);
  // Runs inside the directory, so relative names such as j.jsonl end up there.
  return runIn(dir, std::string(BAUCUA_BINARY) + " --headless --script script.txt " + args);
}

TEST(FairRunner, BadSeedLinesEndWithOneLineAndStatus2) {
  const auto dir = scratchDir();
  struct Case {
    std::string script;
    const char* scene;
    const char* says;
  } cases[] = {
      {"0.1 seed " + std::string(65, 'x') + "\n", "GamePlay", "script line 1: the player seed is 65 bytes"},
      {"0.1 seed ok\n0.2 seed bad \xff\n", "GamePlay", "script line 2: the player seed is not valid UTF-8"},
      {"0.1 seed nam:1\n", "MenuScene", "script line 1: a player seed needs a game table"},
  };
  for (const Case& c : cases) {
    const Ran r = headless(dir, c.script, std::string("--scene ") + c.scene + " --journal j.jsonl");
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.err.rfind(std::string("baucua: ") + c.says, 0), 0u) << r.err;
    // One newline in all: the error is a single line with nothing after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The word alone and the word with one space both stand for an empty seed.
  const Ran empty = headless(dir, "0.1 seed\n0.2 seed \n", "--scene GamePlay");
  EXPECT_EQ(empty.status, 0) << "an empty player seed is the default one: " << empty.err;
}

// A seed line takes the rest of its line as written while the bowl is
// open; under a closed bowl it is play that changes nothing.
TEST(FairRunner, ASeedLineKeepsItsTextAndCountsOnlyWhileTheBowlIsOpen) {
  const auto dir = scratchDir();
  // One space after the word separates it; the rest is the seed, so a second space is kept, #
  // starts no comment and only the line ending, \r included, is dropped. The bowl opens at 0.3 s.
  // A close at 1.0 s is already under way at 1.5 s, so that seed is ignored.
  const std::pair<std::string, std::string> cases[] = {
      {"0.1 seed early\n", ""},
      {"0.3 press play\n0.9 seed nam:1  \n", "nam:1  "},
      {"0.3 press play\n0.9 seed  two # three \r\n", " two # three "},
      {"0.3 press play\n0.9 seed kept\n1.0 press play\n1.5 seed late\n", "kept"},
      {"0.3 press play\n0.5 seed kept\n0.9 seed \n", ""},
  };
  for (const auto& [script, seed] : cases) {
    SCOPED_TRACE(script);
    const Ran r = headless(dir, script, "--scene GamePlay --dump");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_FALSE(r.out.empty());
    // Starting at size - 2 steps over the final newline to find the one before the last line. With
    // a single line of output nothing is found, and npos + 1 wraps to 0, the start of the text.
    const std::string dump = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);  // the last line
    EXPECT_EQ(json::parse(dump)["fairness"]["playerSeed"], seed);
  }
}

// Two tables: the first left with a round under the bowl, the second
// opened once. The journal verifies; no dump shows a seed before its open.
TEST(FairRunner, TheJournalVerifiesAndNoSeedIsOutBeforeItsOpen) {
  const auto dir = scratchDir();
  // The first table opens round 1 at 0.2 s and closes at 1.0, opens round 2 at 2.0 and closes at
  // 2.8. Round 3 comes 36 frames, 0.6 s, later and is left unopened at 3.6. The second table opens
  // its round 1 at 4.2 s.
  const std::string script =
      "0.2 press play\n0.9 seed b\xe1\xba\xa7u cua # all of it\n1.0 press play\n2.0 press play\n2.8 press play\n"
      "3.6 press back\n3.8 press fight\n4.2 press play\n";
  const Ran r = headless(dir, script, "--scene 20192020 --journal j.jsonl --dump-every 0.05");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<json> lines;
  for (const auto& l : [&] {
         std::vector<std::string> v;
         std::istringstream in(slurp(dir / "j.jsonl"));
         for (std::string s; std::getline(in, s);) v.push_back(s);
         return v;
       }())
    lines.push_back(json::parse(l));
  // Two table lines and four round lines, in the order in which things happened.
  ASSERT_EQ(lines.size(), 6u);
  const std::vector<std::pair<std::string, int>> events{{"table", 0}, {"round", 1}, {"round", 2},
                                                        {"round", 3}, {"table", 0}, {"round", 1}};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], events[i].first) << "line " << i + 1;
    // A 0 marks a table line, which has no round number to compare.
    if (events[i].second) {
      EXPECT_EQ(lines[i]["round"], events[i].second) << "line " << i + 1;
    }
  }
  EXPECT_EQ(lines[0]["scene"], "20192020");
  EXPECT_EQ(lines[4]["scene"], "GamePlay");
  EXPECT_EQ(lines[1]["player_seed"], "") << "round 1 is drawn before any seed line";
  // The line at 0.9 s falls while round 1 is open, so it counts from round 2 on, and the # belongs
  // to the seed.
  EXPECT_EQ(lines[2]["player_seed"], "b\xe1\xba\xa7u cua # all of it");
  EXPECT_EQ(lines[3]["abandoned"], true) << "drawn at 3.4 s, the table left at 3.6 s";
  // An opened round leaves the key out; it is not written as false.
  EXPECT_FALSE(lines[5].contains("abandoned"));

  // The built-in check and the Python script both read the same journal, and their reports must
  // match to the letter.
  std::ostringstream out, err;
  EXPECT_EQ(verifyJournal(dir / "j.jsonl", out, err), 0) << err.str();
  const Ran py = runIn(dir, std::string("python3 ") + BAUCUA_SOURCE_DIR + "/tools/check_dice.py j.jsonl");
  EXPECT_EQ(py.status, 0) << py.err;
  EXPECT_EQ(py.out, out.str());

  // Each opened round's seed first shows in the first dump after its open;
  // the abandoned one only in the journal.
  EXPECT_EQ(r.out.find(lines[3]["seed"].get<std::string>()), std::string::npos);
  const std::pair<size_t, double> opened[] = {{1, 0.2}, {2, 2.0}, {5, 4.2}};  // line, time of its open
  for (const auto& [i, time] : opened) {
    const std::string seed = lines[i]["seed"];
    // The first place the seed appears in the whole output, so an earlier leak would turn up as a
    // dump with the wrong time or a closed bowl.
    const size_t at = r.out.find(seed);
    ASSERT_NE(at, std::string::npos) << "round line " << i + 1;
    const size_t lineStart = r.out.rfind('\n', at) + 1;
    const json dump = json::parse(r.out.substr(lineStart, r.out.find('\n', at) - lineStart));
    EXPECT_EQ(dump["fairness"]["revealedRound"], lines[i]["round"]);
    EXPECT_EQ(dump["fairness"]["revealedSeed"], seed);
    EXPECT_TRUE(dump["controller"]["isOpen"]);
    // Dumps come every 0.05 s and the open falls on a frame, so the first dump may lag by one
    // interval plus one frame.
    EXPECT_NEAR(dump["time"].get<double>(), time, 0.05 + 1.0 / 60) << "the first dump after the open";
  }
}

TEST(FairRunner, AHeadlessRunWritesNoJournalUnlessAskedAndAFailedOneWarnsOnce) {
  const auto dir = scratchDir();
  const Ran none = headless(dir, "0.2 press play\n", "--scene GamePlay");
  ASSERT_EQ(none.status, 0) << none.err;
  std::vector<std::string> files;
  // The script is the one file the test itself wrote; anything else in the directory would come
  // from the run.
  for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"script.txt"});

  // Open, close, open: two rounds are revealed with a journal that cannot be opened, yet one
  // warning must do for both.
  const Ran bad = headless(dir, "0.2 press play\n1.0 press play\n2.0 press play\n",
                           "--scene GamePlay --journal /nonexistent/j.jsonl");
  EXPECT_EQ(bad.status, 0) << "the game goes on";
  EXPECT_EQ(bad.err.rfind("baucua: warning: journal /nonexistent/j.jsonl: cannot open", 0), 0u) << bad.err;
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  // The outcome is still printed, so the failed journal did not stop play.
  EXPECT_NE(bad.out.find("kq 0 = "), std::string::npos);
}

}  // namespace
}  // namespace baucua::test

namespace baucua::test {
namespace {

// The table code and the check button sit clear of the dice, the buttons
// and the panels of both tables.
TEST_P(FairScenes, TheTableCodeAndCheckButtonCoverNothingOfTheTable) {
  GameWorld g;
  g.load(GetParam());
  // Left, right, lower and upper edge, worked out from an object's centre and size.
  auto rect = [&](const char* name) {
    const engine::Object& o = g.obj(name);
    return std::array<float, 4>{o.position.x - o.width / 2, o.position.x + o.width / 2, o.position.y - o.height / 2,
                                o.position.y + o.height / 2};
  };
  std::vector<const char*> table{"die0", "die1", "die2", "disks", "bowl", "openBtn", "volBtn", "backBtn",
                                 "result0", "result1", "result2"};
  // These exist in some table scenes only, so they join the list just where they are found.
  for (const char* n : {"betCanvas", "rsCanvas", "rowTitle"})
    if (!g.world.findByName(n).isNull()) table.push_back(n);
  for (const char* mine : {"tableCode", "checkBtn"}) {
    const auto a = rect(mine);
    EXPECT_GE(a[0], -app::kViewWidth / 2) << mine;
    EXPECT_LE(a[1], app::kViewWidth / 2) << mine;
    EXPECT_LE(a[3], app::kViewHeight / 2) << mine;
    for (const char* other : table) {
      const auto b = rect(other);
      // Two rectangles are apart if one ends before the other begins on at least one axis.
      // Touching edges count as apart: 0 to 10 and 10 to 20 do not overlap.
      const bool apart = a[1] <= b[0] || b[1] <= a[0] || a[3] <= b[2] || b[3] <= a[2];
      EXPECT_TRUE(apart) << mine << " covers " << other;
    }
  }
  EXPECT_TRUE(g.shown("tableCode"));
  EXPECT_TRUE(g.shown("checkBtn"));
}

}  // namespace
}  // namespace baucua::test
