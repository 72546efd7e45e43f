// The window: where the world lands on the screen, which control a click
// finds, and the real program under a private X server (screenshots of
// every scene, letterboxing, a scripted press) and its one-line refusals.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <set>
#include <unordered_set>
#include <vector>

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/decorations.h"
#include "app/script/dump.h"
#include "app/scenes/scene_registry.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/view.h"
#include "fair/encoding.h"
#include "fair/qr_text.h"
#include "fair/round.h"
#include <nlohmann/json.hpp>
#include "program.h"
#include "support.h"

namespace baucua::test {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;
using engine::sdl::Point;
using engine::sdl::View;

// ---- The mapping, without a display

TEST(Window, ViewKeepsTheWorldsShapeAndLetterboxesTheRest) {
  struct Case {
    int w, h;
    float ppu, left, top;
  } cases[] = {
      {540, 960, 50, 0, 0},             // the default window: exact fit
      {1080, 1920, 100, 0, 0},          // the reference size
      {800, 800, 800 / 19.2f, 175, 0},  // square: bars left and right
      {360, 900, 360 / 10.8f, 0, 130},  // tall: bars top and bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const View v = View::fit(c.w, c.h, 10.8f, 19.2f);
    EXPECT_NEAR(v.pixelsPerUnit, c.ppu, 1e-3);
    EXPECT_NEAR(v.left, c.left, 1e-2);
    EXPECT_NEAR(v.top, c.top, 1e-2);
    // The world's corners land on the picture's corners, y up.
    const Point topLeft = v.toPixels({-5.4f, 9.6f, 0});
    const Point bottomRight = v.toPixels({5.4f, -9.6f, 0});
    EXPECT_NEAR(topLeft.x, c.left, 1e-2);
    EXPECT_NEAR(topLeft.y, c.top, 1e-2);
    EXPECT_NEAR(bottomRight.x, c.w - c.left, 1e-2);
    EXPECT_NEAR(bottomRight.y, c.h - c.top, 1e-2);
    const Point back = v.toWorld(v.toPixels({1.25f, -3.5f, 0}));
    EXPECT_NEAR(back.x, 1.25f, 1e-4);
    EXPECT_NEAR(back.y, -3.5f, 1e-4);
    EXPECT_TRUE(v.showsWorld({float(c.w) / 2, float(c.h) / 2}));
    EXPECT_EQ(v.showsWorld({c.left - 1, c.top - 1}), false);
  }
}

struct Bare {
  ScriptedRandom random;
  RecordingLog log;
  World world{random, log};
};

ObjectId control(World& w, const char* name, Vec3 at, float width, float height, int layer, Vec3 scale = {1, 1, 1}) {
  ObjectId id = w.create(name);
  engine::Object& o = w.at(id);
  o.position = at;
  o.width = width;
  o.height = height;
  o.layer = layer;
  o.scale = scale;
  w.bind(id, name, [] {});
  return id;
}

TEST(Window, APointFindsTheTopmostShownControlUnderIt) {
  Bare b;
  World& w = b.world;
  control(w, "high", {1, 0, 0}, 2, 2, 5);
  control(w, "low", {0, 0, 0}, 4, 4, 1);  // made later, but on a lower layer
  control(w, "tieFirst", {-3, 3, 0}, 2, 2, 3);
  control(w, "tieLast", {-3, 3, 0}, 2, 2, 3);
  control(w, "mirrored", {-3, -3, 0}, 1, 1, 1, {-2, 1, 1});  // 2 wide, whatever the sign
  ObjectId panel = w.create("panel");
  w.at(panel).isPanel = true;
  w.at(panel).shown = false;
  w.at(control(w, "inHiddenPanel", {3, -3, 0}, 2, 2, 9)).parent = panel;
  ObjectId cover = w.create("picture on top, no control");
  w.at(cover).position = {0, 0, 0};
  w.at(cover).width = w.at(cover).height = 10;
  w.at(cover).layer = 99;

  struct Case {
    Point at;
    const char* expected;  // empty: no control
  } cases[] = {
      {{0.5f, 0}, "high"},       {{-1.5f, 0}, "low"},     {{1.99f, 0.99f}, "high"},
      {{-3, 3}, "tieLast"},      {{-3.9f, -3}, "mirrored"}, {{-4.1f, -3}, ""},
      {{3, -3}, ""},             {{5, 5}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
    const engine::Object* o = w.get(engine::sdl::controlAt(w, c.at));
    EXPECT_EQ(o ? o->control : std::string(), c.expected);
  }
}

TEST(Window, EveryControlOfEverySceneIsFoundAtItsOwnCentre) {
  for (const app::SceneEntry& entry : app::sceneList()) {
    const char* scene = entry.name;
    GameWorld g;
    g.load(scene);
    g.frames(2);
    const View v = View::fit(540, 960, app::kViewWidth, app::kViewHeight);
    int controls = 0;
    g.world.forEachObject([&](ObjectId id, const engine::Object& o) {
      if (o.control.empty() || !o.onPress || !g.world.isShown(id)) return;
      if (o.width == 0 || o.height == 0) return;  // pressed by keys only
      ++controls;
      SCOPED_TRACE(std::string(scene) + " " + o.name);
      const Point pixel = v.toPixels(o.position);
      EXPECT_EQ(engine::sdl::controlAt(g.world, v.toWorld(pixel)), id);
    });
    EXPECT_GT(controls, 0) << scene;
  }
}

// "20192020" with its bowl open and the board's every seat taken.
void openBoardWithSixSeats(GameWorld& g) {
  g.press("play");
  g.frames(40);
  ASSERT_EQ(app::betPanelOf(g.world)->setPlayerCount(6), bets::Change::Done);
}

// Turns the active scene, once no animation runs.
void turn(GameWorld& g, bool landscape) {
  for (int i = 0; i < 120 && !app::arrangeScene(g.world, landscape); ++i) g.frames(1);
  ASSERT_EQ(app::worldSize(g.world).first > app::worldSize(g.world).second, landscape);
}

View fitScene(const GameWorld& g, int w, int h) {
  const auto [ww, wh] = app::worldSize(g.world);
  return View::fit(w, h, ww, wh);
}

// Touch screens, upright and sideways: every shown control at least a
// fingertip (48 CSS pixels) wide and high and inside the view, on the
// narrowest phones and on tablets, in each view a player meets: every
// scene as it loads, with the desktop's menu and the web's (no exit
// button), the open board with every seat taken and the check view. The
// words read at 12 CSS pixels or more: every word sideways, and upright on
// a phone 360 px wide the seats' names and the check view.
TEST(Window, EveryControlIsAFingertipWideOnPhonesAndTablets) {
  constexpr float kFingertip = 48, kLetters = 12;  // CSS pixels
  struct Screen {
    const char* name;
    int w, h;  // CSS pixels
  } screens[] = {{"small phone", 360, 640},         {"narrow tall phone", 360, 800}, {"tall phone", 390, 844},
                 {"tablet", 768, 1024},             {"tall phone sideways", 844, 390},
                 {"small phone sideways", 640, 360}, {"tablet sideways", 1024, 768}};
  app::SceneOptions web;  // a page: no exit, a saver for the check view's button
  web.exitButton = false;
  web.saveJournal = [](const std::string&, const texts::Language&) { return std::string("saved"); };
  auto openCheckView = [](GameWorld& g) {
    g.press("play");
    g.frames(40);
    g.press("play");
    g.frames(40);
    g.press("check");
    ASSERT_TRUE(g.shown("saveJournalBtn"));
    ASSERT_TRUE(g.shown("seedField"));
  };
  struct State {
    const char* name;
    const char* scene;
    app::SceneOptions options;
    std::function<void(GameWorld&)> play;
  } states[] = {
      {"desktop menu", app::kMenuScene, {}, {}},
      {"web menu", app::kMenuScene, web, {}},
      {"table", app::kScene2019, {}, {}},
      {"plain table", app::kSceneGamePlay, {}, {}},
      {"open board, every seat taken, a balance spent", app::kScene2019, {},
       [](GameWorld& g) {
         openBoardWithSixSeats(g);
         g.press("chip100");
         for (int i = 0; i < 10; ++i) g.press("betCa");
         ASSERT_TRUE(g.shown("topUpBtn"));
       }},
      {"check view after a round, with the web's save", app::kScene2019, web, openCheckView},
      {"check view of the plain table, with the web's save", app::kSceneGamePlay, web, openCheckView},
  };
  for (const State& st : states) {
    SCOPED_TRACE(st.name);
    GameWorld g({}, {}, st.options);
    g.load(st.scene);
    g.frames(1);
    if (st.play) st.play(g);
    const ObjectId checkView = g.world.findByName("checkView");
    bool exitShown = false;
    int controls = 0, words = 0;
    for (const Screen& s : screens) {
      const bool wide = s.w > s.h;
      ASSERT_NO_FATAL_FAILURE(turn(g, wide));
      const View v = fitScene(g, s.w, s.h);
      g.world.forEachObject([&](ObjectId id, const engine::Object& o) {
        if (!g.world.isShown(id)) return;
        SCOPED_TRACE(o.name + " on a " + s.name);
        const bool mustRead = wide || (s.w == 360 && (o.name.starts_with("seatName") || o.parent == checkView));
        if (!o.label.text.empty() && mustRead) {
          ++words;
          EXPECT_GE(o.label.height * std::fabs(o.scale.y) * v.pixelsPerUnit, kLetters - 1e-3f);
        }
        exitShown |= o.control == "exit";
        // Controls of no size answer keys only.
        if (o.control.empty() || !o.onPress || o.width == 0) return;
        ++controls;
        const float w = o.width * std::fabs(o.scale.x), h = o.height * std::fabs(o.scale.y);
        EXPECT_GE(w * v.pixelsPerUnit, kFingertip);
        EXPECT_GE(h * v.pixelsPerUnit, kFingertip);
        EXPECT_LE(std::fabs(o.position.x) + w / 2, v.worldWidth / 2 + 1e-3f);
        EXPECT_LE(std::fabs(o.position.y) + h / 2, v.worldHeight / 2 + 1e-3f);
      });
    }
    EXPECT_GT(controls, 0);
    EXPECT_GT(words, 0);
    if (std::string(st.scene) == app::kMenuScene) {
      EXPECT_EQ(exitShown, st.options.exitButton);
    }
  }
}

// A seat's name stays inside its tile with a margin, clear of the balance
// under it, upright and sideways.
TEST(Window, SeatNamesStayInsideTheirTilesClearOfTheBalance) {
  constexpr float kSide = 0.1f, kMargin = 0.05f;  // world units: the margins left and right, above and below
  GameWorld g;
  g.load(app::kScene2019);
  ASSERT_NO_FATAL_FAILURE(openBoardWithSixSeats(g));
  for (const bool wide : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(turn(g, wide));
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE("seat " + std::to_string(i) + (wide ? " sideways" : ""));
      const engine::Object& tile = g.obj(("seat" + std::to_string(i)).c_str());
      const engine::Object& name = g.obj(("seatName" + std::to_string(i)).c_str());
      const engine::Object& balance = g.obj(("seatBalance" + std::to_string(i)).c_str());
      EXPECT_LE(std::fabs(name.position.x - tile.position.x) + name.width / 2, tile.width / 2 - kSide);
      EXPECT_LE(name.position.y + name.height / 2, tile.position.y + tile.height / 2 - kMargin);
      EXPECT_GE(name.position.y - name.height / 2, balance.position.y + balance.height / 2);
      EXPECT_GE(balance.position.y - balance.height / 2, tile.position.y - tile.height / 2 + kMargin);
      EXPECT_TRUE(name.label.wrap) << "a name too wide for one line takes two";
    }
  }
}

// The open bet board, every seat taken, upright and sideways: each of its
// controls is the one a press at its centre finds (nothing drawn over it
// takes the press).
TEST(Window, EveryControlOfTheOpenBoardIsFoundAtItsOwnCentre) {
  GameWorld g;
  g.load(app::kScene2019);
  ASSERT_NO_FATAL_FAILURE(openBoardWithSixSeats(g));
  for (int i = 0; i < 10; ++i) g.press("betCa");
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "sideways" : "upright");
    ASSERT_NO_FATAL_FAILURE(turn(g, wide));
    const View v = wide ? fitScene(g, 960, 540) : fitScene(g, 540, 960);
    int controls = 0;
    g.world.forEachObject([&](ObjectId id, const engine::Object& o) {
      if (o.control.empty() || !o.onPress || !g.world.isShown(id) || o.width == 0) return;
      ++controls;
      SCOPED_TRACE(o.name);
      EXPECT_EQ(engine::sdl::controlAt(g.world, v.toWorld(v.toPixels(o.position))), id);
    });
    EXPECT_EQ(controls, 3 + 2 + 6 + 2 + 4 + 3 + 6) << "play, sound, back; check, room; seats; +/-; chips; actions; cells";
    EXPECT_TRUE(g.shown("checkBtn"));
  }
}

