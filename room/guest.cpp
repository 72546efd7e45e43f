/*
 * Answers the host's messages for one phone, keeping what each step leaves for the next. A seating
 * may call for a new chain, a lock yields this phone's seed, and an open is checked against the
 * stored lock and the seed sent, then clears that lock.
 */
#include "room/guest.h"

#include <algorithm>

namespace baucua::room {

Guest::Guest(std::string name, engine::RandomSource& random)
    : name_(std::move(name)), random_(random), chain_(std::make_unique<GuestChain>(random)) {}

Guest::Guest(std::string name, engine::RandomSource& random, const fair::Digest& keptTop, std::string keptTable)
    : name_(std::move(name)),
      random_(random),
      chain_(std::make_unique<GuestChain>(keptTop)),
      table_(std::move(keptTable)) {}

Join Guest::join() {
  if (dropped_) {
    // The host keeps refusing a dropped commitment, so the old chain could not join again.
    chain_ = std::make_unique<GuestChain>(random_);
    dropped_ = false;
  }
  return {name_, chain_->commitment(), colour_, key_};
}

std::vector<Message> Guest::onSeated(const Seated& m) {
  seat_ = m.seat;
  chips_ = m.chips;
  refusal_.clear();
  // A first seating adopts the host's table, so the chain already joined stays and no second join
  // goes out.
  if (table_.empty()) table_ = m.table;
  if (m.table == table_) return {};
  // The table started a new chain: a new chain of this phone's goes with it.
  table_ = m.table;
  chain_ = std::make_unique<GuestChain>(random_);
  return {Join{name_, chain_->commitment(), colour_, key_}};
}

std::vector<Message> Guest::onLock(const Lock& m, double now) {
  lock_ = m;
  lockedAt_ = now;
  sentAfter_.reset();
  const bool listed = std::find(m.contributors.begin(), m.contributors.end(), commitment()) != m.contributors.end();
  if (!listed || m.table != table_) return {};
  if (withhold_) {
    withhold_ = false;
    return {};
  }
  const auto seed = chain_->reveal(m.round);
  if (!seed) return {};
  // The reveal answers the lock within the same call, hence zero seconds.
  sentAfter_ = 0.0;
  sentSeed_ = *seed;
  return {RevealMsg{m.round, *seed}};
}

void Guest::onOpen(const Open& m) {
  if (!lock_) return;  // joined after the lock: not a round of this phone
  // chips_ still holds the count from before the round here; the results replace it after the
  // check.
  const OwnSide own{name_, commitment(), sentAfter_, sentSeed_, chips_};
  check_ = checkRound(own, *lock_, m);
  for (const OpenResult& r : m.results)
    if (r.name == name_) chips_ = r.balance;
  for (const std::string& c : m.missing)
    if (c == commitment()) dropped_ = true;
  lock_.reset();
}

std::vector<Message> Guest::receive(const Message& message, double now) {
  if (const auto* m = std::get_if<Seated>(&message)) return onSeated(*m);
  if (const auto* m = std::get_if<Lock>(&message)) return onLock(*m, now);
  if (const auto* m = std::get_if<Open>(&message)) onOpen(*m);
  if (const auto* m = std::get_if<Refused>(&message)) refusal_ = m->reason;
  return {};
}

}  // namespace baucua::room
