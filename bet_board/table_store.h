// The table kept in a state folder as table.json. The app saves it when the
// stakes lock, at every settlement (after the round's journal line) before
// its result is shown, after every top-up and every change to the players,
// and when a table ends with stakes handed back.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "bet_board/board.h"
#include "engine/file_ops.h"

namespace baucua::bets {

inline constexpr const char* kTableFile = "table.json";
inline constexpr const char* kBadTableFile = "table.json.bad";
// The most files kept aside: table.json.bad, table.json.bad.1 ..
// table.json.bad.999.
inline constexpr int kMaxBadTables = 1000;
// A table.json larger than this is not a table (six players' names, stakes
// and last round take a few KB).
inline constexpr size_t kMaxTableBytes = size_t(1) << 20;

// Receives one line, without a program prefix, for each problem found.
using WarningSink = std::function<void(std::string_view)>;

struct LoadedTable {
  Board board;         // open for stakes, none on the table
  Chips returned = 0;  // chips of stakes never settled, handed back
  // Those stakes, as Board::stakesOnTable() gave them before; empty when
  // none were handed back.
  std::vector<PlayerStakes> unsettled;
  bool fresh = true;   // no table was read: a new one-player table
};

// Reads DIR/table.json. A missing file (or folder) gives a fresh table
// silently. Anything else that is not a table (cut short, not JSON, values
// out of range, larger than kMaxTableBytes, a folder, a FIFO, a device or a
// link to one) gives one warning, is moved to the first free name of
// table.json.bad, table.json.bad.1, table.json.bad.2, ... (each one kept)
// and a fresh table. Reading never blocks. Stakes that were on the table
// when it was written were never settled: they go back to their players.
// seatName names the players of a fresh table and those seated later (see
// Board).
LoadedTable loadTable(const std::string& dir, const WarningSink& warn, const SeatName& seatName);

// Replaces DIR/table.json with the board, stakes and all, creating DIR when
// missing, through ops; see replaceFile for the crash discipline. Returns ""
// or one line saying what failed.
std::string saveTable(const std::string& dir, const Board& board, engine::FileOps& ops = engine::posixFileOps());

// The exact bytes saveTable writes for a board.
std::string tableText(const Board& board);

}  // namespace baucua::bets