// The check view with its save button, upright and sideways: each of its
// own controls is the one a press at its centre finds (not the view, which
// closes on a press).
TEST(Window, EveryControlOfTheCheckViewIsFoundAtItsOwnCentre) {
  app::SceneOptions options;
  options.saveJournal = [](const std::string&, const texts::Language&) { return std::string("saved"); };
  for (const char* scene : {app::kScene2019, app::kSceneGamePlay})
    for (const bool wide : {false, true}) {
      SCOPED_TRACE(std::string(scene) + (wide ? " sideways" : ""));
      GameWorld g({}, {}, options);
      g.load(scene);
      g.press("play");
      g.frames(40);
      g.press("check");
      ASSERT_NO_FATAL_FAILURE(turn(g, wide));
      const ObjectId panel = g.world.findByName("checkView");
      const View v = wide ? fitScene(g, 640, 360) : fitScene(g, 360, 640);
      std::vector<std::string> found;
      g.world.forEachObject([&](ObjectId id, const engine::Object& o) {
        if (o.parent != panel || o.control.empty() || !o.onPress || !g.world.isShown(id)) return;
        found.push_back(o.control);
        SCOPED_TRACE(o.name);
        EXPECT_EQ(engine::sdl::controlAt(g.world, v.toWorld(v.toPixels(o.position))), id);
      });
      EXPECT_EQ(found, (std::vector<std::string>{"seedField", "saveJournal"}));
    }
}

