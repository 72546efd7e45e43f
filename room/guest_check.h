// Bau Cua rooms: what a guest phone checks of every round as it opens.
#pragma once

#include <optional>
#include <string>

#include "room/messages.h"

namespace baucua::room {

enum class Verdict {
  Passed,   // every check held
  LeftOut,  // listed missing, and this phone had not sent its reveal: no fault
  Alarm,    // a check failed: the host broke the protocol
};

// Why a round failed; None when it passed.
enum class Fault {
  None,
  NotThisRound,      // the open is of another table or round than the lock
  OwnRevealMissing,  // this phone's reveal was sent, yet is not in the round
  OwnRevealChanged,  // the round holds another seed under this phone's commitment
  LeftOutAfterSending,  // listed missing though this phone had sent its reveal
  NotTheContributors,   // contributions and missing are not the lock's contributors
  OutOfOrder,           // contributions not ascending by commitment
  BadReveal,            // a contribution's seed does not hash to its commitment
  RoomSeedWrong,        // the player seed does not follow from the contributions
  TableSeedWrong,       // s[k] hashed k times is not the table's commitment
  FacesWrong,           // the faces do not follow from s[k], P and k
  SettledWrong,         // this phone's stakes, gain or balance break the rule
};

struct Check {
  Verdict verdict = Verdict::Passed;
  Fault fault = Fault::None;
  int round = 0;
  std::string reason;  // one line for the player, "" when passed
};

// What this phone knows of the round besides the messages.
struct OwnSide {
  std::string name;
  std::string commitment;
  // Seconds after the lock at which this phone sent its reveal; nullopt
  // when it did not send it.
  std::optional<double> sentAfter;
  fair::Digest sentSeed{};
  // The chips this phone held before the round (balance plus stakes).
  bets::Chips chipsBefore = 0;
};

// The checks of one round, in this order, the first failure deciding.
Check checkRound(const OwnSide& own, const Lock& lock, const Open& open);

const char* faultName(Fault fault);

}  // namespace baucua::room
