// Bau Cua: the bet panel of a game scene. It shows the board of the kept
// table (players, chips, stakes on the six animals, the latest gains) and
// turns presses into board changes. The bowl drives it: the close locks the
// stakes, the open settles them against the dice it reveals.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/texts/texts.h"
#include "bet_board/kept_table.h"
#include "engine/world.h"

namespace baucua {

// The objects of the panel, made by the scene. Seat and mark objects are
// switched off (inactive) while they have nothing to show.
struct BetPanelView {
  struct Seat {
    engine::ObjectId tile;     // the control; the picture marks the current player
    engine::ObjectId swatch;   // a label "●" in the player's colour
    engine::ObjectId name;     // the name, or the latest gain for a while
    engine::ObjectId balance;  // the balance
  };
  struct Cell {
    engine::ObjectId cell;  // the control
    engine::ObjectId total;  // label: all chips on the animal
    std::array<engine::ObjectId, bets::kMaxPlayers> marks{};  // one chip per seat with a stake here
  };
  std::array<Seat, bets::kMaxPlayers> seats{};
  std::array<Cell, bets::kAnimalCount> cells{};
  std::array<engine::ObjectId, bets::kChips.size()> chips{};  // kChips order
  engine::ObjectId chipMark;  // the ring over the selected chip
  engine::ObjectId cursor;    // the ring over the cell the arrow keys point at
  engine::ObjectId topUp;     // shown while the current balance is 0
  engine::ObjectId dealer;    // label under the board: why the latest change was refused, else the dealer's total
  engine::Picture seatPicture, currentSeatPicture;
};

class BetPanelCtrl final : public engine::Behaviour {
 public:
  static constexpr float kGainSeconds = 2.0f;  // how long gains replace the names

  // Its words are in `language`, which outlives it.
  explicit BetPanelCtrl(std::shared_ptr<bets::KeptTable> table, const texts::Language& language = texts::kVietnamese)
      : table_(std::move(table)), language_(&language) {}
  const char* className() const override { return "BetPanelCtrl"; }

  BetPanelView view;

  // The scene starts with the bowl closed: the board locks.
  void start() override;
  void update(float dt) override;

  // ---- The bowl
  // Locks the stakes and saves the table holding them.
  void bowlClosed();
  // The open of `round`, in two steps. settle() pays the stakes against
  // the animal position (0..5) of each die, in memory only, and returns
  // the settlement for the record to keep (the journal line, then the
  // table); -1 anywhere means no animal shows, and nothing is settled.
  // bowlOpened() then shows the latest settlement.
  std::optional<bets::Settlement> settle(const std::array<int, 3>& animals, bets::RoundId round);
  void bowlOpened();

  // ---- Presses on the panel
  // 0-based. Another seat: that player becomes the current one. The
  // current player's seat: their name is edited (typeText, editKey) until
  // the seat is pressed again or Enter.
  void seatPressed(int seat);
  void chipPressed(int index);  // into kChips
  void cellPressed(int animal);  // stakes the selected chip for the current player
  void addPressed();
  void removePressed();  // the current player
  void topUpPressed();   // the current player
  void undoPressed();
  void clearPressed();
  void rebetPressed();
  void moveCursor(int dx, int dy);  // over the 3 x 2 cells
  void cursorPressed();             // stakes on the cell under the cursor

  // ---- Editing a name
  bool editing() const { return editSeat_ >= 0; }
  void typeText(std::string_view utf8);  // appended, up to kMaxNameLength code points
  void replaceText(std::string_view utf8);  // the draft becomes utf8, as typeText would leave it
  int editSeat() const { return editSeat_; }  // while editing()
  const std::string& draft() const { return draft_; }
  // Backspace deletes the last character, Enter keeps the name (if the
  // board takes it), Escape gives up; other keys do nothing.
  void editKey(engine::Key key);

  // ---- The same changes for any player (0-based), for scripts
  bets::Change stakeFor(int player, int animal, bets::Chips amount);
  bets::Change undoFor(int player);
  bets::Change clearFor(int player);
  bets::Change topUpFor(int player);
  bets::Change rebet();
  // Adds players or removes the last ones until there are n (1..6).
  bets::Change setPlayerCount(int n);

  const bets::Board& board() const { return table_->board(); }
  // The board as a room's host changes it for its guests (seats, stakes);
  // boardChanged() after each change shows it and saves the table.
  bets::Board& boardForRoom() { return table_->board(); }
  void boardChanged() { changed(bets::Change::Done, true); }
  int cursor() const { return cursor_; }
  bool cursorShown() const { return cursorShown_; }  // after the first arrow key
  bool showingGains() const { return gainSeconds_ > 0; }
  // Why the latest refused name or stake was refused, as the line under the
  // board says it; empty once a change is done or the bowl moves.
  const std::string& note() const { return note_; }

 private:
  bets::Change changed(bets::Change c, bool save);
  bets::Change staked(bets::Change c, int player, bets::Chips amount);
  void refuse(engine::ObjectId shaken);
  void redraw();
  void drawSeats();
  void drawCells();
  void drawChips();
  void endEditing(bool keep);

  std::shared_ptr<bets::KeptTable> table_;
  int cursor_ = 0;
  bool cursorShown_ = false;
  float gainSeconds_ = 0;
  engine::TweenId shake_;  // the refused chip's shake, while it runs
  int editSeat_ = -1;      // the seat whose name is being edited, or -1
  std::string draft_;      // the name as typed so far
  const texts::Language* language_;
  std::string note_;       // see note()
};

}  // namespace baucua
