// What a phone's own parts hand the game and what the game tells them: a
// text box's whole text for the field being edited and where that field
// is, the play button a shake presses, whether a round is in play, and
// decorations that stand still for reduced motion.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/game/game.h"
#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/controls.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/scene_registry.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "dice_table/turn_ctrl.h"
#include "fair/round.h"
#include "support.h"

namespace baucua::test {
namespace {

using engine::Key;

constexpr int kSettleFrames = 60;  // longer than any move of the bowl

struct Played {
  ScriptedRandom random;
  RecordingLog log;
  app::Game game;
  explicit Played(const char* scene, bool still = false) : game(setup(scene, still), random, log) { game.start(); }
  static app::GameSetup setup(const char* scene, bool still) {
    app::GameSetup s;
    s.scene = scene;
    s.scenes.stillDecorations = still;
    return s;
  }
  void step(app::FrameInput in = {}, int frames = 1) {
    for (int i = 0; i < frames; ++i) game.step(1.0 / 60, i == 0 ? in : app::FrameInput{});
  }
  void press(const char* control, int frames = 1) {
    app::FrameInput in;
    in.presses = {control};
    step(in, frames);
  }
  // The box's answer: its whole text and Enter, or Escape.
  void answer(std::optional<std::string> kept) {
    app::FrameInput in;
    in.draft = kept;
    in.keys = {kept ? Key::Enter : Key::Escape};
    step(in);
  }
  TurnCtrl& turn() {
    TurnCtrl* found = nullptr;
    game.world().forEachObject([&](engine::ObjectId id, const engine::Object&) {
      if (!found) found = game.world().behaviour<TurnCtrl>(id);
    });
    return *found;
  }
  const bets::Board& board() { return app::betPanelOf(game.world())->board(); }
  // The table with the bowl up and still: the first open.
  void openBowl() { press(app::control::kPlay, kSettleFrames); }
  void editName() { press("seat1", 2); }
  void editSeed() {
    press("check");
    press(app::FairView::kSeedField);
  }
};

// The text box hands over its whole text, which replaces the draft as the
// keys typed one by one would have left it; Escape keeps what was there.
TEST(TextBox, ItsWholeTextReplacesTheDraftAndEnterKeepsIt) {
  const std::string e = "\xe1\xba\xbf";  // ế: 3 bytes
  const std::string seat = texts::seatName(1);
  struct Case {
    const char* what;
    bool seed;                        // the player seed; else the first player's name
    std::optional<std::string> box;   // none: given up
    std::string kept;
  } cases[] = {
      {"a name in Vietnamese", false, "Bà Tư Hà Nội", "Bà Tư Hà Nội"},
      {"a name longer than a seat takes", false, std::string(30, 'x'), std::string(bets::kMaxNameLength, 'x')},
      {"a name given up", false, std::nullopt, seat},
      {"a seed composed by an input method", true, "T" + e + "t 2027", "T" + e + "t 2027"},
      {"a seed longer than a seed holds: whole letters", true, [&] { std::string s; for (int i = 0; i < 23; ++i) s += e; return s; }(),
       [&] { std::string s; for (int i = 0; i < 21; ++i) s += e; return s; }()},
      {"a seed that is not UTF-8", true, std::string("ab\xff"), ""},
      {"a seed given up", true, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Played p(app::kScene2019);
    p.openBowl();
    c.seed ? p.editSeed() : p.editName();
    ASSERT_TRUE(p.game.wantsText());
    const std::optional<app::TextField> field = p.game.textField();
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(field->text, c.seed ? "" : seat) << "the box starts with the draft";
    p.answer(c.box);
    EXPECT_FALSE(p.game.wantsText());
    EXPECT_FALSE(p.game.textField().has_value());
    EXPECT_EQ(c.seed ? p.turn().fairTable().playerSeed() : p.board().players()[0].name, c.kept);
  }
}

// The field's rectangle is the one the world draws and presses: the seat
// being renamed, or the seed field of the check view.
TEST(TextBox, TheFieldIsWhereTheWorldDrawsIt) {
  for (const bool seed : {false, true}) {
    SCOPED_TRACE(seed ? "the seed field" : "a seat");
    Played p(app::kScene2019);
    p.openBowl();
    seed ? p.editSeed() : p.editName();
    const std::optional<app::TextField> f = p.game.textField();
    ASSERT_TRUE(f.has_value());
    engine::World& w = p.game.world();
    const engine::Object& o = w.at(w.findByName(seed ? "seedField" : "seat1"));
    EXPECT_FLOAT_EQ(f->centre.x, o.position.x);
    EXPECT_FLOAT_EQ(f->centre.y, o.position.y);
    EXPECT_FLOAT_EQ(f->width, o.width * std::abs(o.scale.x));
    EXPECT_FLOAT_EQ(f->height, o.height * std::abs(o.scale.y));
    EXPECT_GT(f->width, f->height) << "a field is a line of text";
  }
}

// A shake is the play button only while the bowl is up and still: it then
// closes and shakes the bowl, never opens it. A round is in play from the
// first stake until the bowl is up and still again.
TEST(PhoneParts, AShakeClosesTheOpenBowlAndARoundIsInPlayFromTheFirstStake) {
  Played menu(app::kMenuScene);
  menu.step();
  EXPECT_EQ(menu.game.shakeControl(), "") << "the menu has no bowl";
  EXPECT_TRUE(menu.game.calm());

  Played p(app::kScene2019);
  p.step();
  EXPECT_EQ(p.game.shakeControl(), "") << "the bowl is closed: a shake does not open it";
  EXPECT_FALSE(p.game.calm());
  p.press(app::control::kPlay, 2);
  EXPECT_EQ(p.game.shakeControl(), "") << "the bowl is still moving";
  EXPECT_FALSE(p.game.calm());
  p.step({}, kSettleFrames);
  EXPECT_EQ(p.game.shakeControl(), app::control::kPlay);
  EXPECT_TRUE(p.game.calm()) << "the bowl is up, no stake down";

  p.editName();
  EXPECT_EQ(p.game.shakeControl(), "") << "a name is being edited";
  EXPECT_FALSE(p.game.calm());
  p.answer(std::nullopt);
  p.press("check");
  EXPECT_EQ(p.game.shakeControl(), "") << "the check view is up";
  p.press("check");

  p.press("chip10");
  p.press("betCa");
  ASSERT_TRUE(p.board().hasStakes());
  EXPECT_FALSE(p.game.calm()) << "a stake is down";
  EXPECT_EQ(p.game.shakeControl(), app::control::kPlay);
  p.press(std::string(p.game.shakeControl()).c_str(), kSettleFrames);
  EXPECT_FALSE(p.turn().isOpen()) << "the shake closed the bowl";
  EXPECT_TRUE(p.board().locked());
}

// For reduced motion the wanderers and the ornaments of every scene stand
// where the scene put them; without it they move. The watch view is a
// plain panel with none.
TEST(PhoneParts, ReducedMotionStillsEveryScenesDecorations) {
  for (const app::SceneEntry& entry : app::sceneList()) {
    if (std::string_view(entry.name) == app::kWatchScene || std::string_view(entry.name) == app::kGuestScene) continue;
    for (const bool still : {false, true}) {
      SCOPED_TRACE(std::string(entry.name) + (still ? ", reduced motion" : ", moving"));
      Played p(entry.name, still);
      engine::World& w = p.game.world();
      struct Pose {
        engine::ObjectId id;
        engine::Vec3 at;
        float turned;
      };
      std::vector<Pose> start;
      w.forEachObject([&](engine::ObjectId id, const engine::Object& o) {
        if (o.tag == "decoration") start.push_back({id, o.position, o.rotationZ});
      });
      p.step({}, 120);
      int moved = 0;
      for (const Pose& s : start) {
        const engine::Object& o = w.at(s.id);
        if (std::hypot(o.position.x - s.at.x, o.position.y - s.at.y) > 1e-5 || std::abs(o.rotationZ - s.turned) > 1e-4) ++moved;
      }
      if (still)
        EXPECT_EQ(moved, 0);
      else
        EXPECT_GT(moved, 0);
    }
  }
}

}  // namespace
}  // namespace baucua::test
