/*
 * Ties each scene's name to its builder, menu button and wide arrangement in one constant table.
 * sceneList exposes the whole table and findScene searches it, so a scene missing here is unknown
 * to both. The entries live as long as the program, so pointers and spans to them stay valid.
 */
#include "app/scenes/scene_registry.h"

#include "app/scenes/room_guest_view.h"

namespace baucua::app {

// The builders, one file each.
void buildMenu(engine::World& w, const SceneContext& context);      // menu_scene.cpp
void buildGame2019(engine::World& w, const SceneContext& context);  // table_2019.cpp
void buildGamePlay(engine::World& w, const SceneContext& context);  // table_gameplay.cpp
const Landscape& menuLandscape();
const Landscape& landscape2019();
const Landscape& gamePlayLandscape();
void buildWatch(engine::World& w, const SceneContext& context);     // watch_scene.cpp
void buildGuest(engine::World& w, const SceneContext& context);     // room_guest_scene.cpp

namespace {

using engine::Key;

constexpr control::KeyBinding kPlayKeys[] = {{Key::Enter, control::kPlay}, {Key::KeypadEnter, control::kPlay}};
constexpr control::KeyBinding kFightKeys[] = {{Key::F, control::kFight}};
constexpr control::KeyBinding kWatchKeys[] = {{Key::W, control::kWatch}};

// Order matters: the menu comes first and its buttons follow this order. Empty braces leave the
// menu control null, which means no button. The key spans refer to the arrays above rather than
// copying them.
const SceneEntry kScenes[] = {
    {kMenuScene, buildMenu, false, {}, menuLandscape},
    {kScene2019, buildGame2019, true, {control::kPlay, "playBtn", "menu_play", texts::Text::MenuPlay, kPlayKeys},
     landscape2019},
    {kSceneGamePlay, buildGamePlay, true,
     {control::kFight, "fightBtn", "menu_fight", texts::Text::MenuFight, kFightKeys}, gamePlayLandscape},
    {kWatchScene, buildWatch, false, {control::kWatch, "watchBtn", "menu_watch", texts::Text::MenuWatch, kWatchKeys},
     nullptr},
    {kGuestScene, buildGuest, false, {}, nullptr},
};

}  // namespace

std::span<const SceneEntry> sceneList() { return kScenes; }

// Compares the characters, not the pointers, so a name built at run time matches too.
const SceneEntry* findScene(std::string_view name) {
  for (const SceneEntry& s : kScenes)
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace baucua::app
