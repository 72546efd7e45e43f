/*
 * Wraps the fair table so that each chain start, draw, reveal and the table's end is passed on to
 * the event callbacks, each of which may be unset.
 */
#include "dice_table/table_rounds.h"

namespace baucua {

TableRounds::TableRounds(engine::RandomSource& random, std::string scene, FairEvents events)
    : table_(random), scene_(std::move(scene)), events_(std::move(events)) {}

TableRounds::~TableRounds() {
  // A destructor is noexcept by default, so an exception leaving it would end the program.
  try {
    const std::optional<fair::Reveal> r = table_.end();
    if (events_.ended) events_.ended(r ? &*r : nullptr);
  } catch (...) {
    // The journal turns itself off on failure; a scene change goes on.
  }
}

void TableRounds::start() {
  table_.start();
  if (events_.chainStarted) events_.chainStarted(scene_, table_.commitment());
}

fair::Faces TableRounds::draw() {
  const fair::Draw d = table_.draw();
  // Order matters: the abandoned round is told before the chain that replaces it.
  if (d.abandoned) revealed(*d.abandoned);
  if (d.newChain && events_.chainStarted) events_.chainStarted(scene_, table_.commitment());
  if (events_.drawn) events_.drawn();
  return d.faces;
}

void TableRounds::reveal() {
  if (const auto r = table_.reveal()) revealed(*r);
}

void TableRounds::revealed(const fair::Reveal& r) const {
  if (events_.revealed) events_.revealed(r);
}

}  // namespace baucua
