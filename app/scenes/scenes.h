// Bau Cua app: the scenes (which objects each holds, where they stand,
// which pictures, sounds and controls they have), shared by every backend.
// The scenes themselves are listed in app/scenes/scene_registry.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game/room_wire.h"
#include "app/texts/texts.h"
#include "app/scenes/round_events.h"
#include "bet_board/kept_table.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"
#include "fair/watch.h"

namespace baucua::app {

// The visible world: x in [-5.4, 5.4], y in [-9.6, 9.6] (portrait 9:16).
inline constexpr float kViewWidth = 10.8f;
inline constexpr float kViewHeight = 19.2f;

inline constexpr const char* kMenuScene = "MenuScene";
// The menu's backdrop, the whole upright view: the largest picture of the
// first frame.
inline constexpr const char* kMenuBackdrop = "bg_menu";
inline constexpr const char* kScene2019 = "20192020";
inline constexpr const char* kSceneGamePlay = "GamePlay";
inline constexpr const char* kWatchScene = "WatchScene";
inline constexpr const char* kGuestScene = "GuestScene";  // a guest phone in a room

// What differs between the platforms' scenes.
struct SceneOptions {
  // The menu's exit button; off where the program cannot end itself (a web
  // page), and then the sound button takes the middle.
  bool exitButton = true;
  // Saves the journal of fair rounds where the player can take it (the
  // desktop's Downloads folder, the browser's downloads) as the file of the
  // table with this code ("C847-A0EC"); returns the line the check view
  // shows, in `language`: where it went, or what went wrong and what to
  // do. None: the check view has no save button.
  std::function<std::string(const std::string& tableCode, const texts::Language& language)> saveJournal;
  // The watch view's scans: loaded as the view opens, saved after each
  // change ("" done, else what failed and what to do). None: kept nowhere.
  std::function<fair::Watch()> loadWatch;
  std::function<std::string(const fair::Watch&)> saveWatch;
  // The platform has a scanner (app/platform/platform.h) the watch view asks
  // for; without one the view shows at once that codes are pasted.
  bool camera = false;
  // Makes the wires to other phones for a room (app/game/room_wire.h). None,
  // or a nullptr from it: the platform has none, and the room's screens
  // say that rooms are played in the browser version.
  std::function<std::unique_ptr<RoomWire>()> roomWire;
  // What a guest phone keeps so that a reload rejoins its room (its name,
  // colour, chain and table, as the guest's screen writes it): loaded as
  // the screen opens ("" when none), saved after each change. None: kept
  // nowhere.
  std::function<std::string()> loadRoomGuest;
  std::function<void(const std::string&)> saveRoomGuest;
  // The language of every text the players read at the start; never null.
  const texts::Language* language = &texts::kVietnamese;
  // The wanderers and ornaments stand still (the player asked the system
  // for reduced motion).
  bool stillDecorations = false;
  // Told when the players switch the language in the menu, after every
  // scene reads the new one: the platform keeps the choice.
  std::function<void(const texts::Language&)> languageChosen;
};

// Registers every scene of the scene list and their clips. The
// bet panel of "20192020" plays on `table` (without one, on a fresh table
// kept nowhere); the game tables tell their chains, opened rounds (with
// the board's settlement) and ends (with the stakes handed back) to
// `rounds`, the record.
void addScenes(engine::World& world, std::shared_ptr<bets::KeptTable> table = nullptr, RoundEvents rounds = {},
               const SceneOptions& options = {});

bool isSceneName(std::string_view name);

// Arranges the active scene upright or wide (see app/scenes/arrangement.h);
// false while it waits for a tween to end. worldSize: the visible world of
// the active scene as it stands, width then height.
bool arrangeScene(engine::World& world, bool landscape);
std::pair<float, float> worldSize(const engine::World& world);

// The scene names for messages, in the order of the scene list:
// "MenuScene", "20192020", "GamePlay".
std::string quotedSceneNames();
// The game tables' names for messages: "20192020" or "GamePlay".
std::string quotedTableNames();

// The file stem of every picture any scene shows (assets/STEM.svg), so a
// backend can check and load them all before the first frame.
const std::vector<std::string>& pictureStems();

}  // namespace baucua::app
