/*
 * Keeps the key tables of the game tables and the menu, binds them in a world, and lists the names
 * that can be pressed now. Keys lead to control names, not handlers, so Escape can mean back at a
 * table and exit in the menu.
 */
#include "app/controls.h"

#include <algorithm>
#include <vector>

namespace baucua::app::control {
namespace {

using engine::Key;

constexpr KeyBinding kTableKeys[] = {
    {Key::Space, kPlay}, {Key::Enter, kPlay},     {Key::KeypadEnter, kPlay}, {Key::M, kSound},
    {Key::Escape, kBack}, {Key::Backspace, kBack}, {Key::Back, kBack},
};
constexpr KeyBinding kMenuKeys[] = {
    {Key::Enter, kPlay}, {Key::KeypadEnter, kPlay}, {Key::F, kFight},
    {Key::M, kSound},    {Key::Escape, kExit},      {Key::Back, kExit},
};

}  // namespace

std::span<const KeyBinding> tableKeys() { return kTableKeys; }
std::span<const KeyBinding> menuKeys() { return kMenuKeys; }

void bindKeys(engine::World& world, std::span<const KeyBinding> keys) {
  for (const KeyBinding& k : keys) world.bindKey(k.key, k.control);
}

// Objects may share a control, so each name is kept once, in walk order: play, sound, play gives
// "play, sound". With nothing to press the result is empty.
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

}  // namespace baucua::app::control
