/*
 * Turns presses, typing and bowl events into changes of the kept table's Board and redraws the
 * scene's objects from it. Most changes pass through changed(), which clears the note on success,
 * saves when asked and redraws. A round runs bowlClosed(), settle(), bowlOpened(); the last starts
 * gainSeconds_, which update() counts down before the names return. A name being typed lives in
 * draft_ and reaches the board only through endEditing().
 */
#include "bet_panel/bet_panel_ctrl.h"

#include <algorithm>

#include "bet_panel/money_text.h"

namespace baucua {

using bets::Board;
using bets::Change;
using texts::Text;

namespace {

constexpr uint32_t kGainColour = 0x9be870ff;
constexpr uint32_t kLossColour = 0xff8a80ff;
constexpr uint32_t kNameColour = 0xfff3d6ff;
constexpr uint32_t kEditColour = 0xffe27aff;
constexpr uint32_t kNoteColour = 0xffe27aff;

// Makes room for an alpha byte and sets it to opaque: 0x123456 becomes 0x123456ff.
uint32_t rgba(uint32_t rgb) { return (rgb << 8) | 0xffu; }

void setActive(engine::World& w, engine::ObjectId id, bool on) {
  if (engine::Object* o = w.get(id)) o->active = on;
}

// Assigns in place, so a text that fits the label's old one allocates
// nothing (idle frames allocate nothing).
void setText(engine::World& w, engine::ObjectId id, std::string_view text, uint32_t colour, bool bold = true) {
  if (engine::Object* o = w.get(id)) {
    if (o->label.text != text) o->label.text.assign(text);
    o->label.color = colour;
    o->label.bold = bold;
  }
}

}  // namespace

void BetPanelCtrl::start() {
  bowlClosed();
}

void BetPanelCtrl::update(float dt) {
  // After the countdown has passed zero, each later frame stops here, so the names are put back
  // once.
  if (gainSeconds_ <= 0) return;
  gainSeconds_ -= dt;
  if (gainSeconds_ > 0) return;
  // Gains cover only the name labels, so no full redraw is needed. The edited seat is skipped
  // because it shows the draft.
  const Board& b = board();
  for (int i = 0; i < b.playerCount(); ++i)
    if (i != editSeat_) setText(world(), view.seats[size_t(i)].name, b.players()[size_t(i)].name, kNameColour, false);
}

// ---- The bowl

void BetPanelCtrl::bowlClosed() {
  // A draft still open is dropped, not kept.
  if (editing()) endEditing(false);
  note_.clear();
  Board& b = table_->board();
  const bool had = b.locked();
  b.lock();
  // Saves only on the step from unlocked to locked, so a repeated close, or one with no stakes,
  // writes nothing.
  if (!had && b.hasStakes()) table_->save();
  redraw();
}

std::optional<bets::Settlement> BetPanelCtrl::settle(const std::array<int, 3>& animals, bets::RoundId round) {
  if (!bets::areFaces(animals)) return std::nullopt;
  return table_->board().settle(animals, std::move(round));
}

void BetPanelCtrl::bowlOpened() {
  note_.clear();
  if (!board().lastSettlement()) return;
  // Set before the redraw, because drawSeats() shows gains only while this is above zero.
  gainSeconds_ = kGainSeconds;
  redraw();
}

// ---- Presses

Change BetPanelCtrl::changed(Change c, bool save) {
  // After a refusal the note stays, so the reason that staked() has just set survives into the
  // redraw.
  if (c == Change::Done) note_.clear();
  if (c == Change::Done && save) table_->save();
  redraw();
  return c;
}

void BetPanelCtrl::refuse(engine::ObjectId shaken) {
  engine::World& w = world();
  engine::Object* o = w.get(shaken);
  // One shake at a time: a second one started midway would take the shifted position as the
  // resting place and leave the object there.
  if (!o || w.tweens().isRunning(shake_)) return;
  const engine::Vec3 p = o->position;
  const float d = 0.08f;
  shake_ = w.tweens().sequence(shaken, {{{p.x - d, p.y, p.z}, 0.04f}, {{p.x + d, p.y, p.z}, 0.08f}, {p, 0.04f}});
}

void BetPanelCtrl::seatPressed(int seat) {
  if (editing()) {
    const bool same = seat == editSeat_;
    endEditing(true);
    // If the board refused the name, editing goes on and the press on another seat is dropped. A
    // second press on the edited seat only ends the editing.
    if (same || editing()) return;
  } else if (seat == board().current()) {
    editSeat_ = seat;
    draft_ = board().players()[size_t(seat)].name;
    redraw();
    return;
  }
  changed(table_->board().choose(seat), false);
}

// ---- Editing a name

void BetPanelCtrl::typeText(std::string_view utf8) {
  if (!editing()) return;
  for (char ch : utf8) {
    const auto u = static_cast<unsigned char>(ch);
    // Drops control characters such as tab and newline; bytes from 0x80 up belong to longer UTF-8
    // characters and pass.
    if (u < 0x20 || u == 0x7F) continue;
    const bool starts = (u & 0xC0) != 0x80;
    // The limit is tested only where a code point starts, so none is cut in half. "é" is C3 A9: C3
    // starts a character, A9 (10xxxxxx) continues it and is added without a test.
    if (starts && bets::codePointCount(draft_) >= bets::kMaxNameLength) break;
    draft_.push_back(ch);
  }
  redraw();
}

void BetPanelCtrl::replaceText(std::string_view utf8) {
  if (!editing()) return;
  // Emptied first, so typeText() has the full length to fill; it also does the redraw.
  draft_.clear();
  typeText(utf8);
}

void BetPanelCtrl::editKey(engine::Key key) {
  if (!editing()) return;
  if (key == engine::Key::Backspace) {
    while (!draft_.empty() && (static_cast<unsigned char>(draft_.back()) & 0xC0) == 0x80) draft_.pop_back();
    // The loop above removed the continuation bytes; this removes the first byte of the character.
    // "Bé" loses A9, then C3, and "B" remains. An empty draft stays empty.
    if (!draft_.empty()) draft_.pop_back();
    redraw();
  } else if (key == engine::Key::Enter || key == engine::Key::KeypadEnter) {
    endEditing(true);
  } else if (key == engine::Key::Escape || key == engine::Key::Back) {
    endEditing(false);
  }
}

// Keeping a name the board refuses (empty, taken) shakes the seat, says
// why under the board and goes on editing.
void BetPanelCtrl::endEditing(bool keep) {
  // Call only while editing(): the seat is used as an index below.
  const int seat = editSeat_;
  const std::string_view kept = bets::trimmedName(draft_);
  // An unchanged name, compared after trimming, skips both the rename and the save and simply ends
  // the editing.
  if (keep && kept != board().players()[size_t(seat)].name) {
    if (table_->board().rename(seat, draft_) != Change::Done) {
      // A valid name that was refused is reported as taken, any other as blank.
      note_ = bets::isValidName(kept) ? texts::format(Text::NameTaken, {kept}, *language_)
                                      : std::string(texts::text(Text::NameBlank, *language_));
      refuse(view.seats[size_t(seat)].tile);
      redraw();
      return;
    }
    table_->save();
  }
  editSeat_ = -1;
  draft_.clear();
  note_.clear();
  redraw();
}

void BetPanelCtrl::chipPressed(int index) {
  if (index >= 0 && index < int(bets::kChips.size())) changed(table_->board().selectChip(bets::kChips[size_t(index)]), false);
}

void BetPanelCtrl::cellPressed(int animal) {
  Board& b = table_->board();
  const Change c = b.stakeSelected(animal);
  // Only these refusals shake the selected chip; other outcomes go straight on to staked().
  if (c == Change::ShortBalance || c == Change::OverLimit || c == Change::Locked) {
    // view.chips follows the order of kChips, so the position found here picks the chip's object.
    const auto* at = std::find(bets::kChips.begin(), bets::kChips.end(), b.chip());
    refuse(view.chips[size_t(at - bets::kChips.begin())]);
  }
  staked(c, b.current(), b.chip());
}

// A stake above the balance, under the closed bowl or past the chip limit
// says why under the board; any other outcome is as changed().
Change BetPanelCtrl::staked(Change c, int player, bets::Chips amount) {
  if (c == Change::ShortBalance)
    note_ = texts::format(Text::StakeShort,
                          {chipsText(board().players()[size_t(player)].balance), chipsText(amount)}, *language_);
  else if (c == Change::Locked)
    note_ = texts::text(Text::StakeLocked, *language_);
  else if (c == Change::OverLimit)
    note_ = texts::text(Text::StakeOverLimit, *language_);
  // Stakes are not saved one by one; bowlClosed() saves them together when they lock.
  return changed(c, false);
}

void BetPanelCtrl::addPressed() { changed(table_->board().addPlayer(), true); }
void BetPanelCtrl::removePressed() {
  // editSeat_ is an index, so it must not outlive a change in who sits where.
  if (editing()) endEditing(false);
  changed(table_->board().removePlayer(board().current()), true);
}
void BetPanelCtrl::topUpPressed() { topUpFor(board().current()); }
void BetPanelCtrl::undoPressed() { undoFor(board().current()); }
void BetPanelCtrl::clearPressed() { clearFor(board().current()); }
void BetPanelCtrl::rebetPressed() { rebet(); }

void BetPanelCtrl::moveCursor(int dx, int dy) {
  // The cells are numbered row by row, three to a row. From cell 4 (column 1, row 1), dy = -1
  // gives cell 1. Moves past an edge are clamped and do not wrap.
  const int col = std::clamp(cursor_ % 3 + dx, 0, 2);
  const int row = std::clamp(cursor_ / 3 + dy, 0, 1);
  cursor_ = row * 3 + col;
  cursorShown_ = true;
  redraw();
}

void BetPanelCtrl::cursorPressed() {
  cursorShown_ = true;
  cellPressed(cursor_);
}

// ---- Changes for any player

Change BetPanelCtrl::stakeFor(int player, int animal, bets::Chips amount) {
  return staked(table_->board().stake(player, animal, amount), player, amount);
}
// Like stakes, undo and clear change the board without a save, while a top-up is saved at once.
Change BetPanelCtrl::undoFor(int player) { return changed(table_->board().undo(player), false); }
Change BetPanelCtrl::clearFor(int player) { return changed(table_->board().clear(player), false); }
Change BetPanelCtrl::topUpFor(int player) { return changed(table_->board().topUp(player), true); }
Change BetPanelCtrl::rebet() { return changed(table_->board().rebet(), false); }

Change BetPanelCtrl::setPlayerCount(int n) {
  Board& b = table_->board();
  if (n < 1 || n > bets::kMaxPlayers) return changed(Change::NoSuchPlayer, false);
  if (editing()) endEditing(false);
  // Stays the answer when there are already n players, and then nothing is saved.
  Change c = Change::NothingToDo;
  while (b.playerCount() != n) {
    // Players leave from the end, so those who stay keep their seat numbers.
    c = b.playerCount() < n ? b.addPlayer() : b.removePlayer(b.playerCount() - 1);
    // Without this a refused step would repeat forever, as the count would never reach n.
    if (c != Change::Done) break;
  }
  return changed(c, c == Change::Done);
}

// ---- Drawing

void BetPanelCtrl::redraw() {
  drawSeats();
  drawCells();
  drawChips();
}

void BetPanelCtrl::drawSeats() {
  engine::World& w = world();
  const Board& b = board();
  const auto& last = b.lastSettlement();
  for (int i = 0; i < bets::kMaxPlayers; ++i) {
    const BetPanelView::Seat& s = view.seats[size_t(i)];
    const bool seated = i < b.playerCount();
    setActive(w, s.tile, seated);
    // An empty seat only has its tile switched off; its labels keep their old text.
    if (!seated) continue;
    const bets::Player& p = b.players()[size_t(i)];
    if (engine::Object* t = w.get(s.tile); t && t->hasImage)
      t->picture = i == b.current() ? view.currentSeatPicture : view.seatPicture;
    setText(w, s.swatch, "●", rgba(p.colour));
    setText(w, s.balance, chipsText(p.balance), kNameColour);
    // Results carry names, not seat numbers, so they are matched by name. A player who had no
    // stakes gets no result here and keeps the name on show.
    const bets::PlayerResult* r = nullptr;
    if (gainSeconds_ > 0 && last)
      for (const auto& pr : last->players)
        if (pr.name == p.name && !pr.stakes.empty()) r = &pr;
    // The draft wins over a gain, and a gain over the name. A result of 0 takes the gain colour.
    if (i == editSeat_)
      setText(w, s.name, draft_ + "_", kEditColour, false);
    else if (r)
      setText(w, s.name, signedText(r->delta), r->delta < 0 ? kLossColour : kGainColour);
    else
      setText(w, s.name, p.name, kNameColour, false);
  }
  const bool showTopUp = b.players()[size_t(b.current())].balance == 0;
  setActive(w, view.topUp, showTopUp);
  // A note takes the dealer's line until it is cleared.
  if (!note_.empty())
    setText(w, view.dealer, note_, kNoteColour);
  else
    setText(w, view.dealer, last ? texts::format(Text::DealerLine, {signedText(last->dealerDelta)}, *language_) : "",
            kNameColour);
}

void BetPanelCtrl::drawCells() {
  engine::World& w = world();
  const Board& b = board();
  for (int a = 0; a < bets::kAnimalCount; ++a) {
    const BetPanelView::Cell& c = view.cells[size_t(a)];
    bets::Chips total = 0;
    // Marks are filled without gaps: if only the players in seats 1 and 4 have stakes here, they
    // use marks 0 and 1, and the loop below switches off the rest.
    int slot = 0;
    for (const bets::Player& p : b.players()) {
      // Several stakes of one player on the same animal count as one sum and one mark.
      bets::Chips mine = 0;
      for (const bets::Stake& s : p.stakes)
        if (s.animal == a) mine += s.amount;
      total += mine;
      if (mine == 0 || slot >= bets::kMaxPlayers) continue;
      const engine::ObjectId mark = c.marks[size_t(slot++)];
      setActive(w, mark, true);
      setText(w, mark, "●", rgba(p.colour));
    }
    for (; slot < bets::kMaxPlayers; ++slot) setActive(w, c.marks[size_t(slot)], false);
    setText(w, c.total, total > 0 ? chipsText(total) : "", kNameColour);
  }
  setActive(w, view.cursor, cursorShown_);
  // The ring is moved even while hidden, so it is in place when first shown.
  if (engine::Object* cur = w.get(view.cursor))
    if (const engine::Object* cell = w.get(view.cells[size_t(cursor_)].cell)) cur->position = cell->position;
}

void BetPanelCtrl::drawChips() {
  engine::World& w = world();
  // Puts the ring on the chip whose value equals the board's selected one.
  for (size_t i = 0; i < bets::kChips.size(); ++i)
    if (bets::kChips[i] == board().chip())
      if (engine::Object* m = w.get(view.chipMark))
        if (const engine::Object* chip = w.get(view.chips[i])) m->position = chip->position;
}

}  // namespace baucua
