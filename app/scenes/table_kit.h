// Bau Cua app: what every scene builder shares: the draw layers, words and
// buttons, the background music, and the plate, dice, bowl and top row of
// buttons of a game table.
#pragma once

#include <array>
#include <string>

#include "app/scenes/arrangement.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"

namespace baucua::app {

// Draw layers, back to front.
enum Layer : int { kBackground = 0, kTable = 10, kDice = 20, kBowl = 30, kPanel = 40, kPanelContent = 45, kUi = 50 };

// A label `width` x `height` on kPanelContent, shown with `parent`.
engine::ObjectId label(engine::World& w, std::string name, engine::Vec3 at, float width, float height,
                       engine::Label text, engine::ObjectId parent);

// A square button of asset `stem`, `size` world units a side, on kUi.
engine::ObjectId button(engine::World& w, std::string name, const char* stem, engine::Vec3 at, float size);

// The music of the scene, started once the scene has started.
void addBackgroundMusic(engine::World& w);

// The plate of `plateSize` at `plate` with its three dice of `dieSize`, the
// result-row cells at `cells` (children of cellParent), the bowl, their
// pictures and sounds, the speaker and back buttons, and the tables' keys.
void wireTurnCtrl(engine::World& w, TurnCtrl& c, engine::Vec3 plate, float plateSize, float dieSize,
                  const std::array<engine::Vec3, 3>& cells, float cellSize, engine::ObjectId cellParent);

// A table's wide arrangement before its own shifts: the walls and the
// background, the top row of buttons along the top edge (the back button
// on the left, the table's code, the check button and the speaker on the
// right) and the check view in two columns.
Landscape tableLandscape();

}  // namespace baucua::app
