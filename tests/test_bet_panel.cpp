// The bet panel on "20192020": the bowl locks and settles the board, the
// panel's presses and keys change it, and what the panel shows follows it.
#include <gtest/gtest.h>

#include <optional>

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/controls.h"
#include "app/game/game.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "bet_board/round_json.h"
#include "bet_board/table_store.h"
#include "bet_panel/money_text.h"
#include "fair_support.h"
#include "support.h"

namespace baucua::test {
namespace {

using bets::Change;
using engine::Key;

// What the scene's tables told of their ends; a base, so that it is made
// before the world and outlives it.
struct Ends {
  std::vector<app::TableEnded> ends;
  app::RoundEvents events() {
    app::RoundEvents e;
    // The lambda keeps a pointer to this object, so a copied or moved Table would still report its
    // ends into the first one.
    e.ended = [this](const app::TableEnded& t) { ends.push_back(t); };
    return e;
  }
};

// The scene, started and stepped twice (its bowl closed). Given rounds,
// its table draws those faces, one Faces a round (DrawPlan); the tables of
// later loads of the scene use the top seeds of laterTables, in order.
struct Table : Ends, GameWorld {
  std::optional<DrawPlan> plan;

  Table() : GameWorld({}, events()) { start(); }
  explicit Table(const std::vector<fair::Faces>& rounds, const std::vector<fair::Digest>& laterTables = {})
      : GameWorld({}, events()), plan(std::in_place, rounds) {
    // The plan is a member, made after the GameWorld base, so its top seed cannot be queued before
    // this body runs. It has to be queued before start() loads the scene, because the table takes
    // its seed then; the seeds of later tables queue behind it.
    random.tops.push_back(plan->top);
    for (const fair::Digest& top : laterTables) random.tops.push_back(top);
    start();
  }
  void start() {
    load("20192020");
    frames(2);
  }
  BetPanelCtrl& panel() {
    // Looked up at each call and not kept, since a test may load the scene again and get another
    // panel. A scene without one throws, which fails the test with a message where a null would
    // crash it.
    BetPanelCtrl* p = app::betPanelOf(world);
    if (!p) throw std::logic_error("no bet panel");
    return *p;
  }
  const bets::Board& board() { return panel().board(); }
  std::string text(const char* name) { return obj(name).label.text; }
  // Presses play and waits out the move. When the bowl is open the press will close it and draw
  // the next round, so the player seed that gives the planned faces is set first. Example: with
  // two Faces planned, the first call opens round 1 with no seed set, and the second finds the
  // table at round 1 and sets the seed for round 2.
  void toggle() {
    if (plan && ctrl().isOpen()) {
      const std::string seed = plan->seedFor(ctrl().fairTable().round() + 1);
      if (!seed.empty() && !ctrl().setPlayerSeed(seed).empty()) throw std::logic_error("player seed refused: " + seed);
    }
    press(app::control::kPlay);
    frames(45);  // the slide, the jiggle and the next outcome
  }
  // Presses the control that the world binds to the key at this moment, and steps one frame even
  // when nothing is bound. What a key does can depend on the state: Enter opens the bowl or, once
  // there is a cursor, stakes at it.
  void key(Key k) {
    const std::string_view c = world.controlForKey(k);
    if (!c.empty()) world.queuePress(c);
    world.step(kDt);
  }
};

TEST(BetPanel, TheBowlLocksTheStakesAndTheOpenSettlesThem) {
  // Faces: the first outcome, then the one under the bowl after the close.
  Table t({{1, 0, 0}, /*next*/ {0, 0, 3}});
  EXPECT_TRUE(t.board().locked()) << "the scene starts with the bowl closed";
  EXPECT_FALSE(t.shown("betCanvas"));
  t.toggle();
  ASSERT_FALSE(t.board().locked());
  ASSERT_TRUE(t.board().lastSettlement()) << "the first open settles an empty table";
  ASSERT_TRUE(t.shown("betCanvas"));
  t.press("chip100");
  t.press("betBau");
  t.press("chip10");
  t.press("betCa");
  t.press("betNai");
  // 1000 less 100 on Bau and 10 each on Ca and Nai. A stake leaves the balance when it is placed,
  // not when the round settles.
  EXPECT_EQ(t.board().players()[0].balance, 880);
  EXPECT_EQ(t.text("cellTotalBau"), "100");
  EXPECT_TRUE(t.shown("cellMarkBau1"));
  EXPECT_FALSE(t.shown("cellMarkBau2"));
  EXPECT_FALSE(t.shown("cellMarkTom1"));

  t.toggle();  // closed: faces Bau Bau Ca come next
  EXPECT_TRUE(t.board().locked());
  EXPECT_EQ(t.panel().stakeFor(0, bets::kGa, 10), Change::Locked);
  EXPECT_FALSE(t.world.queuePress("betGa")) << "the panel is hidden while the bowl is closed";

  t.toggle();  // open
  const auto& s = *t.board().lastSettlement();
  EXPECT_EQ(s.faces, (bets::Faces{0, 0, 3}));
  // Two dice on Bau pay 200, one on Ca pays 10, and Nai loses its 10. The balance gets the 120
  // staked plus this net delta: 880 + 120 + 200 = 1200.
  EXPECT_EQ(s.players[0].delta, 200 + 10 - 10);
  EXPECT_EQ(t.board().players()[0].balance, 1200);
  EXPECT_FALSE(t.board().hasStakes());
  EXPECT_EQ(t.text("dealerLine"), "Nhà cái: " + signedText(-200));
  EXPECT_EQ(t.text("cellTotalBau"), "");
}

TEST(BetPanel, GainsReplaceTheNamesForAboutTwoSeconds) {
  Table t({{1, 1, 1}, {1, 1, 1}});
  t.toggle();
  t.press(app::control::kAddPlayer);
  ASSERT_EQ(t.panel().stakeFor(0, bets::kCua, 20), Change::Done);
  ASSERT_EQ(t.panel().stakeFor(1, bets::kBau, 10), Change::Done);
  t.toggle();
  // Pressed directly and not with toggle(), whose 45 frames would use up part of the time the
  // gains are shown.
  t.press(app::control::kPlay);  // the open
  // Three dice on Cua pay 3 x 20; the 10 on Bau matches none and is lost.
  EXPECT_EQ(t.text("seatName1"), "+60");
  // The sign is U+2212 in UTF-8, not a hyphen. The literal is split because a hex escape takes in
  // the hex digits that follow it, so the last byte and the 10 would run together in one literal.
  EXPECT_EQ(t.text("seatName2"), "\xE2\x88\x92" "10");
  EXPECT_NE(t.obj("seatName1").label.color, t.obj("seatName2").label.color);
  t.frames(int(1.5 / GameWorld::kDt));
  EXPECT_EQ(t.text("seatName1"), "+60");
  t.frames(int(0.6 / GameWorld::kDt));
  EXPECT_EQ(t.text("seatName1"), texts::seatName(1));
  EXPECT_EQ(t.text("seatName2"), texts::seatName(2));
  EXPECT_EQ(t.text("seatBalance1"), chipsText(1060));
}

TEST(BetPanel, PressesActForTheCurrentPlayer) {
  Table t;
  t.toggle();
  t.press(app::control::kAddPlayer);
  t.press(app::control::kAddPlayer);
  EXPECT_TRUE(t.shown("seat3"));
  EXPECT_FALSE(t.shown("seat4"));
  // Seats on screen count from 1, players on the board from 0: seat2 is player 1.
  t.press("seat2");
  EXPECT_EQ(t.board().current(), 1);
  EXPECT_EQ(t.pictureOf("seat2"), "seat_tile_current");
  EXPECT_EQ(t.pictureOf("seat1"), "seat_tile");
  t.press("chip50");
  t.press("betTom");
  t.press("betTom");
  t.press("betGa");
  // Two presses on one cell make two stakes and not one larger one, so undo takes back a single
  // press: 3 stakes become 2.
  EXPECT_EQ(t.board().players()[1].stakes.size(), 3u);
  EXPECT_TRUE(t.board().players()[0].stakes.empty());
  t.press(app::control::kUndo);
  EXPECT_EQ(t.board().players()[1].stakes.size(), 2u);
  t.press("seat1");
  t.press("betCua");
  t.press("seat2");
  t.press(app::control::kClear);
  EXPECT_TRUE(t.board().players()[1].stakes.empty());
  EXPECT_EQ(t.board().players()[0].stakes.size(), 1u) << "only the current player's stakes go";
  t.press(app::control::kRemovePlayer);
  EXPECT_EQ(t.board().playerCount(), 2);
  EXPECT_FALSE(t.shown("seat3"));
}

TEST(BetPanel, TopUpShowsOnlyAtZeroAndRebetPlacesLastRoundAgain) {
  Table t({{2, 2, 2}, {2, 2, 2}});
  t.toggle();
  EXPECT_FALSE(t.shown("topUpBtn"));
  // No chip has been pressed yet, so these go at the starting chip of 10: 10 x 10 and then 9 x 100
  // use up the 1000 exactly.
  for (int i = 0; i < 10; ++i) t.press("betBau");  // 10 x 10
  t.press("chip100");
  for (int i = 0; i < 9; ++i) t.press("betCua");
  EXPECT_EQ(t.board().players()[0].balance, 0);
  EXPECT_TRUE(t.shown("topUpBtn"));
  t.toggle();
  t.toggle();  // all lost on Tom
  EXPECT_EQ(t.board().players()[0].balance, 0);
  t.press(app::control::kRebet);
  EXPECT_FALSE(t.board().hasStakes()) << "nothing fits a balance of 0";
  t.press(app::control::kTopUp);
  EXPECT_EQ(t.board().players()[0].balance, 1000);
  EXPECT_EQ(t.board().players()[0].topUps, 1);
  EXPECT_FALSE(t.shown("topUpBtn"));
  t.press(app::control::kRebet);
  // The last round cost exactly 1000, so after one top-up the whole of it fits again and is placed
  // in the same order.
  EXPECT_EQ(t.board().players()[0].stakes, t.board().players()[0].lastRound);
}

TEST(BetPanel, ARefusedStakeShakesTheChipAndChangesNothing) {
  Table t;
  t.toggle();
  t.press("chip100");
  for (int i = 0; i < 10; ++i) t.press("betNai");
  const engine::Vec3 rest = t.obj("chip100").position;
  // A copy, not a reference, or the comparison after the press would hold the board against
  // itself.
  const auto before = t.board().players();
  t.press("betNai");
  EXPECT_EQ(t.board().players(), before);
  t.frames(2);
  EXPECT_NE(t.obj("chip100").position.x, rest.x) << "shaking";
  t.frames(20);
  EXPECT_EQ(t.obj("chip100").position, rest);
}

TEST(BetPanel, KeysChooseMoveStakeAndUndo) {
  Table t;
  t.key(Key::Enter);  // no cursor yet: Enter opens the bowl
  t.frames(40);
  ASSERT_FALSE(t.board().locked());
  t.press(app::control::kAddPlayer);
  t.key(Key::Digit2);
  EXPECT_EQ(t.board().current(), 1);
  t.key(Key::Digit5);
  EXPECT_EQ(t.board().current(), 1) << "no fifth player: nothing changes";
  EXPECT_FALSE(t.shown("cursor"));
  t.key(Key::Right);
  t.key(Key::Right);
  t.key(Key::Right);  // stops at the edge
  t.key(Key::Down);
  EXPECT_TRUE(t.shown("cursor"));
  EXPECT_EQ(t.panel().cursor(), bets::kNai);
  EXPECT_EQ(t.obj("cursor").position, t.obj("cellNai").position);
  t.key(Key::Enter);
  // From Nai, one left and one up is Cua. The keypad's Enter stakes like the other one.
  t.key(Key::Left);
  t.key(Key::Up);
  t.key(Key::KeypadEnter);
  EXPECT_EQ(t.board().players()[1].stakes, (std::vector<bets::Stake>{{bets::kNai, 10}, {bets::kCua, 10}}));
  t.key(Key::Backspace);
  EXPECT_EQ(t.board().players()[1].stakes, (std::vector<bets::Stake>{{bets::kNai, 10}}));
  EXPECT_EQ(t.world.sceneName(), "20192020") << "Backspace undoes here; Escape leaves";
  t.key(Key::Space);
  t.frames(40);
  EXPECT_TRUE(t.board().locked());
}

TEST(BetPanel, EveryControlOfTheOpenBoardIsATouchTarget) {
  Table t;
  t.toggle();
  t.press(app::control::kAddPlayer);
  for (int i = 0; i < 10; ++i) t.press("betBau");
  int controls = 0;
  t.world.forEachObject([&](engine::ObjectId id, const engine::Object& o) {
    // Skips what has no area to press: objects without a control or a press handler, hidden ones,
    // and those of width 0.
    if (o.control.empty() || !o.onPress || !t.world.isShown(id) || o.width == 0) return;
    ++controls;
    // 48 px at 540 x 960 is 48 / 50 world units.
    EXPECT_GE(o.width, 0.96f - 1e-4f) << o.name;
    EXPECT_GE(o.height, 0.96f - 1e-4f) << o.name;
  });
  // A floor of 18, so that the size checks above cannot pass by having looked at nothing.
  EXPECT_GE(controls, 2 + 2 + 4 + 4 + 6) << "seats, +/-, chips, actions, cells";
}

// Stakes belong to the table they were placed at: the next table's
// commitment did not exist when they were placed.
TEST(BetPanel, ATablesEndHandsEveryStakeBackAndTheNextTableStartsEmpty) {
  const struct {
    const char* left;
    bool close;  // the bowl closes over the stakes, and a round is drawn under it
  } cases[] = {{"under the closed bowl", true}, {"on the open board", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    // The next table's round 1 is Bau Bau Bau, which the stakes on Cua would lose to.
    const DrawPlan bauThrice({{0, 0, 0}});
    Table t({{5, 5, 5}, {0, 0, 0}}, {bauThrice.top});
    t.toggle();
    t.press("betBau");  // 10
    t.toggle();
    t.toggle();  // Bau Bau Bau: +30
    t.press("chip50");
    t.press("betCua");
    // With the bowl closed, the table ends with a round drawn but not opened, which the end
    // reports in unopened; on the open board there is none.
    if (c.close) t.toggle();
    t.press("back");
    t.frames(2);
    ASSERT_EQ(t.ends.size(), 1u);
    EXPECT_EQ(t.ends[0].unopened.has_value(), c.close);
    // Just the Cua stake is handed back. The 10 on Bau was settled when the bowl opened and is no
    // longer on the board.
    EXPECT_EQ(bets::betsJson(t.ends[0].refunded),
              nlohmann::json::parse(R"([{"player": ")" + texts::seatName(1) + R"(", "animal": "Cua", "amount": 50}])"));

    t.load("20192020");
    t.frames(2);
    EXPECT_FALSE(t.board().hasStakes()) << "a new table starts with an empty board";
    EXPECT_EQ(t.board().players()[0].balance, 1030);
    EXPECT_EQ(t.board().players()[0].lastRound, (std::vector<bets::Stake>{{bets::kBau, 10}})) << "for a rebet";
    t.toggle();
    // Had the 50 on Cua stayed on the board, Bau Bau Bau would take it here and leave 980.
    EXPECT_EQ(t.board().players()[0].balance, 1030) << "the new table's round 1 settles nothing";
  }
}

}  // namespace
}  // namespace baucua::test

namespace baucua::test {
namespace {

// A frame of the game loop with the player's input, as the window gives it.
struct Played {
  // Declared before game, since members are made in the order declared and the game's constructor
  // is given this and the log.
  ScriptedRandom random;
  RecordingLog log;
  app::Game game;
  explicit Played(const char* script, std::shared_ptr<bets::KeptTable> table = nullptr)
      : game([&] {
          app::GameSetup s;
          s.scene = "20192020";
          s.script = app::parseScript(script);
          s.table = std::move(table);
          return s;
        }(), random, log) {
    game.start();
    // One second of game time, so script lines at 0.5 and 0.9 have run when the constructor
    // returns, and one at 1.5 is still to come.
    frames(60);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step(1.0 / 60, {});
  }
  void input(std::vector<Key> keys, std::string text = {}, std::vector<std::string> presses = {}) {
    app::FrameInput in;
    in.keys = std::move(keys);
    in.text = std::move(text);
    in.presses = std::move(presses);
    game.step(1.0 / 60, in);
  }
  BetPanelCtrl& panel() { return *app::betPanelOf(game.world()); }
  // Reads the label on screen, not the board. While a name is edited the two differ: the label
  // shows the typed text with a _ after it.
  std::string shownName(int seat) {
    return game.world().at(game.world().findByName("seatName" + std::to_string(seat))).label.text;
  }
};

TEST(BetPanelNames, PressingTheCurrentSeatEditsTheNameWithTheKeysItTakes) {
  TestFolder folder;
  Played p("0.5 press play\n0.9 players 2\n", std::make_shared<bets::KeptTable>(folder.path.string(), nullptr, texts::seatNames()));
  ASSERT_FALSE(p.panel().board().locked());
  EXPECT_FALSE(p.game.wantsText());
  // Player 1 is already the current one, so one press starts the editing; another seat needs a
  // first press to be chosen.
  p.input({}, {}, {"seat1"});
  ASSERT_TRUE(p.panel().editing());
  EXPECT_TRUE(p.game.wantsText());
  EXPECT_EQ(p.shownName(1), texts::seatName(1) + "_");
  // The default name has 12 characters but more bytes in UTF-8, so 12 Backspaces leave nothing
  // only if each takes a whole character.
  p.input(std::vector<Key>(12, Key::Backspace));
  EXPECT_EQ(p.shownName(1), "_");
  EXPECT_TRUE(p.panel().board().players()[0].stakes.empty()) << "Backspace edits here, it does not undo";
  // Keys bound to controls type instead of pressing them.
  p.input({Key::M, Key::Digit2, Key::Space}, "Bà Tư 2");
  // The checks match the keys typed: M would have paused the sound, 2 chosen the second seat and
  // Space closed the bowl.
  EXPECT_FALSE(p.game.world().soundPaused());
  EXPECT_EQ(p.panel().board().current(), 0);
  EXPECT_TRUE(p.panel().board().lastSettlement().has_value());
  EXPECT_FALSE(p.panel().board().locked()) << "Space typed a space; the bowl stayed open";
  p.input({Key::Enter});
  EXPECT_FALSE(p.panel().editing());
  EXPECT_EQ(p.panel().board().players()[0].name, "Bà Tư 2");
  EXPECT_EQ(p.shownName(1), "Bà Tư 2");
  EXPECT_EQ(bets::loadTable(folder.path.string(), {}, texts::seatNames()).board.players()[0].name, "Bà Tư 2") << "saved at once";
}

TEST(BetPanelNames, ATakenOrEmptyNameIsRefusedAndEscapeKeepsTheOldOne) {
  Played p("0.5 press play\n0.9 players 2\n");
  p.input({}, {}, {"seat2"});
  p.input({}, {}, {"seat2"});
  ASSERT_TRUE(p.panel().editing());
  p.input(std::vector<Key>(12, Key::Backspace));
  p.input({}, "Người chơi 1");
  p.input({Key::Enter});
  EXPECT_TRUE(p.panel().editing()) << "player 1 has that name";
  p.input(std::vector<Key>(20, Key::Backspace));
  // Pressing the seat again tries to keep the name, as Enter does.
  p.input({}, {}, {"seat2"});
  EXPECT_TRUE(p.panel().editing()) << "an empty name";
  p.input({}, std::string(30, 'x'));
  EXPECT_EQ(p.shownName(2), std::string(bets::kMaxNameLength, 'x') + "_");
  p.input({Key::Escape});
  EXPECT_FALSE(p.panel().editing());
  EXPECT_EQ(p.panel().board().players()[1].name, texts::seatName(2));
  EXPECT_EQ(p.game.world().sceneName(), "20192020") << "Escape left the name, not the table";
}

// A name kept with spaces at either end is kept without them, and a name
// refused says why on the line under the board until the editing ends.
TEST(BetPanelNames, ARefusedNameSaysWhyUnderTheBoardAndAKeptOneIsTrimmed) {
  Played p("0.5 press play\n0.9 players 2\n");
  auto line = [&] { return p.game.world().at(p.game.world().findByName("dealerLine")).label.text; };
  const std::string dealer = line();
  ASSERT_EQ(dealer, texts::format(texts::Text::DealerLine, {"0"})) << "the first open settled an empty table";
  const struct {
    std::string typed;
    std::string says;  // empty: kept
  } cases[]{
      {"   ", std::string(texts::text(texts::Text::NameBlank))},
      {texts::seatName(1) + " ", texts::format(texts::Text::NameTaken, {texts::seatName(1)})},
      {"  " + texts::seatName(1), texts::format(texts::Text::NameTaken, {texts::seatName(1)})},
      {"  Lan  ", ""},
  };
  p.input({}, {}, {"seat2"});
  for (const auto& c : cases) {
    SCOPED_TRACE('"' + c.typed + '"');
    p.input({}, {}, {"seat2"});
    ASSERT_TRUE(p.panel().editing());
    p.input(std::vector<Key>(30, Key::Backspace));
    p.input({}, c.typed);
    p.input({Key::Enter});
    EXPECT_EQ(p.panel().editing(), !c.says.empty());
    // The message gives the taken name without the typed spaces: the name is trimmed before it is
    // compared.
    EXPECT_EQ(line(), c.says.empty() ? dealer : c.says);
    if (p.panel().editing()) p.input({Key::Escape});
    EXPECT_EQ(line(), dealer) << "the line goes with the editing";
  }
  EXPECT_EQ(p.panel().board().players()[1].name, "Lan");
}

// A stake above the balance, or under the closed bowl, says why on the line
// under the board, for a press as for a script's bet; the next change
// done, or the bowl moving, gives the line back to the dealer.
TEST(BetPanelNames, ARefusedStakeSaysWhyUntilTheNextChange) {
  Played p("0.5 press play\n");
  auto line = [&] { return p.game.world().at(p.game.world().findByName("dealerLine")).label.text; };
  const std::string dealer = line();
  for (int i = 0; i < 9; ++i) ASSERT_EQ(p.panel().stakeFor(0, bets::kGa, 100), Change::Done);
  EXPECT_EQ(p.panel().stakeFor(0, bets::kGa, 50), Change::Done);
  p.input({}, {}, {"chip100"});
  p.input({}, {}, {"betBau"});
  EXPECT_EQ(line(), texts::format(texts::Text::StakeShort, {"50", "100"}));
  p.input({}, {}, {app::control::kUndo});  // the 50 back: 100 left
  EXPECT_EQ(line(), dealer);
  EXPECT_EQ(p.panel().stakeFor(0, bets::kCa, 100), Change::Done);
  EXPECT_EQ(p.panel().stakeFor(0, bets::kCa, 100), Change::ShortBalance);
  EXPECT_EQ(line(), texts::format(texts::Text::StakeShort, {"0", "100"}));
  // A refusal of this kind leaves the line as it was, with the message of the one before.
  EXPECT_EQ(p.panel().stakeFor(0, bets::kCa, 7), Change::NotAChip);
  EXPECT_EQ(line(), texts::format(texts::Text::StakeShort, {"0", "100"})) << "only the reasons a player can meet";
  p.input({}, {}, {app::control::kPlay});  // the close
  // The balance is 0 here as well, so the answer Locked shows that the bowl is looked at before
  // the balance.
  EXPECT_EQ(p.panel().stakeFor(0, bets::kCa, 10), Change::Locked);
  EXPECT_EQ(line(), texts::text(texts::Text::StakeLocked));
  p.frames(60);
  p.input({}, {}, {app::control::kPlay});  // the open settles
  EXPECT_TRUE(p.panel().note().empty());
  EXPECT_NE(line(), texts::text(texts::Text::StakeLocked));
}

TEST(BetPanelNames, TheCloseOfTheBowlEndsTheEditing) {
  Played p("0.5 press play\n1.5 press play\n");
  p.input({}, {}, {"seat1"});
  p.input({}, "Lan");
  ASSERT_TRUE(p.panel().editing());
  // The game is a little past 1 s here, so the script's second press, at 1.5 s, falls in these
  // frames and closes the bowl.
  p.frames(60);
  EXPECT_FALSE(p.panel().editing());
  EXPECT_EQ(p.panel().board().players()[0].name, texts::seatName(1));
}

}  // namespace
}  // namespace baucua::test

namespace baucua::test {
namespace {

TEST(BetPanelSaves, EveryChangeOfPlayersAndEveryTopUpIsOnDiskAtOnce) {
  TestFolder folder;
  const std::string dir = folder.path.string();
  Played p("0.5 press play\n", std::make_shared<bets::KeptTable>(dir, nullptr, texts::seatNames()));
  // Loads the folder afresh at each call, so it gives what a restart would find, not what the
  // panel holds.
  auto saved = [&] { return bets::loadTable(dir, {}, texts::seatNames()).board; };
  p.input({}, {}, {app::control::kAddPlayer});
  EXPECT_EQ(saved().playerCount(), 2);
  p.input({}, {}, {"seat2"});
  p.input({}, {}, {app::control::kRemovePlayer});
  EXPECT_EQ(saved().playerCount(), 1);
  ASSERT_EQ(p.panel().setPlayerCount(4), Change::Done);
  EXPECT_EQ(saved().playerCount(), 4);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(p.panel().stakeFor(3, bets::kGa, 100), Change::Done);
  EXPECT_EQ(saved().players()[3].balance, 1000) << "a stake alone writes nothing";
  ASSERT_EQ(p.panel().topUpFor(3), Change::Done);
  EXPECT_EQ(saved().players()[3].topUps, 1);
  // The top-up writes a balance of 0 + 1000 together with the stakes of 1000, and loading returns
  // those to the player: 2000.
  EXPECT_EQ(saved().players()[3].balance, 2000) << "the saved stakes come back at a load";
}

}  // namespace
}  // namespace baucua::test
