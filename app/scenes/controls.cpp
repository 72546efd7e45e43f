/*
 * Holds the key tables of the scenes and builds the numbered and animal control names. A scene
 * hands one or more of the tables to bindKeys, which ties each key to a control name rather than
 * to an action; the action is whatever the scene bound to that name. The same names reach messages
 * through namesInScene.
 */
#include "app/scenes/controls.h"

#include <algorithm>
#include <vector>

#include "dice_table/animals.h"

namespace baucua::app::control {
namespace {

using engine::Key;

constexpr KeyBinding kTableKeys[] = {
    {Key::Space, kPlay}, {Key::Enter, kPlay},     {Key::KeypadEnter, kPlay}, {Key::M, kSound},
    {Key::Escape, kBack}, {Key::Backspace, kBack}, {Key::Back, kBack},
};
constexpr KeyBinding kWatchKeys[] = {{Key::Escape, kBack},         {Key::Back, kBack},
                                     {Key::Enter, kPasteField},     {Key::KeypadEnter, kPasteField}};
constexpr KeyBinding kMenuKeys[] = {{Key::M, kSound}, {Key::Escape, kExit}, {Key::Back, kExit}};

// Enter, KeypadEnter and Backspace also stand in kTableKeys with other controls. The seat names
// are spelled out and must match seatControl, which counts from 0: Digit1 presses seatControl(0),
// "seat1".
constexpr KeyBinding kBoardKeys[] = {
    {Key::Digit1, "seat1"}, {Key::Digit2, "seat2"}, {Key::Digit3, "seat3"},
    {Key::Digit4, "seat4"}, {Key::Digit5, "seat5"}, {Key::Digit6, "seat6"},
    {Key::Left, kCursorLeft}, {Key::Right, kCursorRight}, {Key::Up, kCursorUp}, {Key::Down, kCursorDown},
    {Key::Enter, kEnter}, {Key::KeypadEnter, kEnter}, {Key::Backspace, kUndo},
};

}  // namespace

std::string seatControl(int seat) { return "seat" + std::to_string(seat + 1); }
std::string chipControl(long long amount) { return "chip" + std::to_string(amount); }
// The index is not checked, so it must be a valid place in kAnimals.
std::string cellControl(int animal) { return std::string("bet") + kAnimals[size_t(animal)].key; }

std::span<const KeyBinding> boardKeys() { return kBoardKeys; }

std::span<const KeyBinding> tableKeys() { return kTableKeys; }
std::span<const KeyBinding> menuKeys() { return kMenuKeys; }
std::span<const KeyBinding> watchKeys() { return kWatchKeys; }

void bindKeys(engine::World& world, std::span<const KeyBinding> keys) {
  for (const KeyBinding& k : keys) world.bindKey(k.key, k.control);
}

// Objects may share a control name, so each name is kept once, where it is first met: play, sound,
// play gives "play, sound". A scene with none gives an empty string.
std::string namesInScene(const engine::World& world) {
  std::vector<std::string> seen;
  world.forEachObject([&](engine::ObjectId id, const engine::Object& o) {
    if (!o.control.empty() && o.onPress && world.isShown(id) && std::find(seen.begin(), seen.end(), o.control) == seen.end())
      seen.push_back(o.control);
  });
  std::string names;
  for (const auto& n : seen) names += (names.empty() ? "" : ", ") + n;
  return names;
}

std::string guestChipControl(long long amount) { return "guestChip" + std::to_string(amount); }
std::string guestCellControl(int animal) { return std::string("guestBet") + kAnimals[size_t(animal)].key; }

}  // namespace baucua::app::control