// Sideways, nothing of a view is drawn over another part of it: the words,
// the QR code and the controls of the check view and of the open board
// keep apart (they may touch, not overlap).
TEST(Window, SidewaysThePartsOfAViewKeepApart) {
  app::SceneOptions options;
  options.saveJournal = [](const std::string&, const texts::Language&) { return std::string("saved"); };
  GameWorld g({}, {}, options);
  g.load(app::kScene2019);
  ASSERT_NO_FATAL_FAILURE(openBoardWithSixSeats(g));
  g.press("check");
  ASSERT_NO_FATAL_FAILURE(turn(g, true));
  const ObjectId panel = g.world.findByName("checkView");
  std::vector<const engine::Object*> parts;
  g.world.forEachObject([&](ObjectId, const engine::Object& o) {
    if (o.parent == panel && o.name != "seedFieldText") parts.push_back(&o);
  });
  ASSERT_GT(parts.size(), 20u);
  // A line of words takes its letters' height; one that wraps, its box.
  auto high = [](const engine::Object& o) {
    return o.hasImage || o.label.wrap ? o.height : o.label.height;
  };
  for (size_t i = 0; i < parts.size(); ++i) {
    const engine::Object& a = *parts[i];
    EXPECT_LE(std::fabs(a.position.x) + a.width / 2, 9.4f + 0.2f) << a.name << " beyond the panel";
    EXPECT_LE(std::fabs(a.position.y) + a.height / 2, 5.2f) << a.name << " beyond the panel";
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const engine::Object& b = *parts[j];
      const float dx = std::fabs(a.position.x - b.position.x) - (a.width + b.width) / 2;
      const float dy = std::fabs(a.position.y - b.position.y) - (high(a) + high(b)) / 2;
      EXPECT_TRUE(dx >= -1e-3f || dy >= -1e-3f) << a.name << " overlaps " << b.name;
    }
  }
}

