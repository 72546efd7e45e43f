// The menu: the title, a button to each table of the scene list, the
// speaker, where the program can end itself the exit button, and the
// button that switches the language.
#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "app/scenes/controls.h"
#include "app/scenes/decorations.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/scene_registry.h"
#include "app/scenes/table_kit.h"
#include "menu/menu_ctrl.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::World;

// Heights of the wide buttons' row (the first) and the round buttons'.
constexpr float kFirstButtonY = 0.5f, kSoundY = -5.5f;

// Walls, obstacles 0.5 smaller on every side than the title and the
// buttons (measured to do best), four wanderers, lanterns and blossoms.
void decorateMenu(World& w, const std::vector<ObjectId>& guarded) {
  addViewWalls(w);
  for (ObjectId id : guarded) addObstacle(w, {id}, -0.5f);
  addWalker(w, "walkerCrab", "walk_crab", {-3.6f, 2.2f, 0});
  addWalker(w, "walkerFish", "walk_fish", {3.7f, 1.4f, 0});
  addWalker(w, "walkerGa", "walk_ga", {-3.4f, -7.4f, 0});
  addWalker(w, "walkerCrab2", "walk_crab", {3.5f, -8.0f, 0});
  addDecorPicture(w, "lanternLeft", "deco_lantern", {-4.3f, 8.3f, 0}, 1.2f, 1.65f);
  addDecorPicture(w, "lanternRight", "deco_lantern", {4.3f, 8.3f, 0}, 1.2f, 1.65f);
  addOrnament(w, "blossomLeft", "deco_blossom", {-4.3f, -8.5f, 0}, 1.6f, 0);
  addOrnament(w, "blossomRight", "deco_blossom", {4.3f, -8.5f, 0}, 1.6f, 36);
}

// The wide buttons to the scenes, 2 units apart from kFirstButtonY down, in the
// order of the scene list; each opens its scene.
void addTableButtons(World& w, MenuCtrl& m, const texts::Language& language, std::vector<ObjectId>& guarded) {
  for (const SceneEntry& s : sceneList()) {
    if (!s.menu.control) continue;
    const float y = kFirstButtonY - 2.0f * float(m.tables.size());
    const ObjectId id = addImage(w, s.menu.object, s.menu.picture, {0, y, 0}, 5.6f, 1.6f, kUi);
    // Clear of the icon on the left.
    w.at(id).label = {std::string(texts::text(s.menu.words, language)), 0.6f, 0xfff3d6ff, true, 0.55f};
    const size_t index = m.tables.size();
    m.tables.push_back(s.name);
    w.bind(id, s.menu.control, [&m, index] { m.openTable(index); });
    control::bindKeys(w, s.menu.keys);
    guarded.push_back(id);
  }
}

// The button under the speaker that switches to the other language: it
// names that language in its own words ("English", "Tiếng Việt"), and a
// press re-labels the menu at once.
ObjectId addLanguageButton(World& w, const SceneContext& context, std::vector<ObjectId> relabelled) {
  const ObjectId id = addImage(w, "languageBtn", "btn_pill", {0, -7.1f, 0}, 4.0f, 1.5f, kUi);
  auto labelAll = [&w, context, relabelled, id] {
    const texts::Language& l = context.language();
    w.at(id).label = {std::string(texts::text(texts::Text::MenuLanguage, l)), 0.5f, 0xfff3d6ff, true};
    w.at(relabelled[0]).label.text = texts::text(texts::Text::GameTitle, l);
    size_t i = 1;
    for (const SceneEntry& s : sceneList())
      if (s.menu.control && i < relabelled.size()) w.at(relabelled[i++]).label.text = texts::text(s.menu.words, l);
  };
  labelAll();
  w.bind(id, control::kLanguage, [context, labelAll] {
    context.choose(texts::otherLanguage(context.language()));
    labelAll();
  });
  return id;
}

}  // namespace

void buildMenu(World& w, const SceneContext& context) {
  const SceneOptions& options = context.options;
  addImage(w, "background", kMenuBackdrop, {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addBackgroundMusic(w);

  const std::string title(texts::text(texts::Text::GameTitle, context.language()));
  std::vector<ObjectId> guarded{label(w, "title", {0, 5.1f, 0}, 9.0f, 2.0f, {title, 0.86f, 0xffd54fff, true}, {})};

  ObjectId self = w.create("MenuCtrl");
  auto& m = w.add<MenuCtrl>(self);
  m.soundOnSpr = w.picture("menu_sound_on");
  m.soundOffSpr = w.picture("menu_sound_off");
  addTableButtons(w, m, context.language(), guarded);
  const std::vector<ObjectId> worded = guarded;  // the title, then the buttons to the tables

  m.soundBtn = button(w, "soundBtn", "menu_sound_on", {options.exitButton ? -1.4f : 0.0f, kSoundY, 0}, 1.6f);
  w.bind(m.soundBtn, control::kSound, [&m] { m.volClick(); });
  guarded.push_back(m.soundBtn);
  control::bindKeys(w, control::menuKeys());
  if (options.exitButton) {
    ObjectId exit = button(w, "exitBtn", "menu_exit", {1.4f, kSoundY, 0}, 1.6f);
    w.bind(exit, control::kExit, [&m] { m.exitClick(); });
    guarded.push_back(exit);
  }
  guarded.push_back(addLanguageButton(w, context, worded));
  decorateMenu(w, guarded);
}

}  // namespace baucua::app

namespace baucua::app {

// Wide: the title over the buttons in the middle, the language button on
// the speaker's row to the right, the ornaments in the corners; the
// wanderers stay home.
const Landscape& menuLandscape() {
  static const Landscape l = [] {
    Landscape wide = wideViewBase();
    const engine::Vec3 title{0, -1.7f, 0}, buttons{0, 1.5f, 0}, sound{0, 1.6f, 0}, language{5.0f, 3.8f, 0};
    wide.shifts = {{"title", title},           {"obstacleTitle", title},
                   {"soundBtn", sound},        {"obstacleSoundBtn", sound},   {"exitBtn", sound},
                   {"obstacleExitBtn", sound}, {"languageBtn", language}, {"obstacleLanguageBtn", language},
                   {"lanternLeft", {-4.0f, -4.3f, 0}}, {"lanternRight", {4.0f, -4.3f, 0}},
                   {"blossomLeft", {-4.0f, 4.3f, 0}}, {"blossomRight", {4.0f, 4.3f, 0}}};
    // Every button to a scene moves with the column, with its obstacle
    // (named as addObstacle names it).
    static std::deque<std::string> obstacles;
    for (const SceneEntry& s : sceneList()) {
      if (!s.menu.control) continue;
      std::string object(s.menu.object);
      object[0] = char(std::toupper(static_cast<unsigned char>(object[0])));
      wide.shifts.push_back({s.menu.object, buttons});
      wide.shifts.push_back({obstacles.emplace_back("obstacle" + object).c_str(), buttons});
    }
    freeze(wide, {"walkerCrab", "walkerFish", "walkerGa", "walkerCrab2"});
    return wide;
  }();
  return l;
}

}  // namespace baucua::app
