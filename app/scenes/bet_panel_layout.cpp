#include "app/scenes/bet_panel_layout.h"

#include "app/scenes/controls.h"
#include "app/scenes/scene_kit.h"
#include "bet_panel/bet_panel_ctrl.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

// Layers over the panel (40), under the buttons of the scene (50).
constexpr int kTiles = 45, kWords = 46, kMarks = 47, kCursor = 48;

// Rows, top to bottom, as distances below the panel's top edge: seats;
// chips with the players' + and -; the actions; two rows of cells; the
// dealer line. Sizes are world units: every control is at least kTouch
// both ways, a fingertip (48 CSS pixels) on a phone 360 CSS pixels wide.
constexpr float kTouch = 1.45f;
constexpr float kSeatsBelow = 1.0f, kSeatW = 1.52f, kSeatStep = 1.6f, kSeatX0 = -4.0f;
// A seat's name: 12 CSS px letters, two lines of them.
constexpr float kSeatText = 0.36f, kSeatNameW = 1.3f, kSeatNameH = 0.88f, kSeatNameAbove = 0.23f;
constexpr float kSeatBalanceBelow = 0.45f;
constexpr float kChipsBelow = 2.55f, kChipX0 = -4.05f, kChipStep = 1.55f;
constexpr float kAddPlayerX = 2.5f, kRemovePlayerX = 4.05f;
constexpr float kActionsBelow = 4.1f, kActionW = 2.3f, kActionX0 = -3.675f, kActionStep = 2.45f;
constexpr float kCellW = 3.22f, kCellH = 1.7f, kCellStepX = 3.3f;
constexpr float kCellRowsBelow[2] = {5.825f, 7.625f};
constexpr float kDealerBelow = 8.725f;

ObjectId piece(World& w, std::string name, Vec3 at, float width, float height, int layer, ObjectId parent,
               const char* stem = nullptr) {
  return stem ? addImage(w, std::move(name), stem, at, width, height, layer, parent)
              : addBox(w, std::move(name), at, width, height, layer, parent);
}

ObjectId words(World& w, std::string name, Vec3 at, float width, float textHeight, ObjectId parent,
               bool bold = true) {
  const ObjectId id = piece(w, std::move(name), at, width, textHeight * 1.3f, kWords, parent);
  w.at(id).label = {"", textHeight, 0xfff3d6ff, bold};
  return id;
}

// The y of a row `below` units under the panel's top edge.
float rowY(World& w, ObjectId panel, float below) {
  const engine::Object& o = w.at(panel);
  return o.position.y + o.height / 2 - below;
}

void addSeats(World& w, BetPanelCtrl& p, ObjectId panel) {
  p.view.seatPicture = w.picture("seat_tile");
  p.view.currentSeatPicture = w.picture("seat_tile_current");
  const float y = rowY(w, panel, kSeatsBelow);
  for (int i = 0; i < bets::kMaxPlayers; ++i) {
    const Vec3 at{kSeatX0 + float(i) * kSeatStep, y, 0};
    const std::string n = std::to_string(i + 1);
    BetPanelView::Seat& s = p.view.seats[size_t(i)];
    s.tile = piece(w, "seat" + n, at, kSeatW, kTouch, kTiles, panel, "seat_tile");
    // The name in up to two lines over the balance, clear of the tile's edges.
    s.name = words(w, "seatName" + n, {at.x, at.y + kSeatNameAbove, 0}, kSeatNameW, kSeatText, s.tile, false);
    w.at(s.name).height = kSeatNameH;
    w.at(s.name).label.wrap = true;
    s.swatch = words(w, "seatColour" + n, {at.x - 0.55f, at.y - kSeatBalanceBelow, 0}, 0.3f, 0.3f, s.tile);
    s.balance = words(w, "seatBalance" + n, {at.x + 0.17f, at.y - kSeatBalanceBelow, 0}, 1.06f, 0.3f, s.tile);
    w.bind(s.tile, control::seatControl(i), [&p, i] { p.seatPressed(i); });
  }
}