// The lifted bowl rests wholly off the view, behind no button, at both
// tables, upright and sideways.
TEST(Window, TheLiftedBowlRestsOffTheView) {
  for (const char* scene : {app::kScene2019, app::kSceneGamePlay})
    for (const bool wide : {false, true}) {
      SCOPED_TRACE(std::string(scene) + (wide ? " sideways" : ""));
      GameWorld g;
      g.load(scene);
      g.frames(1);
      ASSERT_NO_FATAL_FAILURE(turn(g, wide));
      g.press("play");
      g.frames(40);
      ASSERT_TRUE(g.ctrl().isMovingDone());
      const auto [ww, wh] = app::worldSize(g.world);
      const engine::Object& bowl = g.obj("bowl");
      const bool apart = std::fabs(bowl.position.x) - bowl.width / 2 >= ww / 2 ||
                         std::fabs(bowl.position.y) - bowl.height / 2 >= wh / 2;
      EXPECT_TRUE(apart) << "the bowl at " << bowl.position.x << ", " << bowl.position.y << " shows";
    }
}

// Everything but the wanderers, by name: where it stands, whether it shows
// and what it says, and the board's players, from the dump.
nlohmann::json tableState(const World& w) {
  nlohmann::json d = nlohmann::json::parse(app::dumpWorld(w));
  nlohmann::json kept = nlohmann::json::object();
  for (const auto& o : d["objects"])
    if (o["tag"] != app::kDecorationTag && o["name"] != "arranger")
      kept[o["name"].get<std::string>()] = {o["position"], o["shown"], o["text"], o["picture"]};
  return {kept, d["board"]};
}

