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
inline constexpr const char* kLanguage = "language";  // menu: switches between Vietnamese and English
inline constexpr const char* kCheck = "check";  // tables: opens and closes the check view of the fair rounds
inline constexpr const char* kSaveJournal = "saveJournal";  // the check view: saves the journal as a file to share
inline constexpr const char* kWatch = "watch";  // menu: to "WatchScene"
inline constexpr const char* kPasteField = "pasteField";  // the watch view: starts editing the pasted text
// Rooms: the table's room button and its panel; the guest's screen.
inline constexpr const char* kRoom = "room";              // "20192020": opens and closes the room panel
inline constexpr const char* kRoomPaste = "roomPaste";    // the room panel and the guest: edits the pasted code
inline constexpr const char* kJoinRoom = "joinRoom";      // the watch view: to the guest's screen
inline constexpr const char* kGuestName = "guestName";    // the guest: edits its name
inline constexpr const char* kGuestColour = "guestColour";  // the guest: the next colour
inline constexpr const char* kGuestUndo = "guestUndo";    // the guest: its latest stake back
// The guest's chips are "guestChip10".."guestChip100" and its cells
// "guestBetBau".."guestBetNai" (guestChipControl, guestCellControl).
std::string guestChipControl(long long amount);
std::string guestCellControl(int animal);

// The bet panel of "20192020". Seats are "seat1".."seat6", chips
// "chip10".."chip100" and cells "betBau".."betNai" (see seatControl, chipControl
// and cellControl).
inline constexpr const char* kAddPlayer = "addPlayer";
inline constexpr const char* kRemovePlayer = "removePlayer";
inline constexpr const char* kTopUp = "topUp";  // "Nạp"
inline constexpr const char* kUndo = "undo";    // "Hoàn tác"
inline constexpr const char* kClear = "clearBets";  // "Xoá cược"
inline constexpr const char* kRebet = "rebet";  // "Cược lại"
// Keys only: the cursor over the cells, and Enter, which stakes on the
// cursor's cell once an arrow has shown it and plays otherwise.
inline constexpr const char* kCursorLeft = "cursorLeft";
inline constexpr const char* kCursorRight = "cursorRight";
inline constexpr const char* kCursorUp = "cursorUp";
inline constexpr const char* kCursorDown = "cursorDown";
inline constexpr const char* kEnter = "enter";

std::string seatControl(int seat);    // 0-based seat: "seat1"
std::string chipControl(long long amount);  // "chip50"
std::string cellControl(int animal);  // "betCa"

struct KeyBinding {
  engine::Key key;
  const char* control;
};

// The keys of the game tables, and the menu's own (the keys of its buttons
// to the tables are in the scene list, app/scenes/scene_registry.cpp).
std::span<const KeyBinding> tableKeys();
std::span<const KeyBinding> menuKeys();
// The watch view's: Escape and Back to the menu, Enter to the paste field.
std::span<const KeyBinding> watchKeys();
// The bet panel's keys, bound over the table keys in "20192020": digits
// choose a player, arrows move the cursor, Enter stakes, Backspace undoes.
std::span<const KeyBinding> boardKeys();

// Binds the keys in the world's scene being built.
void bindKeys(engine::World& world, std::span<const KeyBinding> keys);

// The controls a press finds in the world's active scene (bound and shown),
// for messages: "play, sound, back".
std::string namesInScene(const engine::World& world);

}  // namespace baucua::app::control
