/*
 * Runs the room around the board: joins take seats, stakes go to the board, and each round passes
 * through lock, takeRound and open in that order. lock freezes the contributors in pending_,
 * reveals collect there, takeRound turns them into the room seed and keeps the result in
 * lastRound_, and open sends it with the settlement the board holds by then. Guests stay in
 * guests_ after leaving, marked not present, so a seat can be reclaimed by name. Methods that
 * answer guests return the messages to send and do no sending themselves.
 */
#include "room/host.h"

#include <algorithm>
#include <utility>

#include "bet_board/player.h"
#include "fair/chain.h"
#include "fair/encoding.h"

namespace baucua::room {

RoomGuest* Host::byConn(ConnId conn) {
  for (RoomGuest& g : guests_)
    if (g.present && g.conn == conn) return &g;
  return nullptr;
}

// Absent guests are found too, so a phone that comes back gets its old entry and seat.
RoomGuest* Host::byName(const std::string& name) {
  for (RoomGuest& g : guests_)
    if (g.name == name) return &g;
  return nullptr;
}

RoomGuest* Host::byCommitment(const std::string& commitment) {
  for (RoomGuest& g : guests_)
    if (g.present && !commitment.empty() && g.commitment == commitment) return &g;
  return nullptr;
}

int Host::seatOf(const std::string& name) const {
  const auto& ps = board_.players();
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i].name == name) return int(i);
  return -1;
}

Seated Host::seated(const RoomGuest& g) const {
  const int seat = seatOf(g.name);
  const bets::Player& p = board_.players()[size_t(seat)];
  // With 20 of 100 chips on the table the balance is 80, and the guest is still told 100.
  return {table_, seat, p.balance + bets::stakedTotal(p)};
}

void Host::drop(RoomGuest& g, const std::string& reason) {
  // No event goes out for a guest that owes a chain, as it has no commitment to record.
  if (g.present && !g.commitment.empty()) events_.push_back({RoomEvent::Kind::Leave, g.name, g.commitment, reason});
  g.present = false;
}

std::optional<std::string> Host::refusal(const Join& m) const {
  if (dropped_.count(m.commitment)) return "this chain was dropped for a missing reveal: join with a new one";
  for (const RoomGuest& g : guests_) {
    if (g.present && g.commitment == m.commitment && g.name != m.name)
      return "another guest joined with this commitment";
    if (g.name == m.name && !g.key.empty() && g.key != m.key)
      return "a player at the table has this name: choose another";
  }
  // A guest's own seat does not count against its name or the player limit; a board player who is
  // not a guest does.
  const bool guestSeat = std::any_of(guests_.begin(), guests_.end(), [&](const RoomGuest& g) { return g.name == m.name; });
  if (!guestSeat && seatOf(m.name) >= 0) return "a player at the table has this name: choose another";
  if (!guestSeat && board_.playerCount() >= bets::kMaxPlayers) return "the table is full";
  return std::nullopt;
}

std::vector<Outgoing> Host::join(ConnId from, const Join& m) {
  if (const auto why = refusal(m)) return {{from, Refused{*why}}};
  RoomGuest* g = byName(m.name);
  if (!g) {
    // A new seat: the board names it, the guest's name replaces that.
    if (board_.addPlayer() != bets::Change::Done) return {{from, Refused{"the table is full"}}};
    const int seat = board_.playerCount() - 1;
    if (board_.rename(seat, m.name) != bets::Change::Done) {
      board_.removePlayer(seat);
      return {{from, Refused{"the name cannot be a player's: choose another"}}};
    }
    // Added as not present, so the code below treats the chain as new and records a Join.
    guests_.push_back({from, m.name, "", false});
    g = &guests_.back();
  }
  if (g->present && g->commitment != m.commitment) drop(*g, "left");  // a reload: the old chain is gone
  // A connection stands for one guest: joining under a second name makes the first one leave.
  if (RoomGuest* other = byConn(from); other && other != g) drop(*other, "left");
  const bool sameChain = g->present && g->commitment == m.commitment;
  g->conn = from;
  g->commitment = m.commitment;
  g->colour = m.colour;
  if (g->key.empty()) g->key = m.key;
  g->present = true;
  if (!sameChain) events_.push_back({RoomEvent::Kind::Join, g->name, g->commitment, ""});
  return {{from, seated(*g)}};
}

void Host::onReveal(ConnId from, const RevealMsg& m) {
  const RoomGuest* g = byConn(from);
  if (!pending_ || !g || m.round != pending_->round) return;
  const auto& cs = pending_->contributors;
  if (std::find(cs.begin(), cs.end(), g->commitment) == cs.end()) return;
  // A seed that misses the commitment is ignored, and the guest can still send the right one
  // before the round is taken.
  if (fair::toHex(fair::hashTimes(m.seed, m.round)) != g->commitment) return;
  for (const Contribution& c : pending_->reveals)
    if (c.commitment == g->commitment) return;
  pending_->reveals.push_back({g->commitment, m.seed});
}