// A turn mid-round, sideways and back: stakes placed upright stay on the
// board sideways, a turn asked for during the close waits for the bowl to
// land, the open sideways settles the stakes, and turned upright again
// every object stands, shows and reads as in a game that never turned.
TEST(Window, ATurnMidRoundKeepsTheRoundAndTurnsBackToTheSamePlaces) {
  GameWorld turned, upright;  // the same source of outcomes
  for (GameWorld* g : {&turned, &upright}) {
    g->load(app::kScene2019);
    g->press("play");
    g->frames(40);
    g->press("chip20");
    g->press("betCa");
    g->press("betBau");
  }
  ASSERT_NO_FATAL_FAILURE(turn(turned, true));
  EXPECT_EQ(app::betPanelOf(turned.world)->board().players(), app::betPanelOf(upright.world)->board().players());
  EXPECT_EQ(app::betPanelOf(turned.world)->board().players()[0].stakes.size(), 2u);
  for (GameWorld* g : {&turned, &upright}) {
    g->press("play");  // close
    g->frames(10);
  }
  EXPECT_FALSE(app::arrangeScene(turned.world, false)) << "turned while the bowl slides";
  for (GameWorld* g : {&turned, &upright}) g->frames(50);
  ASSERT_NO_FATAL_FAILURE(turn(turned, false));
  EXPECT_EQ(turned.obj("bowl").position, turned.obj("disk").position) << "the bowl landed off the plate";
  ASSERT_NO_FATAL_FAILURE(turn(turned, true));
  for (GameWorld* g : {&turned, &upright}) {
    g->press("play");  // open: the stakes settle
    g->frames(40);
  }
  EXPECT_EQ(app::betPanelOf(turned.world)->board().players(), app::betPanelOf(upright.world)->board().players());
  EXPECT_TRUE(app::betPanelOf(turned.world)->board().players()[0].stakes.empty()) << "nothing settled";
  ASSERT_NO_FATAL_FAILURE(turn(turned, false));
  EXPECT_EQ(tableState(turned.world), tableState(upright.world));
}

