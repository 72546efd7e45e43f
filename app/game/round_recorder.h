// Bau Cua app: the record of a game's rounds, the journal and the kept
// table. It hears each table start, opened round and table end as one
// event (app/scenes/round_events.h) and writes the journal line first and
// the table that follows from it second, so a stop at any moment leaves no
// change of balances out of the journal; at its start it puts right a table
// that such a stop left behind.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/scenes/round_events.h"
#include "bet_board/kept_table.h"
#include "fair/journal.h"

namespace baucua::app {

class RoundRecorder {
 public:
  using Warning = std::function<void(std::string_view)>;

  // Checks a table read with stakes on it against the journal
  // (bets::catchUp) and saves it. `warn` takes one line for what was put
  // right, and for a table that cannot be saved where no exception can say
  // so (here, and at a table's end). The journal must outlive the
  // recorder; the table must not be null.
  RoundRecorder(fair::JournalWriter& journal, std::shared_ptr<bets::KeptTable> table, Warning warn);

  // The events to hand the scenes (addScenes); they call this recorder.
  RoundEvents events();

  void chainStarted(std::string_view scene, std::string_view commitment);
  // The round's line, with the settlement's bets and payouts, then the
  // table. Throws std::runtime_error when the table cannot be saved.
  void opened(const RoundOpened& e);
  // The unopened round's line, abandoned, with the stakes handed back
  // ("bets" and "refunded": true) when there were any, then the table.
  // Never throws: a table ends in a destructor.
  void ended(const TableEnded& e);

 private:
  void catchUp();
  void saveOrWarn(const char* then);

  fair::JournalWriter& journal_;
  std::shared_ptr<bets::KeptTable> table_;
  Warning warn_;
};

}  // namespace baucua::app
