// Bau Cua: the fair rounds of one game table, from the scene's start until
// it is left. Owns the table of rounds and tells every chain start and every
// reveal to the journal, so no round can be drawn or opened unrecorded.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "fair/table.h"

namespace baucua {

// Where a table's fair rounds go beyond the screen (the journal): the start
// of each chain, each revealed round, and the table's end.
struct FairEvents {
  std::function<void(std::string_view scene, std::string_view commitment)> chainStarted;
  // The open of a round; also a round drawn over by a later draw, abandoned.
  std::function<void(const fair::Reveal&)> revealed;
  // The table ended (its scene was left or the game stopped), with the
  // round drawn and never opened, revealed as abandoned, if there was one.
  std::function<void(const fair::Reveal* unopened)> ended;
  // A round drawn under the closed bowl (told after any reveal the draw
  // makes); it says nothing of the outcome.
  std::function<void()> drawn;
};

class TableRounds {
 public:
  // random gives each chain's top seed and must outlive this; scene names
  // the table in its chain starts.
  TableRounds(engine::RandomSource& random, std::string scene, FairEvents events);
  // Table end (events.ended): a round drawn and never opened is revealed
  // as abandoned.
  ~TableRounds();
  TableRounds(const TableRounds&) = delete;
  TableRounds& operator=(const TableRounds&) = delete;

  // Table start: a new chain, told as started.
  void start();
  // The next outcome under the closed bowl (face index of each die). An
  // unopened round before it is revealed as abandoned first, and a new
  // chain told as started.
  fair::Faces draw();
  // The open: reveals the drawn round; nothing when it is out already.
  void reveal();
  // The player seed of the next draws: "" when set, else why not.
  std::string setPlayerSeed(std::string_view text) { return table_.setPlayerSeed(text); }

  const fair::Table& table() const { return table_; }

 private:
  void revealed(const fair::Reveal& r) const;

  fair::Table table_;
  std::string scene_;
  FairEvents events_;
};

}  // namespace baucua
