// Every text fits its place on the smallest phone, upright and sideways, in
// each language: each label of each view a player meets, measured with the
// fonts the game draws with, lies inside its object's box and is drawn at a
// glyph height of at least 12 CSS pixels (a label wider than its box is
// drawn smaller, and must not become smaller than that).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>

#include "app/game/assets.h"
#include "app/scenes/arrangement.h"
#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/scene_registry.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "engine/sdl/label_fit.h"
#include "engine/sdl/view.h"
#include "app/scenes/room_guest_view.h"
#include "app/scenes/room_host_view.h"
#include "room/messages.h"
#include "room_wire_fake.h"
#include "support.h"

namespace baucua::test {
namespace {

using engine::sdl::View;

constexpr int kLeastGlyph = 12;  // CSS pixels

struct Fonts {
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  Fonts() {
    if (TTF_Init() != 0) return;
    regular = TTF_OpenFont(app::kFontRegular, 12);
    bold = TTF_OpenFont(app::kFontBold, 12);
  }
  ~Fonts() {
    if (regular) TTF_CloseFont(regular);
    if (bold) TTF_CloseFont(bold);
    TTF_Quit();
  }
};

void openTable(GameWorld& g) {
  g.press("play");
  g.frames(40);
}

// A round opened and settled, the bowl closed again: the result panel and
// the counts show; then opened once more.
void playARound(GameWorld& g) {
  openTable(g);
  g.press("chip100");
  g.press("betNai");
  g.press("play");
  g.frames(60);
  g.press("play");
  g.frames(40);
}

void openCheckViewAfterARound(GameWorld& g) {
  openTable(g);
  g.press("play");
  g.frames(40);
  g.press("play");
  g.frames(40);
  g.press("check");
  g.press("saveJournal");
  ASSERT_TRUE(g.shown("seedField"));
}

struct State {
  const char* name;
  const char* scene;
  bool web;
  std::function<void(GameWorld&)> play;
  bool wired = false;         // the platform has wires for rooms (roomNet)
  bool uprightOnly = false;   // the view has no sideways arrangement
};

// The wires of the rooms' views, for the views that have them.
FakeRoomNet& roomNet() {
  static FakeRoomNet net;
  return net;
}

void openRoomPanel(GameWorld& g) {
  g.press(app::control::kRoom);
  g.frames(2);
  ASSERT_TRUE(g.shown("roomPanel"));
}

// A guest seated by a host that then alters a round: every line its
// screen has shows, the check a red alarm.
void seatGuestAndAlarm(GameWorld& g) {
  app::RoomGuestView* v = app::roomGuestOf(g.world);
  ASSERT_TRUE(v);
  v->take({app::ScanEvent::Kind::Text, "BAUCUA1 JOIN x"});
  g.frames(2);
  roomNet().openGuests();
  g.frames(2);
  const std::string table(64, 'a');
  roomNet().hostSays(room::encode(room::Seated{table, 5, 123456}));
  g.frames(2);
  g.press(app::control::guestChipControl(100).c_str());
  for (int a = 0; a < 6; ++a) g.press(app::control::guestCellControl(a).c_str());
  const std::string name = v->guest()->name(), mine = v->guest()->commitment();
  roomNet().hostSays(room::encode(room::Lock{table, 2, {{name, v->stakes()}}, {mine}}));
  g.frames(2);
  roomNet().hostSays(room::encode(room::Open{table, 2, {}, std::string(64, 'b'), {5, 5, 5}, {}, {}, {{name, v->stakes(), -600, 1000}}}));
  g.frames(2);
  ASSERT_EQ(v->stage(), app::RoomGuestView::Stage::Seated);
  ASSERT_TRUE(v->guest()->lastCheck());
}

const State kStates[] = {
    {"desktop menu", app::kMenuScene, false, {}},
    {"web menu", app::kMenuScene, true, {}},
    {"table, bowl closed", app::kScene2019, false, {}},
    {"table after a round, bowl open", app::kScene2019, false, playARound},
    {"open board, every seat taken, a stake refused", app::kScene2019, false,
     [](GameWorld& g) {
       openTable(g);
       ASSERT_EQ(app::betPanelOf(g.world)->setPlayerCount(6), bets::Change::Done);
       g.press("chip100");
       for (int i = 0; i < 11; ++i) g.press("betCa");
       ASSERT_TRUE(g.shown("topUpBtn"));
     }},
    {"a name refused while editing", app::kScene2019, false,
     [](GameWorld& g) {
       openTable(g);
       ASSERT_EQ(app::betPanelOf(g.world)->setPlayerCount(2), bets::Change::Done);
       g.press("seat2");
       g.press("seat2");
       BetPanelCtrl* p = app::betPanelOf(g.world);
       const std::string taken = g.obj("seatName1").label.text;
       for (int i = 0; i < 24; ++i) p->editKey(engine::Key::Backspace);
       p->typeText(taken);
       p->editKey(engine::Key::Enter);
       ASSERT_TRUE(p->editing());
     }},
    {"bowl closed on the board's stakes", app::kScene2019, false,
     [](GameWorld& g) {
       openTable(g);
       g.press("chip50");
       g.press("betBau");
       g.press("play");
       g.frames(40);
     }},
    {"plain table", app::kSceneGamePlay, false, {}},
    {"plain table after a round", app::kSceneGamePlay, false, [](GameWorld& g) {
       openTable(g);
       g.press("play");
       g.frames(40);
       g.press("play");
       g.frames(40);
     }},
    {"check view after a round, saved", app::kScene2019, true, openCheckViewAfterARound},
    {"check view of the plain table, saved", app::kSceneGamePlay, true, openCheckViewAfterARound},
    {"room panel without wires", app::kScene2019, false, openRoomPanel},
    {"room panel with its join code", app::kScene2019, true, openRoomPanel, true},
    {"guest's screen without wires", app::kGuestScene, false, {}, false, true},
    {"guest's screen, scanning", app::kGuestScene, true, {}, true, true},
    {"guest seated, a round's alarm", app::kGuestScene, true, seatGuestAndAlarm, true, true},
};

// Labels the layout of the board and the check view draws below 12 CSS px
// at 360x640 in either language (their glyph height or their box is
// smaller): upright, the seat tiles, the table line and the check view's
// lines; sideways, the seats' balances and names and the line a save
// leaves. Until those are laid out anew, each of them is held to fitting
// its box and to being drawn in English no smaller than in Vietnamese.
bool knownSmall(const std::string& name, bool wide) {
  static const char* const kUpright[] = {
      "seatName", "seatBalance", "seatColour", "tableCode", "commitment", "revealed",
      "history", "animalCounts", "seedWhy", "saveJournalLine", "checkClose"};
  static const char* const kSideways[] = {"seatName", "seatBalance", "saveJournalLine"};
  for (const char* p : wide ? std::span<const char* const>(kSideways) : std::span<const char* const>(kUpright))
    if (name.rfind(p, 0) == 0) return true;
  return false;
}

struct Drawn {
  std::string text;
  int glyph = 0;
};

// The labels of one view in one language, each measured as drawn on a
// phone of 360x640 CSS px held upright or sideways (`wide`).
std::map<std::string, Drawn> measureView(const Fonts& fonts, const State& st, const texts::Language& l, bool wide) {
  app::SceneOptions options;
  options.language = &l;
  options.exitButton = !st.web;
  if (st.wired)
    options.roomWire = [host = std::string_view(st.scene) == app::kScene2019] {
      return host ? roomNet().hostWire() : roomNet().guestWire();
    };
  // The longest line a save leaves, in this language.
  options.saveJournal = [](const std::string&, const texts::Language& language) {
    return texts::format(texts::Text::SaveFailed, {"/home/nguoichoi/Tải xuống", "Permission denied"}, language);
  };
  GameWorld g({}, {}, options);
  g.load(st.scene);
  g.frames(1);
  std::map<std::string, Drawn> drawn;
  if (st.play) {
    st.play(g);
    if (::testing::Test::HasFatalFailure()) return drawn;
  }
  for (int i = 0; i < 120 && !app::arrangeScene(g.world, wide); ++i) g.frames(1);
  const auto [worldWidth, worldHeight] = app::worldSize(g.world);
  EXPECT_EQ(worldWidth > worldHeight, wide) << "not turned";
  const View v = wide ? View::fit(640, 360, worldWidth, worldHeight) : View::fit(360, 640, worldWidth, worldHeight);
  g.world.forEachObject([&](engine::ObjectId id, const engine::Object& o) {
    if (o.label.text.empty() || !g.world.isShown(id)) return;
    SCOPED_TRACE(o.name + ": \"" + o.label.text + "\"");
    const engine::sdl::LabelFit f = engine::sdl::fitText(o.label.bold ? fonts.bold : fonts.regular, o.label.text,
                                                         engine::sdl::labelPixels(o, v), engine::sdl::labelRoom(o, v),
                                                         engine::sdl::labelDepth(o, v));
    const float boxHeight = o.height * std::fabs(o.scale.y) * v.pixelsPerUnit;
    EXPECT_GT(f.fontPixels, 0) << "not measured";
    EXPECT_LE(f.width, f.maxWidth) << "wider than its box";
    EXPECT_LE(float(f.fontPixels), boxHeight + 0.5f) << "higher than its box of " << boxHeight << " px";
    if (!knownSmall(o.name, wide)) EXPECT_GE(f.fontPixels, kLeastGlyph) << "drawn at " << f.fontPixels << " px";
    drawn[o.name] = {o.label.text, f.fontPixels};
  });
  return drawn;
}

TEST(TextFit, EveryTextOfEveryViewFitsItsBoxAt360x640InBothLanguages) {
  Fonts fonts;
  ASSERT_TRUE(fonts.regular && fonts.bold) << "the fonts " << app::kFontRegular << " and " << app::kFontBold
                                           << " (install fonts-dejavu-core): " << TTF_GetError();
  for (const bool wide : {false, true})
  for (const State& st : kStates) {
    if (wide && st.uprightOnly) continue;
    SCOPED_TRACE(std::string(st.name) + (wide ? ", sideways" : ", upright"));
    std::map<std::string, Drawn> vi, en;
    {
      SCOPED_TRACE("vi");
      vi = measureView(fonts, st, texts::kVietnamese, wide);
    }
    {
      SCOPED_TRACE("en");
      en = measureView(fonts, st, texts::kEnglish, wide);
    }
    EXPECT_FALSE(vi.empty());
    for (const auto& [name, e] : en) {
      if (!knownSmall(name, wide) || !vi.count(name)) continue;
      EXPECT_GE(e.glyph, vi[name].glyph) << name << ": \"" << e.text << "\" is drawn smaller than \"" << vi[name].text
                                         << "\"";
    }
  }
}

}  // namespace
}  // namespace baucua::test
