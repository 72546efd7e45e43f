// The table kept in a state folder as table.json. The app saves it when the
// stakes lock, at every settlement (after the round's journal line) before
// its result is shown, after every top-up and every change to the players,
// and when a table ends with stakes handed back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bet_board/board.h"

namespace baucua::bets {

inline constexpr const char* kTableFile = "table.json";
inline constexpr const char* kBadTableFile = "table.json.bad";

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
// silently. A file
// that is not a table (cut short, not JSON, values out of range) gives one
// warning, is moved to DIR/table.json.bad (replacing an older one) and a
// fresh table. Stakes that were on the table when it was written were never
// settled: they go back to their players.
LoadedTable loadTable(const std::string& dir, const WarningSink& warn);

// Replaces DIR/table.json with the board, stakes and all, creating DIR when
// missing; see replaceFile for the crash discipline and stopAfter. Returns
// "" or one line saying what failed.
std::string saveTable(const std::string& dir, const Board& board, std::optional<std::size_t> stopAfter = std::nullopt);

// The exact bytes saveTable writes for a board.
std::string tableText(const Board& board);

}  // namespace baucua::bets
