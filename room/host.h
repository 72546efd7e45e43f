// Bau Cua rooms: the host phone's side. Guests join with a name and their
// chain's commitment, take a seat on the host's board, bet, and feed every
// round with their reveals. Driven by messages and by the time passed in
// (seconds, any origin, never decreasing); it reads no clock.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bet_board/board.h"
#include "room/messages.h"

namespace baucua::room {

// A guest phone's connection, as the transport names it.
using ConnId = int;

struct Outgoing {
  ConnId to = 0;
  Message message;
};

// What the journal records of the room: a join, or a leave for a reason.
struct RoomEvent {
  enum class Kind { Join, Leave } kind = Kind::Join;
  std::string name;
  std::string commitment;
  std::string reason;  // a leave's: "left" or "missing reveal"
};

struct RoomGuest {
  ConnId conn = 0;
  std::string name;        // also its seat's name on the board
  std::string commitment;  // "" while it owes a chain for the table in force
  bool present = true;     // false after a leave or a drop; the seat stays
  int colour = -1;         // as its phone shows it: an index of bets::kSeatColours, -1 for none
  std::string key;         // the phone's key the seat answers to; "" when it gave none
};

// The room's part of one round, at the draw.
struct RoomRound {
  int round = 0;
  std::string playerSeed;  // roomSeed of the contributions
  std::vector<Contribution> contributions;  // in seed order
  std::vector<std::string> missing;         // ascending
};

class Host {
 public:
  // A listed guest whose reveal has not come this long after the lock is
  // left out of the round and dropped.
  static constexpr double kRevealTimeout = 5.0;  // seconds

  // board: the table's; it must outlive the host. table: the commitment of
  // the chain in force.
  Host(bets::Board& board, std::string table) : board_(board), table_(std::move(table)) {}

  // A new table chain: every guest owes a new commitment, asked for by a
  // Seated message with the new table.
  std::vector<Outgoing> newTable(std::string table);

  std::vector<Outgoing> receive(ConnId from, const Message& message, double now);

  // The close before round `round` is drawn: the lock to every present
  // guest with a commitment, who are the round's contributors.
  std::vector<Outgoing> lock(int round, double now);
  // True from a lock until its room seed is taken.
  bool locked() const { return pending_.has_value(); }
  // The room seed once every contributor's reveal is in, or kRevealTimeout
  // after the lock (those missing are dropped); nullopt before, or with no
  // lock. A lock without contributors gives nullopt at once: a round
  // without a room.
  std::optional<RoomRound> takeRound(double now);
  // The open of `round`, after the board settled it: to every guest of that
  // round's lock and every present guest.
  std::vector<Outgoing> open(int round, const fair::Digest& tableSeed, const bets::Faces& faces);

  std::vector<RoomEvent> takeEvents();
  const std::vector<RoomGuest>& guests() const { return guests_; }
  const std::string& table() const { return table_; }

 private:
  struct Pending {
    int round;
    double lockedAt;
    std::vector<std::string> contributors;
    std::vector<Contribution> reveals;
  };
  std::vector<Outgoing> join(ConnId from, const Join& m);
  std::optional<std::string> refusal(const Join& m) const;
  void onReveal(ConnId from, const RevealMsg& m);
  void onLeave(ConnId from);
  RoomGuest* byConn(ConnId conn);
  RoomGuest* byName(const std::string& name);
  RoomGuest* byCommitment(const std::string& commitment);
  int seatOf(const std::string& name) const;
  void drop(RoomGuest& g, const std::string& reason);
  Seated seated(const RoomGuest& g) const;

  bets::Board& board_;
  std::string table_;
  std::vector<RoomGuest> guests_;
  std::set<std::string> dropped_;  // commitments dropped for a missing reveal
  std::optional<Pending> pending_;
  std::optional<Lock> lastLock_;
  std::optional<RoomRound> lastRound_;
  std::vector<RoomEvent> events_;
};

}  // namespace baucua::room
