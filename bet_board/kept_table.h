// The board of a running game and where it is kept: a state folder, or
// nowhere (a table that lives only as long as the process).
#pragma once

#include <string>

#include "bet_board/board.h"
#include "bet_board/table_store.h"

namespace baucua::bets {

class KeptTable {
 public:
  // A fresh table kept nowhere; seatName names its players (see Board).
  explicit KeptTable(SeatName seatName);
  // The table of DIR/table.json (see loadTable); warnings go to warn.
  // Chips of stakes never settled are back with their players.
  KeptTable(std::string dir, const WarningSink& warn, SeatName seatName);

  Board& board() { return board_; }
  const Board& board() const { return board_; }
  const std::string& dir() const { return dir_; }  // empty: kept nowhere
  Chips returnedAtLoad() const { return returned_; }
  // The stakes handed back at load (LoadedTable::unsettled).
  const std::vector<PlayerStakes>& unsettledAtLoad() const { return unsettled_; }

  // Writes the table to its folder, if it has one. Throws
  // std::runtime_error with the one line saying what failed.
  void save() const;

 private:
  KeptTable(LoadedTable loaded, const std::string& dir);

  Board board_;
  std::string dir_;
  Chips returned_ = 0;
  std::vector<PlayerStakes> unsettled_;
};

}  // namespace baucua::bets
