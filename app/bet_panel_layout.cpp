/*
 * Lays out the betting panel under the bet canvas and wires its controls to one BetPanelCtrl. Each
 * builder creates objects, stores the ids the controller needs in p.view, and binds presses to
 * handlers that hold the controller by reference, so it must live as long as the bindings.
 * Positions of children are scene coordinates like their parent's, not offsets from it. Bowl
 * events reach the controller through the game controller's onBowl.
 */
#include "app/bet_panel_layout.h"

#include "app/controls.h"
#include "app/scene_kit.h"
#include "bet_panel/bet_panel_ctrl.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

// Layers over the panel (40), under the buttons of the scene (50).
constexpr int kTiles = 45, kWords = 46, kMarks = 47, kCursor = 48;

// The panel spans x -5.1..5.1, y -3.1..-9.5. Rows, top to bottom: seats,
// chips and actions, two rows of cells, the dealer line. Sizes are world
// units; 0.96 is 48 px at 540 x 960.
constexpr float kSeatY = -3.68f, kSeatW = 1.27f, kSeatStep = 1.32f, kSeatX0 = -4.315f;
// Height of the seats, chips and buttons. The seat row ends at -3.68 - 0.48 = -4.16 and the chip
// row starts at -4.7 + 0.48 = -4.22, so a taller value soon makes the rows overlap.
constexpr float kTouch = 0.96f;
constexpr float kChipY = -4.7f, kChipX0 = -4.52f, kChipStep = 1.0f;
// Columns 3.3 apart leave 0.08 between cells, and the outer edge is 3.3 + 1.61 = 4.91, inside the
// panel's 5.1.
constexpr float kCellW = 3.22f, kCellH = 1.86f, kCellStepX = 3.3f;
constexpr float kCellRowY[2] = {-6.2f, -8.12f};
constexpr float kDealerY = -9.27f;

// Without a stem the object is bare, with no picture. Both ways end with the same geometry, layer
// and parent, because the fields are set again after creation.
ObjectId piece(World& w, std::string name, Vec3 at, float width, float height, int layer, ObjectId parent,
               const char* stem = nullptr) {
  const ObjectId id = stem ? addImage(w, std::move(name), stem, at, width, height, layer) : w.create(std::move(name));
  engine::Object& o = w.at(id);
  o.position = at;
  o.width = width;
  o.height = height;
  o.layer = layer;
  o.parent = parent;
  return id;
}

// The label starts empty, for text set later. The box is 1.3 times the text height: 0.3 text gets
// a 0.39 box.
ObjectId words(World& w, std::string name, Vec3 at, float width, float textHeight, ObjectId parent,
               bool bold = true) {
  const ObjectId id = piece(w, std::move(name), at, width, textHeight * 1.3f, kWords, parent);
  w.at(id).label = {"", textHeight, 0xfff3d6ff, bold};
  return id;
}

void addSeats(World& w, BetPanelCtrl& p, ObjectId panel) {
  p.view.seatPicture = w.picture("seat_tile");
  p.view.currentSeatPicture = w.picture("seat_tile_current");
  for (int i = 0; i < bets::kMaxPlayers; ++i) {
    const Vec3 at{kSeatX0 + float(i) * kSeatStep, kSeatY, 0};
    const std::string n = std::to_string(i + 1);
    BetPanelView::Seat& s = p.view.seats[size_t(i)];
    s.tile = piece(w, "seat" + n, at, kSeatW, kTouch, kTiles, panel, "seat_tile");
    s.name = words(w, "seatName" + n, {at.x, at.y + 0.2f, 0}, 1.17f, 0.25f, s.tile, false);
    s.swatch = words(w, "seatColour" + n, {at.x - 0.44f, at.y - 0.2f, 0}, 0.3f, 0.3f, s.tile);
    s.balance = words(w, "seatBalance" + n, {at.x + 0.14f, at.y - 0.2f, 0}, 0.86f, 0.28f, s.tile);
    // Object names count seats from 1, but the control and the handler take the index from 0.
    w.bind(s.tile, control::seatControl(i), [&p, i] { p.seatPressed(i); });
  }
  const ObjectId add = piece(w, "addPlayerBtn", {3.45f, kSeatY, 0}, kTouch, kTouch, kTiles, panel, "btn_small");
  w.at(add).label = {"+", 0.6f, 0xfff3d6ff, true};
  w.bind(add, control::kAddPlayer, [&p] { p.addPressed(); });
  const ObjectId remove = piece(w, "removePlayerBtn", {4.45f, kSeatY, 0}, kTouch, kTouch, kTiles, panel, "btn_small");
  w.at(remove).label = {"\xE2\x88\x92", 0.6f, 0xfff3d6ff, true};
  w.bind(remove, control::kRemovePlayer, [&p] { p.removePressed(); });
}

