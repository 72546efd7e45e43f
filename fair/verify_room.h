// Bau Cua fair rounds: the checks of a journal's room lines (guests that
// join and leave a table, and the contributions of their phones to its
// rounds), the same in tools/check_dice.py.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fair/room_seed.h"

namespace baucua::fair {

// The room members of one round line: "contributions" (in the order the
// line gives) and "missing".
struct RoomRound {
  std::vector<Contribution> contributions;
  std::vector<Digest> missing;
  bool any() const { return !contributions.empty() || !missing.empty(); }
};

// Follows the guests of the current table line by line. Each call appends
// one text per problem, naming the guest ("guest 4335-A3F8: ..."); `here`
// is where the line stands ("line 7"), for later messages.
//
// A guest joins with a commitment that no join used before, in any table;
// it is in the table's room until it leaves, is listed missing, or the next
// table line. A round line with contributions or missing guests is not
// round 1; its contributions go in strictly ascending order of commitment,
// each from a guest in the room, whose seed hashed k times gives its
// commitment; its missing guests joined this table, do not contribute and
// were not dropped before (one that left may be listed: its reveal did not
// come); its player seed is the room seed of its contributions (of none
// when every guest is missing). A guest listed missing is dropped; its
// leave line, for either reason, may stand before or after that round line,
// or nowhere. A guest in the room that a round lists neither way is no
// fault here (it may have joined after that round's lock): its own phone
// checks that it is in every round.
class RoomCheck {
 public:
  // A table line: a room of nobody, for the chain of commitmentHex.
  void table(const std::string& commitmentHex);
  // A join line; inTable is false before any table line.
  void join(const Digest& g, bool inTable, const std::string& here, std::vector<std::string>& problems);
  // A leave line, for either reason: a guest that left may still be listed
  // missing (its reveal did not come), never contribute.
  void leave(const Digest& g, const std::string& here, std::vector<std::string>& problems);
  // The room members of round k (1..length) of the current table, whose
  // line holds player seed p.
  void round(const RoomRound& r, int k, const std::string& p, const std::string& here,
             std::vector<std::string>& problems);

 private:
  struct Guest {
    std::optional<std::string> left;    // where its leave line stands
    int droppedRound = 0;               // the round that listed it missing, 0 for none
    std::string droppedAt;
    Digest known{};                     // its latest seed on its chain (its commitment at first)
    int knownRound = 0;                 // the round of `known`
  };

  void contributions(const RoomRound& r, int k, std::vector<std::string>& problems);
  void contribution(const Contribution& c, int k, std::vector<std::string>& problems);
  void missing(const RoomRound& r, int k, const std::string& here, std::vector<std::string>& problems);

  std::string commitmentHex_;
  std::map<Digest, Guest> guests_;          // those that joined the current table
  std::map<Digest, std::string> joinedAt_;  // every guest commitment so far, where it joined
};

// "guest 4335-A3F8": a guest's commitment, short as a table code.
std::string guestName(const Digest& g);

}  // namespace baucua::fair
