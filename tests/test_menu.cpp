// The menu, navigation between scenes, the global sound pause and the one
// background-music object that outlives every load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/scenes/scene_registry.h"
#include "menu/menu_ctrl.h"
#include "support.h"

namespace baucua::test {
namespace {

struct Music {
  engine::ObjectId owner;
  double position = -1;
  bool advancing = false;
  int players = 0;
};

Music musicOf(GameWorld& g) {
  Music m;
  g.world.audio().forEach([&](engine::AudioId, const engine::Audio::Player& p) {
    if (g.world.audio().clipName(p.clip) != "music") return;
    ++m.players;
    m.owner = p.owner;
    m.position = p.position;
    m.advancing = g.world.audio().isAdvancing(p);
  });
  return m;
}

TEST(Menu, OneMusicObjectPlaysOnAcrossEveryLoadWithoutRestarting) {
  GameWorld g;
  g.load("MenuScene");
  const engine::ObjectId first = g.world.findWithTag("bgsound").at(0);
  double last = 0;
  for (const char* control : {"play", "back", "fight", "back"}) {
    g.frames(20);
    g.press(control);
    g.frames(1);  // the copy that the new scene brought removes itself
    const auto tagged = g.world.findWithTag("bgsound");
    ASSERT_EQ(tagged.size(), 1u) << "after " << control;
    EXPECT_EQ(tagged[0], first);
    const Music m = musicOf(g);
    EXPECT_EQ(m.players, 1);
    EXPECT_EQ(m.owner, first);
    EXPECT_GT(m.position, last) << "the music restarted on a load";
    last = m.position;
  }
  EXPECT_EQ(g.world.sceneName(), "MenuScene");
}

// Every object carrying the music's tag, active or not.
std::vector<engine::ObjectId> musicObjects(GameWorld& g) {
  std::vector<engine::ObjectId> found;
  g.world.forEachObject([&](engine::ObjectId id, const engine::Object& o) {
    if (o.tag == SoundCtrl::kTag) found.push_back(id);
  });
  return found;
}

TEST(Menu, TheLoadedCopyOfTheMusicIsGoneAfterItsFirstFrameAndTheMusicRunsOnUnbroken) {
  GameWorld g;
  g.load("MenuScene");
  const engine::ObjectId first = musicObjects(g).at(0);
  for (const char* control : {"play", "back", "fight", "back"}) {
    SCOPED_TRACE(std::string("after ") + control);
    g.frames(7);
    const double before = musicOf(g).position;
    g.press(control);  // the new scene and its copy come at the end of this frame
    const auto both = musicObjects(g);
    ASSERT_EQ(both.size(), 2u) << "the scene brought no copy";
    ASSERT_EQ(both[0], first);
    g.frames(1);
    EXPECT_FALSE(g.world.isAlive(both[1])) << "the copy outlived its first frame";
    EXPECT_EQ(musicObjects(g), std::vector<engine::ObjectId>{first});
    const Music m = musicOf(g);
    EXPECT_EQ(m.players, 1);
    EXPECT_EQ(m.owner, first);
    EXPECT_NEAR(m.position, before + 2 * GameWorld::kDt, 1e-9) << "the music lost or restarted time on the load";
  }
}

TEST(Menu, ButtonsLoadTheGameScenesAndExitQuits) {
  GameWorld g;
  g.load("MenuScene");
  g.press("play");
  EXPECT_EQ(g.world.sceneName(), "20192020");
  g.press("back");
  g.press("fight");
  EXPECT_EQ(g.world.sceneName(), "GamePlay");
  g.press("back");
  EXPECT_FALSE(g.world.quitRequested());
  g.press("exit");
  EXPECT_TRUE(g.world.quitRequested());
}

TEST(Menu, SoundStateCarriesAcrossScenesAndButtonsShowWhatAPressDid) {
  GameWorld g;
  g.load("MenuScene");
  g.press("sound");
  g.press("sound");
  EXPECT_FALSE(g.world.soundPaused());
  EXPECT_EQ(g.pictureOf("soundBtn"), "menu_sound_on");

  g.press("sound");  // off in the menu ...
  EXPECT_EQ(g.pictureOf("soundBtn"), "menu_sound_off");
  g.press("fight");
  g.frames(5);
  EXPECT_TRUE(g.world.soundPaused());  // ... stays off in the game
  EXPECT_FALSE(musicOf(g).advancing);
  g.press("play");
  EXPECT_TRUE(g.world.audio().isAdvancing(*g.world.audio().get(g.ctrl().audioSource)));

  g.frames(40);
  g.press("sound");  // on in the game,
  g.press("sound");  // off again,
  g.press("back");   // and still off in the menu,
  EXPECT_TRUE(g.world.soundPaused());
  EXPECT_EQ(g.pictureOf("soundBtn"), "menu_sound_on") << "the scene's own picture until pressed";
  g.press("sound");
  EXPECT_FALSE(g.world.soundPaused());
  EXPECT_EQ(g.pictureOf("soundBtn"), "menu_sound_on");
  EXPECT_TRUE(musicOf(g).advancing);
}

}  // namespace
}  // namespace baucua::test

