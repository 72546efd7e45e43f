// A kept table read back at start, checked against the journal of its
// rounds. The journal is the record: a settled round's line is on disk
// before the table that follows from it, so a game stopped between the two
// leaves a table that lacks the round's payouts and still holds its stakes
// (which loadTable hands back); one stopped with the bowl down on stakes
// leaves them with no line at all, since the round's seed went with it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bet_board/board.h"

namespace baucua::bets {

// The lines of a journal that a table's balances may depend on.
struct JournalTail {
  nlohmann::json lastRound;    // the latest "round" line; null when none
  nlohmann::json lastSettled;  // the latest "round" line with "payouts"; null when none
  std::string settledTable;    // the commitment of lastSettled's table line; "" when none
};

// Reads a journal (JSON Lines) for its tail; a line that is not a JSON
// object (one cut short by a crash) is skipped. A file that cannot be read
// has an empty tail.
JournalTail readJournalTail(const std::string& path);

// Puts the board right by the journal. `unsettled`: the stakes loadTable
// handed back (LoadedTable::unsettled). When the journal's latest settled
// round is not the one the board includes last (settledRound()) and its
// bets are those stakes, they are settled as that line has them. Returns
// the one line to tell: what was put right, or that stakes of a round never
// opened went back with no line for it in the journal; "" when the table
// and the journal agree.
std::string catchUp(Board& board, const std::vector<PlayerStakes>& unsettled, const JournalTail& tail);

}  // namespace baucua::bets
