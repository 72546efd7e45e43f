// Bau Cua app: the one list of scenes. Each entry names a scene, builds it,
// and says whether the menu has a button to it (its picture, words, control
// and keys) and whether it is a game table. The menu, the command line,
// scripts and tests walk this list; a new table is one entry here and its
// builder file.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "app/scenes/arrangement.h"
#include "app/scenes/controls.h"
#include "app/scenes/scenes.h"
#include "app/texts/texts.h"
#include "bet_board/kept_table.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"

namespace baucua::app {

// What a builder may use besides the world: the table the bet board plays
// on, where each table's rounds go (the record), the platform's options,
// and the players' language, which every scene shares and the menu switches.
struct SceneContext {
  std::shared_ptr<bets::KeptTable> table;  // never null
  RoundEvents rounds;
  SceneOptions options;
  std::shared_ptr<const texts::Language*> current;  // never null, nor what it holds

  const texts::Language& language() const { return **current; }
  // Makes `language` the one every scene built from now on shows, and
  // tells the platform (options.languageChosen).
  void choose(const texts::Language& language) const {
    *current = &language;
    if (options.languageChosen) options.languageChosen(language);
  }
  // The check view's save (options.saveJournal) in the language now; none
  // without a save.
  std::function<std::string(const std::string& tableCode)> saver() const {
    if (!options.saveJournal) return {};
    return [save = options.saveJournal, &l = language()](const std::string& code) { return save(code, l); };
  }
};

// The menu's button to a scene.
struct MenuEntry {
  const char* control = nullptr;  // null: the scene has no button in the menu
  const char* object = nullptr;   // the button's object name ("playBtn")
  const char* picture = nullptr;  // its asset stem
  texts::Text words{};            // its words
  std::span<const control::KeyBinding> keys;  // the menu's keys that press it
};

struct SceneEntry {
  const char* name;  // "20192020"
  void (*build)(engine::World& world, const SceneContext& context);
  bool table;  // a game table: a turn controller, fair rounds, a player seed
  MenuEntry menu;
  // Where its objects stand when the screen is wider than tall; null: the
  // scene keeps its upright arrangement (letterboxed).
  const Landscape& (*landscape)();
};

// Every scene, the menu first; the menu's buttons in this order.
std::span<const SceneEntry> sceneList();

// The entry of a scene; null for a name no scene has.
const SceneEntry* findScene(std::string_view name);

}  // namespace baucua::app
