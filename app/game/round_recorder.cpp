/*
 * Turns what happens at a table into journal lines and saves of the kept table. Scenes call the
 * closures from events(), which lead to the handlers here or, for joins and leaves, straight to
 * the journal. Construction runs the catch-up first, so leftover stakes are dealt with before an
 * event can arrive.
 */
#include "app/game/round_recorder.h"

#include <exception>
#include <string>

#include "bet_board/catch_up.h"
#include "bet_board/round_json.h"

namespace baucua::app {

RoundRecorder::RoundRecorder(fair::JournalWriter& journal, std::shared_ptr<bets::KeptTable> table, Warning warn)
    : journal_(journal), table_(std::move(table)), warn_(std::move(warn)) {
  catchUp();
}

// The closures hold a bare this, so the recorder must outlive whoever keeps the returned events.
RoundEvents RoundRecorder::events() {
  RoundEvents e;
  e.chainStarted = [this](std::string_view scene, std::string_view commitment) { chainStarted(scene, commitment); };
  e.opened = [this](const RoundOpened& r) { opened(r); };
  e.ended = [this](const TableEnded& t) { ended(t); };
  e.joined = [this](std::string_view name, std::string_view g) { journal_.join(name, g); };
  e.left = [this](std::string_view g, std::string_view reason) { journal_.leave(g, reason); };
  return e;
}

// Without a journal there is nothing to check against: the stakes handed
// back at load stay handed back.
void RoundRecorder::catchUp() {
  const std::vector<bets::PlayerStakes>& unsettled = table_->unsettledAtLoad();
  if (unsettled.empty() || !journal_.isOn()) return;
  const std::string line = bets::catchUp(table_->board(), unsettled, bets::readJournalTail(journal_.path().string()));
  if (!line.empty() && warn_) warn_(line);
  // Saved even when catchUp gave no line to warn with.
  saveOrWarn("the table as put right is kept in memory and saved at the next change");
}

void RoundRecorder::saveOrWarn(const char* then) {
  try {
    table_->save();
  } catch (const std::exception& x) {
    if (warn_) warn_(std::string(x.what()) + "; " + then);
  }
}

void RoundRecorder::chainStarted(std::string_view scene, std::string_view commitment) {
  journal_.table(scene, commitment);
}

void RoundRecorder::opened(const RoundOpened& e) {
  // Anything but a JSON object is replaced by an empty one, since keys cannot be set on, say, an
  // array.
  nlohmann::json extra = e.room.is_object() ? e.room : nlohmann::json::object();
  if (!e.settlement) return journal_.round(e.reveal, extra);
  extra["bets"] = bets::betsJson(*e.settlement);
  extra["payouts"] = bets::payoutsJson(*e.settlement);
  journal_.round(e.reveal, extra);
  // Not wrapped in saveOrWarn: the caller gets the exception, after the round has gone to the
  // journal.
  table_->save();
}

void RoundRecorder::ended(const TableEnded& e) {
  if (e.unopened) {
    if (e.refunded.empty()) journal_.round(*e.unopened);
    else journal_.round(*e.unopened, {{"bets", bets::betsJson(e.refunded)}, {"refunded", true}});
  }
  // Outside the branch above, so stakes handed back without an unopened round are saved too.
  if (!e.refunded.empty()) saveOrWarn("the stakes handed back at the table's end go back again at the next start");
}

}  // namespace baucua::app
