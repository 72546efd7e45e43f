/*
 * Judges one opened round from the lock, the open and what this phone remembers of itself. The
 * round's identity comes first, then this phone's own reveal, then the path from contributors
 * through seeds to faces, and last the payment. The helpers return nullopt when their checks hold,
 * so checkRound can go through them in turn and stop at the first alarm.
 */
#include "room/guest_check.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "fair/encoding.h"
#include "fair/round.h"

namespace baucua::room {

namespace {

Check alarm(int round, Fault fault, std::string reason) {
  return {Verdict::Alarm, fault, round, "round " + std::to_string(round) + ": " + std::move(reason)};
}

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

bool listed(const std::vector<std::string>& list, const std::string& c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// Contributions and missing together are exactly the lock's contributors.
bool sameContributors(const Lock& lock, const Open& open) {
  // Sorting both lists keeps duplicates: a commitment put in both contributions and missing
  // appears twice here but once in the lock, so the lists differ.
  std::vector<std::string> got = open.missing;
  for (const Contribution& c : open.contributions) got.push_back(c.commitment);
  std::vector<std::string> want = lock.contributors;
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  return got == want;
}

std::optional<Check> checkOwn(const OwnSide& own, const Open& open) {
  const int k = open.round;
  const auto it = std::find_if(open.contributions.begin(), open.contributions.end(),
                               [&](const Contribution& c) { return c.commitment == own.commitment; });
  if (it != open.contributions.end()) {
    // An empty sentAfter means sentSeed is not this round's, so it is tested before the seeds are
    // compared.
    if (!own.sentAfter || it->seed != own.sentSeed)
      return alarm(k, Fault::OwnRevealChanged, "the round holds a seed this phone did not send");
    return std::nullopt;
  }
  if (listed(open.missing, own.commitment)) {
    if (own.sentAfter)
      return alarm(k, Fault::LeftOutAfterSending,
                   "listed missing, though this phone sent its reveal " + seconds(*own.sentAfter) + " after the lock");
    return Check{Verdict::LeftOut, Fault::None, k, "round " + std::to_string(k) + ": left out, no reveal was sent"};
  }
  return alarm(k, Fault::OwnRevealMissing, "this phone's reveal is not in the round");
}

std::optional<Check> checkSeeds(const Lock& lock, const Open& open) {
  const int k = open.round;
  if (!sameContributors(lock, open)) return alarm(k, Fault::NotTheContributors, "the contributors are not those of the lock");
  if (!isInSeedOrder(open.contributions)) return alarm(k, Fault::OutOfOrder, "the contributions are out of order");
  // In round 3 the seed is g[3], and hashing it three times must give g[0], the commitment.
  for (const Contribution& c : open.contributions)
    if (fair::toHex(fair::hashTimes(c.seed, k)) != c.commitment)
      return alarm(k, Fault::BadReveal, "a reveal does not belong to its commitment");
  if (roomSeed(open.table, k, open.contributions) != open.playerSeed)
    return alarm(k, Fault::RoomSeedWrong, "the room seed does not follow from the reveals");
  // The table seed lies on a chain built like a guest's, so the same k-fold hash leads to its
  // commitment.
  if (fair::toHex(fair::hashTimes(open.seed, k)) != open.table)
    return alarm(k, Fault::TableSeedWrong, "the table seed does not belong to the table");
  if (fair::deriveFaces(open.seed, open.playerSeed, k) != open.faces)
    return alarm(k, Fault::FacesWrong, "the faces do not follow from the seeds");
  return std::nullopt;
}

std::optional<Check> checkSettlement(const OwnSide& own, const Lock& lock, const Open& open) {
  const int k = open.round;
  std::vector<bets::Stake> locked;
  // A player without bets in the lock keeps an empty list, and the result must then show no stakes
  // either.
  for (const bets::PlayerStakes& p : lock.bets)
    if (p.name == own.name) locked = p.stakes;
  const auto it = std::find_if(open.results.begin(), open.results.end(),
                               [&](const OpenResult& r) { return r.name == own.name; });
  if (it == open.results.end()) return alarm(k, Fault::SettledWrong, "this phone's seat is not in the settlement");
  if (it->stakes != locked) return alarm(k, Fault::SettledWrong, "the stakes settled are not those locked");
  bets::Chips gain = 0;
  // netGain throws on stakes it cannot settle; the catch turns that into an alarm instead of
  // letting it leave the check.
  try {
    gain = bets::netGain(locked, open.faces);
  } catch (const std::invalid_argument&) {
    return alarm(k, Fault::SettledWrong, "the stakes locked cannot be settled");
  }
  // With 100 chips before and a gain of -10, the result must say delta -10 and balance 90.
  if (it->delta != gain || it->balance != own.chipsBefore + gain)
    return alarm(k, Fault::SettledWrong, "this phone's stakes were not paid by the rule");
  return std::nullopt;
}

}  // namespace

Check checkRound(const OwnSide& own, const Lock& lock, const Open& open) {
  if (open.table != lock.table || open.round != lock.round)
    return alarm(open.round, Fault::NotThisRound, "the open is not of the round locked");
  std::optional<Check> own_ = checkOwn(own, open);
  // Returning a LeftOut verdict here would let a host that left this phone out skip the seed and
  // settlement checks.
  if (own_ && own_->verdict == Verdict::Alarm) return *own_;
  if (auto c = checkSeeds(lock, open)) return *c;
  if (auto c = checkSettlement(own, lock, open)) return *c;
  if (own_) return *own_;  // left out, and everything else held
  return Check{Verdict::Passed, Fault::None, open.round, ""};
}

const char* faultName(Fault fault) {
  // The names stand in the order of Fault, whose value is the index; a fault added there needs its
  // name at the same place.
  static const char* const kNames[] = {"none", "not this round", "own reveal missing", "own reveal changed",
                                       "left out after sending", "not the contributors", "out of order",
                                       "bad reveal", "room seed wrong", "table seed wrong", "faces wrong",
                                       "settled wrong"};
  return kNames[int(fault)];
}

}  // namespace baucua::room
