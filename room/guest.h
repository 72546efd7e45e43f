// Bau Cua rooms: a guest phone's side. It joins with its own chain, bets,
// sends its reveal of each round only after that round's lock, and checks
// every round as it opens. Driven by messages and the time passed in
// (seconds, never decreasing); it reads no clock.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "room/guest_check.h"
#include "room/guest_chain.h"
#include "room/messages.h"

namespace baucua::room {

class Guest {
 public:
  // random gives the top seed of each chain this phone makes (the app's one
  // source: the operating system's); it must outlive the guest.
  Guest(std::string name, engine::RandomSource& random);
  // A phone that reloaded: the chain of the top seed it kept, for the table
  // chain it kept ("" when it was never seated); a later chain comes from
  // `random`.
  Guest(std::string name, engine::RandomSource& random, const fair::Digest& keptTop, std::string keptTable);

  // The join: a new chain after a drop, the chain in force otherwise (a
  // phone that slept and joins again).
  Join join();
  Leave leave() { return {}; }
  StakeMsg stake(int animal, bets::Chips amount) const { return {{animal, amount}}; }
  Undo undo() const { return {}; }
  // The colour its joins ask for (an index of bets::kSeatColours, -1 none).
  void setColour(int colour) { colour_ = colour; }
  // The key its joins carry (room::Join), so that only this phone gets its seat back.
  void setKey(std::string key) { key_ = std::move(key); }
  int colour() const { return colour_; }
  // The next lock gets no reveal from this phone.
  void withholdNextReveal() { withhold_ = true; }

  // A message from the host; returns this phone's replies.
  std::vector<Message> receive(const Message& message, double now);

  const std::string& name() const { return name_; }
  const std::string& commitment() const { return chain_->commitment(); }
  // The chain's top seed and the table chain it is for, for the phone to keep.
  const fair::Digest& top() const { return chain_->top(); }
  const std::string& table() const { return table_; }
  bool seated() const { return seat_.has_value(); }
  std::optional<int> seat() const { return seat_; }
  bets::Chips chips() const { return chips_; }
  // Dropped from the room for a missing reveal: the next join makes a new chain.
  bool dropped() const { return dropped_; }
  const std::optional<Check>& lastCheck() const { return check_; }
  const std::string& refusal() const { return refusal_; }

 private:
  std::vector<Message> onSeated(const Seated& m);
  std::vector<Message> onLock(const Lock& m, double now);
  void onOpen(const Open& m);

  std::string name_;
  engine::RandomSource& random_;
  std::unique_ptr<GuestChain> chain_;
  std::string table_;  // the table chain this phone's chain belongs to
  std::optional<int> seat_;
  bets::Chips chips_ = 0;
  int colour_ = -1;
  std::string key_;
  bool withhold_ = false;
  bool dropped_ = false;
  std::optional<Lock> lock_;
  double lockedAt_ = 0;
  std::optional<double> sentAfter_;
  fair::Digest sentSeed_{};
  std::optional<Check> check_;
  std::string refusal_;
};

}  // namespace baucua::room
