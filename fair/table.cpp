/*
 * Runs a table's rounds: start() makes a chain from a random top seed, draw() derives the next
 * outcome and holds it in pending_, and reveal(), the next draw() or end() turns it into a
 * recorded Reveal. At most one round is pending. makeReveal reads the seed from chain_, so a
 * pending round must be settled before the chain is replaced or dropped.
 */
#include "fair/table.h"

#include <sodium.h>

#include "fair/qr_text.h"

namespace baucua::fair {

std::string Reveal::qrText() const { return fair::qrText(commitment, round, seed, playerSeed, faces); }

void Table::newChain() {
  Digest top;
  random_.fill(top);
  chain_.reset();
  chain_.emplace(top);
  // Wipes the local copy of the top seed; the compiler could drop a plain memset here.
  sodium_memzero(top.data(), top.size());
  round_ = 0;
}

void Table::start() {
  pending_.reset();
  history_.clear();
  animalCounts_ = {};
  dieCounts_ = {};
  revealedRounds_ = 0;
  newChain();
}

std::optional<Reveal> Table::end() {
  std::optional<Reveal> r;
  if (pending_) {
    r = makeReveal(*pending_, true);
    record(*r);
    pending_.reset();
  }
  chain_.reset();
  round_ = 0;
  return r;
}

std::string Table::commitment() const { return chain_ ? chain_->commitmentHex() : ""; }

std::string Table::code() const { return chain_ ? tableCode(chain_->commitmentHex()) : ""; }

std::string Table::tableText() const {
  if (!chain_) return "";
  return tableQrText(chain_->commitmentHex(), chain_->length(), pending_ ? pending_->round : round_ + 1);
}

Draw Table::draw() {
  Draw d;
  if (pending_) {
    d.abandoned = makeReveal(*pending_, true);
    record(*d.abandoned);
    pending_.reset();
  }
  // A table that was not started also gets its chain here, and round_ is back at 0, so the draw
  // becomes round 1.
  if (!chain_ || round_ >= chain_->length()) {
    newChain();
    d.newChain = true;
  }
  d.round = ++round_;
  d.faces = deriveFaces(chain_->seed(round_), playerSeed_, round_);
  // Stores the player seed as it is now, so setPlayerSeed before the reveal leaves this round's
  // Reveal correct.
  pending_ = Pending{round_, playerSeed_, d.faces};
  return d;
}

std::optional<Reveal> Table::reveal() {
  if (!pending_) return std::nullopt;
  Reveal r = makeReveal(*pending_, false);
  record(r);
  pending_.reset();
  return r;
}

Reveal Table::makeReveal(const Pending& p, bool abandoned) const {
  return Reveal{chain_->commitmentHex(), p.round, chain_->seed(p.round), p.playerSeed, p.faces, abandoned};
}

void Table::record(const Reveal& r) {
  history_.push_back(r);
  while (history_.size() > kHistory) history_.pop_front();
  for (size_t die = 0; die < r.faces.size(); ++die) {
    ++animalCounts_[size_t(r.faces[die])];
    ++dieCounts_[die][size_t(r.faces[die])];
  }
  ++revealedRounds_;
}

std::string Table::setPlayerSeed(std::string_view text) {
  std::string why = playerSeedProblem(text);
  if (why.empty()) playerSeed_ = std::string(text);
  return why;
}

}  // namespace baucua::fair
