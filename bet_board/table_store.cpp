#include "bet_board/table_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bet_board/atomic_file.h"
#include "bet_board/table_json.h"
#include "engine/read_file.h"

namespace baucua::bets {
namespace {

namespace fs = std::filesystem;

// Whether nothing at all, not even a dangling link, is at `path`: no table
// was ever kept there.
bool nothingAt(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  return st.type() == fs::file_type::not_found || ec.value() == ENOENT || ec.value() == ENOTDIR;
}

// The first of table.json.bad, table.json.bad.1, ... with nothing at it;
// "" when all kMaxBadTables are taken.
std::string freeBadName(const std::string& dir) {
  const std::string base = dir + "/" + kBadTableFile;
  for (int n = 0; n < kMaxBadTables; ++n)
    if (std::string p = n == 0 ? base : base + "." + std::to_string(n); nothingAt(p)) return p;
  return "";
}

// Moves the unreadable file aside and says so in one line.
void setAside(const std::string& dir, const std::string& why, const WarningSink& warn) {
  const std::string path = dir + "/" + kTableFile;
  const std::string bad = freeBadName(dir);
  std::string line = path + " is not a saved table (" + why + "); ";
  if (bad.empty())
    line += "could not keep it: " + std::to_string(kMaxBadTables) + " files " + kBadTableFile +
            "* are kept already (remove the old ones); started a fresh table";
  else if (std::rename(path.c_str(), bad.c_str()) == 0)
    line += "kept it as " + bad + " and started a fresh table";
  else
    line += "could not keep it as " + bad + " (" + std::strerror(errno) + "); started a fresh table";
  if (warn) warn(line);
}

}  // namespace

std::string tableText(const Board& board) { return tableToJson(board).dump(2) + "\n"; }

LoadedTable loadTable(const std::string& dir, const WarningSink& warn, const SeatName& seatName) {
  LoadedTable out{Board(seatName)};
  const std::string path = dir + "/" + kTableFile;
  std::string text, why;
  if (!engine::readRegularFile(path, kMaxTableBytes, text, why)) {
    if (!nothingAt(path)) setAside(dir, "cannot read it: " + why, warn);
    return out;
  }
  try {
    out.board = tableFromText(text, seatName);
  } catch (const std::exception& e) {  // any value the board or the JSON reader refuses
    setAside(dir, e.what(), warn);
    return out;
  }
  if (out.board.hasStakes()) out.unsettled = out.board.stakesOnTable();
  out.returned = out.board.returnStakes();
  out.fresh = false;
  return out;
}

std::string saveTable(const std::string& dir, const Board& board, engine::FileOps& ops) {
  return replaceFile(dir, kTableFile, tableText(board), ops);
}

}  // namespace baucua::bets
