#include "bet_board/kept_table.h"

#include <stdexcept>

namespace baucua::bets {

KeptTable::KeptTable(std::string dir, const WarningSink& warn) : dir_(std::move(dir)) {
  LoadedTable t = loadTable(dir_, warn);
  board_ = std::move(t.board);
  returned_ = t.returned;
  unsettled_ = std::move(t.unsettled);
}

void KeptTable::save() const {
  if (dir_.empty()) return;
  if (std::string e = saveTable(dir_, board_); !e.empty()) throw std::runtime_error("table not saved: " + e);
}

}  // namespace baucua::bets
