// Bau Cua app: the names of the controls and the keys that press them. The
// one list: the scenes bind these names and keys, clicks press them, and
// scripts and messages name them.
#pragma once

#include <span>
#include <string>

#include "engine/input.h"
#include "engine/world.h"

namespace baucua::app::control {

inline constexpr const char* kPlay = "play";    // tables: open / shake; menu: to "20192020"
inline constexpr const char* kSound = "sound";  // the sound pause
inline constexpr const char* kBack = "back";    // tables: to the menu
inline constexpr const char* kFight = "fight";  // menu: to "GamePlay"
inline constexpr const char* kExit = "exit";    // menu: quit
inline constexpr const char* kCheck = "check";  // tables: opens and closes the check view of the fair rounds

struct KeyBinding {
  engine::Key key;
  const char* control;
};

// The keys of the game tables and of the menu.
std::span<const KeyBinding> tableKeys();
std::span<const KeyBinding> menuKeys();

// Binds the keys in the world's scene being built.
void bindKeys(engine::World& world, std::span<const KeyBinding> keys);

// The controls a press finds in the world's active scene (bound and shown),
// for messages: "play, sound, back".
std::string namesInScene(const engine::World& world);

}  // namespace baucua::app::control