void addChips(World& w, BetPanelCtrl& p, ObjectId panel) {
  const float y = rowY(w, panel, kChipsBelow);
  for (size_t i = 0; i < bets::kChips.size(); ++i) {
    const bets::Chips v = bets::kChips[i];
    const std::string stem = "chip_" + std::to_string(v);
    p.view.chips[i] = piece(w, "chip" + std::to_string(v), {kChipX0 + float(i) * kChipStep, y, 0}, kTouch, kTouch,
                            kTiles, panel, stem.c_str());
    w.at(p.view.chips[i]).label = {std::to_string(v), 0.42f, 0xffffffff, true};
    w.bind(p.view.chips[i], control::chipControl(v), [&p, i] { p.chipPressed(int(i)); });
  }
  p.view.chipMark = piece(w, "chipMark", {kChipX0, y, 0}, 1.6f, 1.6f, kMarks, panel, "chip_ring");
  const ObjectId add = piece(w, "addPlayerBtn", {kAddPlayerX, y, 0}, kTouch, kTouch, kTiles, panel, "btn_add_player");
  w.bind(add, control::kAddPlayer, [&p] { p.addPressed(); });
  const ObjectId remove =
      piece(w, "removePlayerBtn", {kRemovePlayerX, y, 0}, kTouch, kTouch, kTiles, panel, "btn_remove_player");
  w.bind(remove, control::kRemovePlayer, [&p] { p.removePressed(); });
}

void addActions(World& w, BetPanelCtrl& p, ObjectId panel, const texts::Language& language) {
  struct Action {
    const char* name;
    const char* control;
    texts::Text text;
    void (BetPanelCtrl::*press)();
  };
  const Action actions[] = {
      {"undoBtn", control::kUndo, texts::Text::Undo, &BetPanelCtrl::undoPressed},
      {"clearBtn", control::kClear, texts::Text::ClearBets, &BetPanelCtrl::clearPressed},
      {"rebetBtn", control::kRebet, texts::Text::Rebet, &BetPanelCtrl::rebetPressed},
      {"topUpBtn", control::kTopUp, texts::Text::TopUp, &BetPanelCtrl::topUpPressed},
  };
  const float y = rowY(w, panel, kActionsBelow);
  float x = kActionX0;
  for (const Action& a : actions) {
    const ObjectId id = piece(w, a.name, {x, y, 0}, kActionW, kTouch, kTiles, panel, "btn_pill");
    w.at(id).label = {std::string(texts::text(a.text, language)), 0.36f, 0xfff3d6ff, true};
    auto press = a.press;
    w.bind(id, a.control, [&p, press] { (p.*press)(); });
    if (a.control == control::kTopUp) p.view.topUp = id;
    x += kActionStep;
  }
}

void addCells(World& w, BetPanelCtrl& p, ObjectId panel) {
  for (int a = 0; a < bets::kAnimalCount; ++a) {
    const Vec3 at{float(a % 3 - 1) * kCellStepX, rowY(w, panel, kCellRowsBelow[a / 3]), 0};
    const std::string key = kAnimals[size_t(a)].key;
    BetPanelView::Cell& c = p.view.cells[size_t(a)];
    c.cell = piece(w, "cell" + key, at, kCellW, kCellH, kTiles, panel, "bet_cell");
    w.bind(c.cell, control::cellControl(a), [&p, a] { p.cellPressed(a); });
    piece(w, "cellAnimal" + key, {at.x - 0.78f, at.y + 0.02f, 0}, 1.45f, 1.45f, kWords, c.cell,
          (std::string("result_") + kAnimals[size_t(a)].stem).c_str());
    c.total = words(w, "cellTotal" + key, {at.x + 0.72f, at.y - 0.52f, 0}, 1.4f, 0.36f, c.cell);  // 12 CSS px on a 360 px phone
    for (int m = 0; m < bets::kMaxPlayers; ++m) {
      const Vec3 mark{at.x + 0.27f + float(m % 3) * 0.45f, at.y + 0.45f - float(m / 3) * 0.45f, 0};
      c.marks[size_t(m)] = piece(w, "cellMark" + key + std::to_string(m + 1), mark, 0.4f, 0.4f, kMarks, c.cell,
                                 "stake_chip");
      w.at(c.marks[size_t(m)]).label = {"", 0.38f, 0xffffffff, true};
    }
  }
  p.view.cursor = piece(w, "cursor", w.at(p.view.cells[0].cell).position, kCellW, kCellH, kCursor, panel, "cursor_ring");
  // As wide as the panel allows: a refusal can be a longer line than the dealer's total.
  p.view.dealer = words(w, "dealerLine", {0, rowY(w, panel, kDealerBelow), 0}, 9.4f, 0.36f, panel);  // 12 CSS px on a 360 px phone
}

