// The one game loop: script presses land in the frame of their time, keys
// press the controls of their scene, and each scene's obstacles cover what
// they guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/game.h"
#include "app/scenes/scenes.h"
#include "support.h"

namespace baucua::test {
namespace {

using engine::BodyDef;
using engine::Key;

struct Loop {
  ScriptedRandom random;
  RecordingLog log;
  std::vector<std::string> dumps;
  app::Game game;

  explicit Loop(app::GameSetup setup)
      : game(std::move(setup), random, log, [this](std::string_view d) { dumps.emplace_back(d); }) {}
};

app::GameSetup setupFor(const char* scene, std::string script = {}) {
  app::GameSetup s;
  s.scene = scene;
  s.script = app::parseScript(script);
  return s;
}

TEST(Game, AScriptedPressGoesInTheFrameThatReachesItsTime) {
  struct Case {
    double dt;
    const char* script;
    uint64_t frame;  // the first frame whose time is at or after the press
  } cases[] = {
      {1.0 / 60, "0.5 press play", 30},
      {1.0 / 60, "0 press play", 1},
      {0.1, "0.25 press play", 3},
      {0.25, "1 press play", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + std::string(" at dt ") + std::to_string(c.dt));
    Loop l(setupFor("GamePlay", c.script));
    ASSERT_FALSE(l.game.start().stop);
    uint64_t opened = 0;
    for (int i = 0; i < 100 && !opened; ++i) {
      l.game.step(c.dt, {});
      if (l.log.lines.size() > 3) opened = l.game.world().frame();  // "kq ..." lines follow the first three faces
    }
    EXPECT_EQ(opened, c.frame);
  }
}

TEST(Game, AScriptPressWithNoButtonStopsWithStatusTwoNamingTheScenesButtons) {
  Loop l(setupFor("GamePlay", "0.1 press fight"));
  l.game.start();
  app::Frame f;
  for (int i = 0; i < 20 && !f.stop; ++i) f = l.game.step(1.0 / 60, {});
  EXPECT_TRUE(f.stop);
  EXPECT_EQ(f.status, 2);
  EXPECT_EQ(f.error, "script line 1: no button \"fight\" in scene \"GamePlay\" at 0.1 s; its buttons are sound, back, play, check");
}

TEST(Game, EndTimeStopsAndAsksForTheScreenshotDumpsGoOut) {
  auto s = setupFor("MenuScene");
  s.endTime = 0.5;
  s.screenshot = true;
  s.dumpEvery = 0.25;
  Loop l(std::move(s));
  l.game.start();
  app::Frame f;
  int frames = 0;
  while (!f.stop) f = l.game.step(0.05, {}), ++frames;
  EXPECT_EQ(frames, 10);
  EXPECT_TRUE(f.screenshot);
  EXPECT_EQ(f.status, 0);
  l.game.finish();
  EXPECT_EQ(l.dumps.size(), 3u);  // at 0.25, 0.5 and the final one
}

// Each key of a scene presses what a player expects, seen through what the
// press does.
TEST(Game, KeysPressTheirScenesControls) {
  struct Case {
    const char* scene;
    Key key;
    const char* expect;  // "open", "paused", or the scene it leads to; "" for nothing
  } cases[] = {
      {"GamePlay", Key::Space, "open"},        {"20192020", Key::Enter, "open"},
      {"GamePlay", Key::KeypadEnter, "open"},  {"GamePlay", Key::M, "paused"},
      {"GamePlay", Key::Escape, "MenuScene"},  {"20192020", Key::Escape, "MenuScene"},
      {"GamePlay", Key::Back, "MenuScene"},    {"GamePlay", Key::F, ""},
      {"MenuScene", Key::Enter, "20192020"},   {"MenuScene", Key::KeypadEnter, "20192020"},
      {"MenuScene", Key::F, "GamePlay"},       {"MenuScene", Key::M, "paused"},
      {"MenuScene", Key::Escape, "quit"},      {"MenuScene", Key::Back, "quit"},
      {"MenuScene", Key::Space, ""},           {"MenuScene", Key::Backspace, ""},
      {"GamePlay", Key::Backspace, "MenuScene"}, {"20192020", Key::Backspace, ""},  // undo there
      {"GamePlay", Key::Digit1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " key " + std::to_string(int(c.key)));
    Loop l(setupFor(c.scene));
    l.game.start();
    app::FrameInput in;
    in.keys.push_back(c.key);
    const app::Frame f = l.game.step(1.0 / 60, in);
    l.game.step(1.0 / 60, {});
    engine::World& w = l.game.world();
    std::string seen;
    if (f.stop) seen = "quit";
    else if (w.sceneName() != c.scene) seen = w.sceneName();
    else if (w.soundPaused()) seen = "paused";
    else if (l.log.lines.size() > 3) seen = "open";
    EXPECT_EQ(seen, c.expect);
  }
}

// Every piece a wanderer should bump off has a static body over it: the
// body's rectangle holds the piece's centre and reaches to within half a
// unit of each of its edges.
TEST(Game, EachScenesObstaclesCoverWhatTheyGuard) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> guarded{
      {"MenuScene", {"title", "playBtn", "fightBtn", "watchBtn", "soundBtn", "exitBtn"}},
      {"20192020", {"disks", "betCanvas", "rsCanvas", "openBtn", "backBtn", "volBtn"}},
      {"GamePlay", {"disks"}},
  };
  for (const auto& [scene, names] : guarded) {
    GameWorld g;
    g.load(scene);
    for (const char* name : names) {
      SCOPED_TRACE(std::string(scene) + " " + name);
      const engine::Object& o = g.obj(name);
      bool covered = false;
      g.world.forEachObject([&](engine::ObjectId, const engine::Object& b) {
        if (b.body.kind != BodyDef::Kind::Static) return;
        const float hw = b.body.width / 2, hh = (b.body.shape == BodyDef::Shape::Circle ? b.body.width : b.body.height) / 2;
        constexpr float kReach = 0.5f + 1e-4f;  // half a unit, give or take float rounding
        const bool left = b.position.x - hw <= o.position.x - o.width / 2 + kReach;
        const bool right = b.position.x + hw >= o.position.x + o.width / 2 - kReach;
        const bool bottom = b.position.y - hh <= o.position.y - o.height / 2 + kReach;
        const bool top = b.position.y + hh >= o.position.y + o.height / 2 - kReach;
        covered = covered || (left && right && bottom && top);
      });
      EXPECT_TRUE(covered);
    }
  }
}

}  // namespace
}  // namespace baucua::test
