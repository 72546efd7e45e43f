/*
 * Ties a board to the folder it was loaded from and turns a failed save into an exception.
 */
#include "bet_board/kept_table.h"

#include <stdexcept>

namespace baucua::bets {

KeptTable::KeptTable(SeatName seatName) : board_(std::move(seatName)) {}

// Delegates so that one loadTable result fills the board, the returned chips and the unsettled
// stakes alike.
KeptTable::KeptTable(std::string dir, const WarningSink& warn, SeatName seatName)
    : KeptTable(loadTable(dir, warn, seatName), dir) {}

KeptTable::KeptTable(LoadedTable loaded, const std::string& dir)
    : board_(std::move(loaded.board)),
      dir_(dir),
      returned_(loaded.returned),
      unsettled_(std::move(loaded.unsettled)) {}

void KeptTable::save() const {
  if (dir_.empty()) return;
  if (std::string e = saveTable(dir_, board_); !e.empty()) throw std::runtime_error("table not saved: " + e);
}

}  // namespace baucua::bets