// Zero-size controls that only keys press: nothing on the screen hits them.
void addKeyControls(World& w, Game2019Ctrl& c, BetPanelCtrl& p, ObjectId panel) {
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
  const ObjectId enter = piece(w, control::kEnter, {0, 0, 0}, 0, 0, kCursor, {});
  const ObjectId canvas = c.betCanvas;
  w.bind(enter, control::kEnter, [&w, &c, &p, canvas] {
    if (w.isShown(canvas) && p.cursorShown())
      p.cursorPressed();
    else
      c.playClick();
  });
}

// W is World or const World.
template <class W>
auto* firstBetPanel(W& w) {
  decltype(w.template behaviour<BetPanelCtrl>(ObjectId{})) found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (!found) found = w.template behaviour<BetPanelCtrl>(id);
  });
  return found;
}

// The open that reveals a round settles the board against it, in memory,
// and hands both to the record (the journal line, then the table); the
// panel shows the settlement after. The table's end hands every stake
// still on the board back to its player and tells the record likewise; it
// may come after the panel has gone, so it holds the table itself.
void tieToRounds(World& w, Game2019Ctrl& c, BetPanelCtrl& p, std::shared_ptr<bets::KeptTable> table,
                 const RoundEvents& rounds) {
  c.fairEvents.chainStarted = rounds.chainStarted;
  c.fairEvents.drawn = rounds.drawn;
  c.room.joined = rounds.joined;
  c.room.left = rounds.left;
  c.fairEvents.revealed = [&w, &c, &p, opened = rounds.opened](const fair::Reveal& r) {
    RoundOpened e{r, std::nullopt, nullptr};
    if (c.room.members) e.room = c.room.members(r.round);
    if (!r.abandoned) e.settlement = p.settle(c.animalsOf(r.faces), {r.commitment, r.round});
    if (opened) w.guarded("the open", [&] { opened(e); });
  };
  c.fairEvents.ended = [table = std::move(table), ended = rounds.ended](const fair::Reveal* r) {
    TableEnded e{r ? std::optional<fair::Reveal>(*r) : std::nullopt, {}};
    bets::Board& b = table->board();
    if (b.hasStakes()) e.refunded = b.stakesOnTable();
    b.returnStakes();
    if (ended) ended(e);
  };
  c.onBowl = [&p](bool open, const std::array<int, 3>&) {
    if (open)
      p.bowlOpened();
    else
      p.bowlClosed();
  };
}

}  // namespace

void addBetPanel(World& w, Game2019Ctrl& c, std::shared_ptr<bets::KeptTable> table, const RoundEvents& rounds,
                 const texts::Language& language) {
  const ObjectId panel = c.betCanvas;
  auto& p = w.add<BetPanelCtrl>(w.create("BetPanelCtrl"), table, language);
  addSeats(w, p, panel);
  addChips(w, p, panel);
  addActions(w, p, panel, language);
  addCells(w, p, panel);
  addKeyControls(w, c, p, panel);
  tieToRounds(w, c, p, std::move(table), rounds);
}

BetPanelCtrl* betPanelOf(World& w) { return firstBetPanel(w); }

const BetPanelCtrl* betPanelOf(const World& w) { return firstBetPanel(w); }

const std::vector<std::string>& betPanelStems() {
  static const std::vector<std::string> stems{"seat_tile", "seat_tile_current", "btn_add_player", "btn_remove_player", "btn_pill", "chip_10",
                                              "chip_20",   "chip_50",           "chip_100",  "chip_ring", "bet_cell",
                                              "stake_chip", "cursor_ring"};
  return stems;
}

}  // namespace baucua::app
