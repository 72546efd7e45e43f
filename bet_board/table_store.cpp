/*
 * Keeps a Board in a folder as JSON text. Loading starts with a fresh board and replaces it only
 * after the whole text was accepted, so a failed read still returns a usable table.
 */
#include "bet_board/table_store.h"

#include "bet_board/atomic_file.h"
#include "bet_board/table_json.h"
#include "engine/read_file.h"
#include "engine/set_aside.h"

namespace baucua::bets {
namespace {

// Moves the unreadable file aside and says so in one line.
void setAside(const std::string& dir, const std::string& why, const WarningSink& warn) {
  const std::string line = engine::setAside(
      dir, {kTableFile, kBadTableFile, kMaxBadTables, "a saved table", "started a fresh table"}, why);
  if (warn) warn(line);
}

}  // namespace

std::string tableText(const Board& board) { return tableToJson(board).dump(2) + "\n"; }

LoadedTable loadTable(const std::string& dir, const WarningSink& warn, const SeatName& seatName) {
  LoadedTable out{Board(seatName)};
  const std::string path = dir + "/" + kTableFile;
  std::string text, why;
  if (!engine::readRegularFile(path, kMaxTableBytes, text, why)) {
    // A missing file is the normal first start and stays silent; only something present but
    // unreadable is moved aside.
    if (!engine::nothingAt(path)) setAside(dir, "cannot read it: " + why, warn);
    return out;
  }
  try {
    out.board = tableFromText(text, seatName);
  } catch (const std::exception& e) {  // any value the board or the JSON reader refuses
    setAside(dir, e.what(), warn);
    return out;
  }
  // The stakes must be copied before returnStakes() hands them back, since the board holds none
  // afterwards.
  if (out.board.hasStakes()) out.unsettled = out.board.stakesOnTable();
  out.returned = out.board.returnStakes();
  out.fresh = false;
  return out;
}

std::string saveTable(const std::string& dir, const Board& board, engine::FileOps& ops) {
  return replaceFile(dir, kTableFile, tableText(board), ops);
}

}  // namespace baucua::bets