void addChipsAndActions(World& w, BetPanelCtrl& p, ObjectId panel) {
  for (size_t i = 0; i < bets::kChips.size(); ++i) {
    const bets::Chips v = bets::kChips[i];
    const std::string stem = "chip_" + std::to_string(v);
    p.view.chips[i] = piece(w, "chip" + std::to_string(v), {kChipX0 + float(i) * kChipStep, kChipY, 0}, kTouch, kTouch,
                            kTiles, panel, stem.c_str());
    w.at(p.view.chips[i]).label = {std::to_string(v), 0.3f, 0xffffffff, true};
    // The control is named by the chip's value, while the handler gets its index in kChips. The
    // index also picks the slot in view.chips, so the two must stay in step.
    w.bind(p.view.chips[i], control::chipControl(v), [&p, i] { p.chipPressed(int(i)); });
  }
  // Starts on the first chip, 0.05 wider than it on each side, and on the marks layer so that it
  // shows over the chip.
  p.view.chipMark = piece(w, "chipMark", {kChipX0, kChipY, 0}, 1.06f, 1.06f, kMarks, panel, "chip_ring");
  struct Action {
    const char* name;
    const char* control;
    const char* text;
    float x, width;
    void (BetPanelCtrl::*press)();
  };
  // The widths are fitted to the row: undo spans -0.95 to 0.55, clear 0.63 to 2.13, rebet 2.21 to
  // 3.71, top-up 3.78 to 4.98. A wider button needs its neighbours moved.
  const Action actions[] = {
      {"undoBtn", control::kUndo, "Hoàn tác", -0.2f, 1.5f, &BetPanelCtrl::undoPressed},
      {"clearBtn", control::kClear, "Xoá cược", 1.38f, 1.5f, &BetPanelCtrl::clearPressed},
      {"rebetBtn", control::kRebet, "Cược lại", 2.96f, 1.5f, &BetPanelCtrl::rebetPressed},
      {"topUpBtn", control::kTopUp, "Nạp", 4.38f, 1.2f, &BetPanelCtrl::topUpPressed},
  };
  for (const Action& a : actions) {
    const ObjectId id = piece(w, a.name, {a.x, kChipY, 0}, a.width, kTouch, kTiles, panel, "btn_pill");
    w.at(id).label = {a.text, 0.26f, 0xfff3d6ff, true};
    // Copied because the handler outlives this local table; capturing `a` by reference would
    // dangle.
    auto press = a.press;
    w.bind(id, a.control, [&p, press] { (p.*press)(); });
    if (a.control == control::kTopUp) p.view.topUp = id;
  }
}