// The window's keys reach the game as the keys the scenes bind.
TEST(Window, SdlKeysBecomeTheGamesKeys) {
  using engine::Key;
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_SPACE, Key::Space},   {SDLK_RETURN, Key::Enter},        {SDLK_KP_ENTER, Key::KeypadEnter},
      {SDLK_ESCAPE, Key::Escape}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_AC_BACK, Key::Back},
      {SDLK_m, Key::M},           {SDLK_f, Key::F},                 {SDLK_a, Key::None},
      {SDLK_1, Key::Digit1},      {SDLK_6, Key::Digit6},            {SDLK_KP_3, Key::Digit3},
      {SDLK_7, Key::None},        {SDLK_0, Key::None},              {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},               {SDLK_DOWN, Key::Down},
  };
  for (const auto& [sdl, key] : cases) EXPECT_EQ(engine::sdl::keyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

// ---- The program

TEST(Window, BadStartsEndWithOneLineAndStatus2) {
  struct Case {
    const char* args;
    const char* mentions;
  } cases[] = {
      {"", "--headless"},  // no display at all
      {"--assets /nonexistent", "/nonexistent/"},
      {"--scene Nowhere", "\"GamePlay\""},
      {"--script /nonexistent/script.txt", "/nonexistent/script.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = run("-u DISPLAY", c.args);
    EXPECT_EQ(o.status, 2);
    ASSERT_EQ(o.errLines().size(), 1u) << o.err;
    EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
  }
}


struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // w * h * 3
  bool load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    w = c->w;
    h = c->h;
    rgb.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
      std::memcpy(&rgb[size_t(y) * w * 3], static_cast<uint8_t*>(c->pixels) + y * c->pitch, size_t(w) * 3);
    SDL_FreeSurface(c);
    return true;
  }
  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
  size_t colours() const {
    std::unordered_set<uint32_t> seen;
    for (size_t i = 0; i < rgb.size(); i += 3) seen.insert(uint32_t(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return seen.size();
  }
  // Mean absolute difference per channel over a square around (cx, cy).
  double differenceAround(const Image& o, int cx, int cy, int half) const {
    double sum = 0;
    long n = 0;
    for (int y = cy - half; y < cy + half; ++y)
      for (int x = cx - half; x < cx + half; ++x, ++n)
        for (int k = 0; k < 3; ++k) sum += std::abs(int(at(x, y)[k]) - int(o.at(x, y)[k]));
    return sum / double(n * 3);
  }
};


TEST(Window, EverySceneDrawsAFullPictureAndAScriptedPressOpensTheBowl) {
  PrivateX x;
  NEED_X(x);
  const std::string press = scratch("press.txt");
  std::ofstream(press) << "0.2 press play\n";
  struct Case {
    const char* name;
    const char* scene;
    std::string script;
  } cases[] = {
      {"menu", app::kMenuScene, ""},
      {"2019", app::kScene2019, ""},
      {"game", app::kSceneGamePlay, ""},
      {"game_open", app::kSceneGamePlay, press},
  };
  std::vector<Image> shots;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = scratch(std::string(c.name) + ".png");
    std::string args = std::string("--scene ") + c.scene + " --size 360x640 --screenshot " + png;
    if (!c.script.empty()) args += " --script " + c.script;
    const Outcome o = run(display(x), args);
    EXPECT_EQ(o.status, 0) << o.err;
    Image image;
    ASSERT_TRUE(image.load(png)) << "no readable " << png << ": " << o.err;
    fs::remove(png);
    EXPECT_EQ(image.w, 360);
    EXPECT_EQ(image.h, 640);
    EXPECT_GT(image.colours(), 2000u) << "the picture looks blank";
    shots.push_back(std::move(image));
  }
  fs::remove(press);
  // The plate is at (0, 1.7): pixel (180, 263) at 360x640. With the bowl
  // lifted, the dice and the plate show where the bowl was.
  EXPECT_GT(shots[3].differenceAround(shots[2], 180, 263, 50), 20.0);
}

// A window of another shape than the play area keeps the area's shape and
// shows the background, shaded, out to its edges: no flat bars.
TEST(Window, TheBackgroundReachesTheEdgesOfAnotherShape) {
  PrivateX x;
  NEED_X(x);
  struct Case {
    const char* size;
    int w, h;
    std::vector<std::pair<int, int>> bars;  // pixels beyond the play area
  } cases[] = {
      {"800x800", 800, 800, {{10, 400}, {170, 700}, {630, 100}, {790, 400}}},
      {"360x900", 360, 900, {{180, 10}, {20, 125}, {340, 775}, {180, 890}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string png = scratch("box.png");
    const Outcome o = run(display(x), std::string("--scene MenuScene --screenshot ") + png + " --size " + c.size);
    ASSERT_EQ(o.status, 0) << o.err;
    Image image;
    ASSERT_TRUE(image.load(png));
    fs::remove(png);
    ASSERT_EQ(image.w, c.w);
    ASSERT_EQ(image.h, c.h);
    std::unordered_set<uint32_t> seen;
    for (auto [px, py] : c.bars)
      for (int d = -8; d <= 8; ++d) {
        const uint8_t* p = image.at(std::clamp(px + d, 0, c.w - 1), std::clamp(py + d, 0, c.h - 1));
        EXPECT_NE((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{0x3a, 0x08, 0x0c})) << px << "," << py;
        seen.insert(uint32_t(p[0]) << 16 | p[1] << 8 | p[2]);
      }
    EXPECT_GT(seen.size(), 8u) << "the edges show a flat colour, not the background";
  }
}

TEST(Window, AScriptedPressOfAMissingButtonEndsWithOneLineAndStatus2) {
  PrivateX x;
  NEED_X(x);
  const std::string script = scratch("missing.txt");
  std::ofstream(script) << "0.1 press fight\n";  // a menu button, pressed in a game scene
  const Outcome o = run(display(x), "--scene GamePlay --size 360x640 --script " + script);
  fs::remove(script);
  EXPECT_EQ(o.status, 2);
  ASSERT_EQ(o.errLines().size(), 1u) << o.err;
  EXPECT_NE(o.err.find("script line 1: no button \"fight\""), std::string::npos) << o.err;
}

// The check view of a round opened with a player seed: its QR code, read
// off a screenshot by zbarimg, is the round's text, and the round is in the
// journal the window keeps by default in its data folder.
TEST(Window, TheCheckViewsQrCodeScansAsTheRoundsText) {
  PrivateX x;
  NEED_X(x);
  if (std::system("command -v zbarimg > /dev/null") != 0) GTEST_SKIP() << "no zbarimg on PATH (package zbar-tools)";
  const std::string script = scratch("check.txt");
  std::ofstream(script) << "0.3 press play\n0.9 seed nam:1\n1.0 press play\n2.0 press play\n2.6 press check\n";
  // Upright and sideways, down to the smallest phone's size.
  const std::pair<const char*, const char*> cases[] = {{app::kScene2019, "540x960"},
                                                       {app::kSceneGamePlay, "540x960"},
                                                       {app::kScene2019, "360x640"},
                                                       {app::kSceneGamePlay, "640x360"}};
  for (const auto& [scene, size] : cases) {
    SCOPED_TRACE(std::string(scene) + " at " + size);
    const fs::path journal = fs::path(scratch("data")) / "baucua" / "journal.jsonl";
    fs::remove(journal);
    const std::string png = scratch("check.png");
    const Outcome o = run(display(x), std::string("--scene ") + scene + " --size " + size + " --screenshot " + png +
                                          " --script " + script);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string zbar = scratch("zbar.txt");
    // A line per code: the table's and the round's.
    const int decoded = std::system(("zbarimg --quiet --raw " + png + " > " + zbar + " 2>/dev/null").c_str());
    std::istringstream read(slurp(zbar));
    fs::remove(zbar);
    fs::remove(png);
    ASSERT_EQ(decoded, 0) << "no QR code found in the screenshot";
    std::set<std::string> texts;
    for (std::string l; std::getline(read, l);) texts.insert(l);

    std::ifstream in(journal);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 3u) << "a table line and rounds 1 and 2";
    const nlohmann::json& r = lines[2];
    ASSERT_EQ(r["round"], 2);
    ASSERT_EQ(r["player_seed"], "nam:1");
    const auto seed = fair::parseHex(r["seed"].get<std::string>());
    ASSERT_TRUE(seed);
    EXPECT_EQ(texts.count(fair::qrText(lines[0]["commitment"].get<std::string>(), 2, *seed, "nam:1",
                                       r["faces"].get<fair::Faces>())),
              1u);
  }
  fs::remove(script);
  fs::remove_all(scratch("data"));
}

// On the smallest phone (360x640) the check view's two QR codes both scan
// off one screenshot: the table's text, with the round the bowl shows next,
// and the last opened round's text.
TEST(Window, BothQrCodesOfTheCheckViewScanOnASmallPhone) {
  PrivateX x;
  NEED_X(x);
  if (std::system("command -v zbarimg > /dev/null") != 0) GTEST_SKIP() << "no zbarimg on PATH (package zbar-tools)";
  const std::string script = scratch("check_small.txt");
  // The longest player seed makes the round's code its densest.
  const std::string seed(fair::kMaxPlayerSeedBytes, 'z');
  std::ofstream(script) << "0.3 press play\n0.9 seed " << seed << "\n1.0 press play\n2.0 press play\n2.6 press check\n";
  const fs::path journal = fs::path(scratch("data")) / "baucua" / "journal.jsonl";
  fs::remove(journal);
  const std::string png = scratch("check_small.png"), zbar = scratch("zbar_small.txt");
  const Outcome o = run(display(x), "--scene GamePlay --size 360x640 --screenshot " + png + " --script " + script);
  ASSERT_EQ(o.status, 0) << o.err;
  std::system(("zbarimg --quiet --raw " + png + " > " + zbar + " 2>/dev/null").c_str());  // a line per code
  std::set<std::string> read;
  {
    std::ifstream in(zbar);
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) read.insert(l);
  }
  std::ifstream in(journal);
  std::vector<nlohmann::json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 3u) << "a table line and rounds 1 and 2";
  const std::string commitment = lines[0]["commitment"].get<std::string>();
  const nlohmann::json& r = lines[2];
  const auto roundSeed = fair::parseHex(r["seed"].get<std::string>());
  ASSERT_TRUE(roundSeed);
  EXPECT_EQ(read, (std::set<std::string>{
                      fair::tableQrText(commitment, lines[0]["length"].get<int>(), 3),
                      fair::qrText(commitment, 2, *roundSeed, seed, r["faces"].get<fair::Faces>()),
                  }));
  for (const std::string& f : {script, png, zbar}) fs::remove(f);
  fs::remove_all(scratch("data"));
}