void Host::onLeave(ConnId from) {
  RoomGuest* g = byConn(from);
  if (!g) return;
  const int seat = seatOf(g->name);
  // Once the board is locked, a leaving guest's stakes stay on it.
  if (seat >= 0 && !board_.locked()) board_.clear(seat);
  drop(*g, "left");
}

std::vector<Outgoing> Host::receive(ConnId from, const Message& message, double) {
  if (const auto* m = std::get_if<Join>(&message)) return join(from, *m);
  if (std::holds_alternative<Leave>(message)) onLeave(from);
  if (const auto* m = std::get_if<RevealMsg>(&message)) onReveal(from, *m);
  // After a Leave the guest is no longer present, so byConn finds none and the call ends here.
  const RoomGuest* g = byConn(from);
  const int seat = g ? seatOf(g->name) : -1;
  if (seat < 0) return {};
  if (const auto* m = std::get_if<StakeMsg>(&message)) board_.stake(seat, m->stake.animal, m->stake.amount);
  if (std::holds_alternative<Undo>(message)) board_.undo(seat);
  return {};
}

std::vector<Outgoing> Host::newTable(std::string table) {
  table_ = std::move(table);
  pending_.reset();
  std::vector<Outgoing> out;
  for (RoomGuest& g : guests_) {
    if (!g.present) continue;
    // Without a commitment a guest is passed over by lock until it joins again with a new chain.
    g.commitment.clear();
    out.push_back({g.conn, seated(g)});
  }
  return out;
}

std::vector<Outgoing> Host::lock(int round, double now) {
  Lock l{table_, round, board_.stakesOnTable(), {}};
  for (const RoomGuest& g : guests_)
    if (g.present && !g.commitment.empty()) l.contributors.push_back(g.commitment);
  std::sort(l.contributors.begin(), l.contributors.end());
  pending_ = Pending{round, now, l.contributors, {}};
  lastLock_ = l;
  lastRound_.reset();
  std::vector<Outgoing> out;
  for (const RoomGuest& g : guests_)
    if (g.present && !g.commitment.empty()) out.push_back({g.conn, l});
  return out;
}

std::optional<RoomRound> Host::takeRound(double now) {
  if (!pending_) return std::nullopt;
  if (pending_->contributors.empty()) {
    pending_.reset();
    return std::nullopt;
  }
  const bool allIn = pending_->reveals.size() == pending_->contributors.size();
  // With a lock at 10 s, 14.9 s still waits while 15 s goes on with the reveals at hand.
  if (!allIn && now - pending_->lockedAt < kRevealTimeout) return std::nullopt;
  RoomRound r{pending_->round, "", inSeedOrder(pending_->reveals), {}};
  for (const std::string& c : pending_->contributors) {
    const bool in = std::any_of(r.contributions.begin(), r.contributions.end(),
                                [&](const Contribution& x) { return x.commitment == c; });
    if (in) continue;
    r.missing.push_back(c);
    dropped_.insert(c);
    // The guest may have left or changed chains since the lock; the commitment is then barred all
    // the same.
    if (RoomGuest* g = byCommitment(c)) drop(*g, "missing reveal");
  }
  r.playerSeed = roomSeed(table_, r.round, r.contributions);
  pending_.reset();
  lastRound_ = r;
  return r;
}

std::vector<Outgoing> Host::open(int round, const fair::Digest& tableSeed, const bets::Faces& faces) {
  Open o{table_, round, tableSeed, "", faces, {}, {}, {}};
  if (lastRound_ && lastRound_->round == round) {
    o.playerSeed = lastRound_->playerSeed;
    o.contributions = lastRound_->contributions;
    o.missing = lastRound_->missing;
  }
  const auto& settled = board_.lastSettlement();
  for (const bets::Player& p : board_.players()) {
    // Fallback for a player the settlement does not list: no stakes, no change, the balance as it
    // stands.
    OpenResult r{p.name, {}, 0, p.balance};
    if (settled)
      for (const bets::PlayerResult& s : settled->players)
        if (s.name == p.name) r = {p.name, s.stakes, s.delta, p.balance};
    o.results.push_back(r);
  }
  std::vector<Outgoing> out;
  std::set<ConnId> sent;
  for (const RoomGuest& g : guests_) {
    // A guest just dropped keeps its commitment and still gets the open, which is how its phone
    // learns of the drop.
    const bool inLock = lastLock_ && lastLock_->round == round &&
                        std::count(lastLock_->contributors.begin(), lastLock_->contributors.end(), g.commitment);
    if ((g.present || inLock) && sent.insert(g.conn).second) out.push_back({g.conn, o});
  }
  return out;
}

std::vector<RoomEvent> Host::takeEvents() { return std::exchange(events_, {}); }

}  // namespace baucua::room
