/*
 * Connects the scene list to the engine and to callers that need names, sizes or picture stems.
 * addScenes builds one context and registers a builder for each entry with it; arrangeScene later
 * finds the active scene's entry by name to get its wide arrangement.
 */
#include "app/scenes/scenes.h"

#include <string>

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/scene_registry.h"
#include "dice_table/animals.h"

namespace baucua::app {
namespace {

// The pictures every scene shows, besides each animal's die and result.
constexpr const char* kFixedStems[] = {
    "bg_menu", "bg_game", "bg_2019", "result_empty",
    "tray", "plate", "bowl", "bet_board", "result_panel",
    "btn_open", "btn_shake", "btn_vol_on", "btn_vol_off", "btn_back",
    "menu_play", "menu_fight", "menu_watch", "menu_sound_on", "menu_sound_off", "menu_exit",
    "deco_blossom", "deco_coin", "deco_lantern", "walk_crab", "walk_fish", "walk_ga",
    "btn_check", "check_panel", "seed_field", "seed_field_off", "btn_save_journal",
};

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

}  // namespace

// The list is put together at the first call and kept, so the returned reference stays valid. Each
// animal adds a die stem and a result stem, followed by the fixed pictures and the bet panel's.
const std::vector<std::string>& pictureStems() {
  static const std::vector<std::string> stems = [] {
    std::vector<std::string> all;
    for (const Animal& a : kAnimals) all.push_back(std::string("die_") + a.stem);
    for (const Animal& a : kAnimals) all.push_back(std::string("result_") + a.stem);
    all.insert(all.end(), std::begin(kFixedStems), std::end(kFixedStems));
    all.insert(all.end(), betPanelStems().begin(), betPanelStems().end());
    return all;
  }();
  return stems;
}

bool isSceneName(std::string_view name) { return findScene(name) != nullptr; }

bool arrangeScene(engine::World& world, bool landscape) {
  const SceneEntry* s = findScene(world.sceneName());
  // A scene without a wide arrangement, or a name not in the list, passes null here.
  return arrange(world, s && s->landscape ? &s->landscape() : nullptr, landscape ? Orientation::Landscape : Orientation::Portrait);
}

std::pair<float, float> worldSize(const engine::World& world) {
  if (orientationOf(world) == Orientation::Landscape) return {kWideViewWidth, kWideViewHeight};
  return {kViewWidth, kViewHeight};
}

std::string quotedSceneNames() {
  std::string names;
  for (const SceneEntry& s : sceneList()) names += (names.empty() ? "" : ", ") + quoted(s.name);
  return names;
}

// The last name is joined with "or", the ones before it with commas: two tables give "A" or "B",
// three give "A", "B" or "C".
std::string quotedTableNames() {
  std::vector<const char*> tables;
  for (const SceneEntry& s : sceneList())
    if (s.table) tables.push_back(s.name);
  std::string names;
  for (size_t i = 0; i < tables.size(); ++i)
    names += (i == 0 ? "" : i + 1 == tables.size() ? " or " : ", ") + quoted(tables[i]);
  return names;
}

void addScenes(engine::World& world, std::shared_ptr<bets::KeptTable> table, RoundEvents rounds,
               const SceneOptions& options) {
  SceneOptions chosen = options;
  // The language is settled first, because a fresh table takes its seat names from it and the
  // context dereferences it without a check.
  if (!chosen.language) chosen.language = &texts::kVietnamese;
  if (!table) table = std::make_shared<bets::KeptTable>(texts::seatNames(*chosen.language));
  // One shared cell holds the language pointer. Each scene's builder keeps its own copy of the
  // context, but the copies share this cell, so a choice made in one scene is what the others read
  // when built next.
  auto current = std::make_shared<const texts::Language*>(chosen.language);
  const SceneContext context{std::move(table), std::move(rounds), std::move(chosen), std::move(current)};
  for (const SceneEntry& s : sceneList()) {
    auto build = s.build;
    world.addScene(s.name, [context, build](engine::World& w) { build(w, context); });
  }
}

}  // namespace baucua::app
