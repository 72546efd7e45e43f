#include "bet_board/table_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>


#include "bet_board/atomic_file.h"
#include "bet_board/table_json.h"

namespace baucua::bets {
namespace {

// Moves the unreadable file aside and says so in one line.
void setAside(const std::string& dir, const std::string& why, const WarningSink& warn) {
  const std::string path = dir + "/" + kTableFile;
  const std::string bad = dir + "/" + kBadTableFile;
  std::string line = path + " is not a saved table (" + why + "); ";
  if (std::rename(path.c_str(), bad.c_str()) == 0)
    line += "kept it as " + bad + " and started a fresh table";
  else
    line += "could not keep it as " + bad + " (" + std::strerror(errno) + "); started a fresh table";
  if (warn) warn(line);
}

}  // namespace

std::string tableText(const Board& board) { return tableToJson(board).dump(2) + "\n"; }

LoadedTable loadTable(const std::string& dir, const WarningSink& warn) {
  LoadedTable out;
  const std::string path = dir + "/" + kTableFile;
  int err = 0;
  const std::optional<std::string> text = readWholeFile(path, err);
  if (!text) {
    // No file, or no folder to hold one: nothing was kept there yet.
    if (err != ENOENT && err != ENOTDIR) setAside(dir, std::string("cannot read it: ") + std::strerror(err), warn);
    return out;
  }
  try {
    out.board = tableFromText(*text);
  } catch (const std::exception& e) {  // any value the board or the JSON reader refuses
    setAside(dir, e.what(), warn);
    return out;
  }
  if (out.board.hasStakes()) out.unsettled = out.board.stakesOnTable();
  out.returned = out.board.returnStakes();
  out.fresh = false;
  return out;
}

std::string saveTable(const std::string& dir, const Board& board, std::optional<std::size_t> stopAfter) {
  return replaceFile(dir, kTableFile, tableText(board), stopAfter);
}

}  // namespace baucua::bets