void addCells(World& w, BetPanelCtrl& p, ObjectId panel) {
  for (int a = 0; a < bets::kAnimalCount; ++a) {
    // Three cells to a row, left to right: a = 5 gives column 1 and row 1, so (3.3, -8.12).
    // kCellRowY has two rows, so an index above 5 would read past its end.
    const Vec3 at{float(a % 3 - 1) * kCellStepX, kCellRowY[a / 3], 0};
    const std::string key = kAnimals[size_t(a)].key;
    BetPanelView::Cell& c = p.view.cells[size_t(a)];
    c.cell = piece(w, "cell" + key, at, kCellW, kCellH, kTiles, panel, "bet_cell");
    w.bind(c.cell, control::cellControl(a), [&p, a] { p.cellPressed(a); });
    piece(w, "cellAnimal" + key, {at.x - 0.78f, at.y + 0.05f, 0}, 1.55f, 1.55f, kWords, c.cell,
          (std::string("result_") + kAnimals[size_t(a)].stem).c_str());
    c.total = words(w, "cellTotal" + key, {at.x + 0.72f, at.y - 0.6f, 0}, 1.4f, 0.32f, c.cell);
    for (int m = 0; m < bets::kMaxPlayers; ++m) {
      // Marks fill rows of three from the upper left, in the cell's right half: m = 4 lands 0.72
      // right of the centre and 0.03 above it.
      const Vec3 mark{at.x + 0.27f + float(m % 3) * 0.45f, at.y + 0.5f - float(m / 3) * 0.47f, 0};
      c.marks[size_t(m)] = piece(w, "cellMark" + key + std::to_string(m + 1), mark, 0.42f, 0.42f, kMarks, c.cell,
                                 "stake_chip");
      w.at(c.marks[size_t(m)]).label = {"", 0.4f, 0xffffffff, true};
    }
  }
  // Takes its place from the first cell, so the cells must be built before it.
  p.view.cursor = piece(w, "cursor", w.at(p.view.cells[0].cell).position, kCellW, kCellH, kCursor, panel, "cursor_ring");
  p.view.dealer = words(w, "dealerLine", {0, kDealerY, 0}, 6.0f, 0.3f, panel);
}

// Zero-size controls that only keys press: nothing on the screen hits them.
void addKeyControls(World& w, Game2019Ctrl& c, BetPanelCtrl& p, ObjectId panel) {
  // Rows are numbered from the top, hence -1 for up. The loop copies dx and dy because this table
  // is gone when a key is pressed.
  const struct {
    const char* control;
    int dx, dy;
  } moves[] = {{control::kCursorLeft, -1, 0}, {control::kCursorRight, 1, 0}, {control::kCursorUp, 0, -1},
               {control::kCursorDown, 0, 1}};
  for (const auto& m : moves) {
    const ObjectId id = piece(w, m.control, {0, 0, 0}, 0, 0, kCursor, panel);
    const int dx = m.dx, dy = m.dy;
    w.bind(id, m.control, [&p, dx, dy] { p.moveCursor(dx, dy); });
  }
  // Unlike the moves, this has no parent, so it does not depend on the panel being shown. Its
  // handler checks the canvas itself and falls back to the play click.
  const ObjectId enter = piece(w, control::kEnter, {0, 0, 0}, 0, 0, kCursor, {});
  const ObjectId canvas = c.betCanvas;
  w.bind(enter, control::kEnter, [&w, &c, &p, canvas] {
    if (w.isShown(canvas) && p.cursorShown())
      p.cursorPressed();
    else
      c.playClick();
  });
}

}  // namespace

// c.betCanvas must be set before this call: its id is copied here and into the Enter handler, so a
// later change is not followed.
void addBetPanel(World& w, Game2019Ctrl& c, std::shared_ptr<bets::KeptTable> table) {
  const ObjectId panel = c.betCanvas;
  auto& p = w.add<BetPanelCtrl>(w.create("BetPanelCtrl"), std::move(table));
  addSeats(w, p, panel);
  addChipsAndActions(w, p, panel);
  addCells(w, p, panel);
  addKeyControls(w, c, p, panel);
  // Replaces whatever onBowl held. The animals are passed on when the bowl opens and ignored when
  // it closes.
  c.onBowl = [&p](bool open, const std::array<int, 3>& animals) {
    if (open)
      p.bowlOpened(animals);
    else
      p.bowlClosed();
  };
}

// Walks all objects and keeps the first match; null means the scene has no bet board, which
// callers must check.
BetPanelCtrl* betPanelOf(const World& w) {
  BetPanelCtrl* found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (!found) found = w.behaviour<BetPanelCtrl>(id);
  });
  return found;
}

// Must cover the stems used above, with a chip_N for each value in kChips. Built once, so the
// reference stays valid.
const std::vector<std::string>& betPanelStems() {
  static const std::vector<std::string> stems{"seat_tile", "seat_tile_current", "btn_small", "btn_pill",  "chip_10",
                                              "chip_20",   "chip_50",           "chip_100",  "chip_ring", "bet_cell",
                                              "stake_chip", "cursor_ring"};
  return stems;
}

}  // namespace baucua::app