namespace baucua::test {
namespace {

// Every picture a scene shows is listed for the backends to load, and has
// its SVG in assets/.
TEST(Scenes, EveryPictureIsListedAndDrawn) {
  GameWorld g;
  for (const app::SceneEntry& s : app::sceneList()) g.load(s.name);
  const auto& stems = app::pictureStems();
  for (size_t i = 0; i < g.world.pictureCount(); ++i) {
    const std::string_view name = g.world.pictureName(engine::Picture{int16_t(i)});
    EXPECT_NE(std::find(stems.begin(), stems.end(), name), stems.end()) << name << " is not listed";
  }
  for (const std::string& stem : stems)
    EXPECT_TRUE(std::filesystem::exists(std::string(BAUCUA_ASSET_DIR) + "/" + stem + ".svg")) << stem;
}

// The menu, the command line and the scripts take their scenes from the
// scene list: each table there has its button and keys in the menu, in
// the list's order, and each name is known to the options.
TEST(Scenes, TheMenuOpensEveryTableOfTheSceneListByButtonAndByKey) {
  int buttons = 0;
  for (const app::SceneEntry& s : app::sceneList()) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(app::isSceneName(s.name));
    EXPECT_NE(app::quotedSceneNames().find(std::string("\"") + s.name + "\""), std::string::npos);
    EXPECT_EQ(app::quotedTableNames().find(std::string("\"") + s.name + "\"") != std::string::npos, s.table);
    GameWorld g;
    g.load(s.name);
    g.frames(1);
    EXPECT_EQ(app::findScene(g.world.sceneName()), &s);
    bool turns = false;
    g.world.forEachObject([&](engine::ObjectId id, const engine::Object&) { turns |= g.world.behaviour<TurnCtrl>(id) != nullptr; });
    EXPECT_EQ(turns, s.table) << "a table, and only a table, has a turn controller";
    if (!s.menu.control) continue;
    ++buttons;
    g.load(app::kMenuScene);
    EXPECT_EQ(g.obj(s.menu.object).label.text, texts::text(s.menu.words));
    EXPECT_EQ(g.obj(s.menu.object).position.y, 0.5f - 2.0f * float(buttons - 1)) << "in the list's order";
    g.press(s.menu.control);
    EXPECT_EQ(g.world.sceneName(), s.name);
    for (const app::control::KeyBinding& k : s.menu.keys) {
      g.load(app::kMenuScene);
      EXPECT_EQ(g.world.controlForKey(k.key), s.menu.control);
      g.world.queuePress(g.world.controlForKey(k.key));
      g.frames(1);
      EXPECT_EQ(g.world.sceneName(), s.name) << "by key";
    }
  }
  EXPECT_GT(buttons, 0);
  EXPECT_FALSE(app::isSceneName("Casino"));
  EXPECT_EQ(app::findScene("Casino"), nullptr);
}

}  // namespace
}  // namespace baucua::test