// The check view's save in the window: the journal lands in
// XDG_DOWNLOAD_DIR named after the table, a later save of the same grown
// journal replaces it, and the journal itself is left as it was.
TEST(Window, TheSaveButtonCopiesTheJournalToTheDownloadFolder) {
  PrivateX x;
  NEED_X(x);
  const fs::path state = scratch("save_state"), downloads = scratch("downloads");
  fs::remove_all(state);
  fs::remove_all(downloads);
  fs::create_directories(downloads);
  const std::string script = scratch("save.txt");
  std::ofstream(script) << "0.2 press play\n0.9 press play\n1.6 press check\n1.8 press saveJournal\n"
                           "2.0 press check\n2.2 press play\n2.9 press play\n3.6 press check\n3.8 press saveJournal\n";
  const Outcome o = run(display(x) + " XDG_DOWNLOAD_DIR=" + downloads.string(),
                        "--scene 20192020 --size 360x640 --state-dir " + state.string() + " --script " + script);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  std::vector<fs::path> saved;
  for (const auto& e : fs::directory_iterator(downloads)) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u) << "the second save replaced the first";
  const std::string journal = slurp((state / "journal.jsonl").string()), copy = slurp(saved[0].string());
  std::istringstream lines(copy);
  std::string first;
  std::getline(lines, first);
  const nlohmann::json table = nlohmann::json::parse(first);
  ASSERT_EQ(table["event"], "table");
  EXPECT_EQ(saved[0].filename(), "baucua-" + fair::tableCode(table["commitment"].get<std::string>()) + ".jsonl");
  int rounds = 0;
  for (std::string l; std::getline(lines, l);) rounds += nlohmann::json::parse(l)["event"] == "round";
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(journal.rfind(copy, 0), 0u) << "the copy is the journal as it was at the save";
  fs::remove(script);
  fs::remove_all(state);
  fs::remove_all(downloads);
}

TEST(Window, WithoutASoundDeviceTheGamePlaysSilentAfterOneWarning) {
  PrivateX x;
  NEED_X(x);
  // An ALSA card that no machine has: the sound library fails to open it.
  const std::string shot = scratch("silent.png");
  const Outcome o =
      run(display(x) + " SDL_AUDIODRIVER=alsa AUDIODEV=hw:97", "--scene GamePlay --size 360x640 --screenshot " + shot,
          false);
  fs::remove(shot);
  EXPECT_EQ(o.status, 0) << o.err;
  ASSERT_EQ(o.errLines().size(), 1u) << o.err;
  EXPECT_NE(o.err.find("no sound"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace baucua::test
