/*
 * Replays a journal's room lines against a small record per guest, so each line is judged by what
 * earlier lines said. A table line empties the room but keeps the list of used commitments; leave
 * lines and missing lists mark guests without removing them, so a later message can tell a guest
 * that has gone from one that never joined. Lines must therefore arrive in journal order. Problems
 * are appended as text and checking mostly carries on, so one line can yield several.
 */
#include "fair/verify_room.h"

#include <set>

#include "fair/encoding.h"
#include "fair/round.h"

namespace baucua::fair {

std::string guestName(const Digest& g) { return "guest " + tableCode(toHex(g)); }

void RoomCheck::table(const std::string& commitmentHex) {
  commitmentHex_ = commitmentHex;
  // joinedAt_ is not cleared with the room, so a commitment used at an earlier table is still
  // recognised at this one.
  guests_.clear();
}

void RoomCheck::join(const Digest& g, bool inTable, const std::string& here, std::vector<std::string>& problems) {
  const std::string who = guestName(g) + ": ";
  if (!inTable) problems.push_back(who + "comes before any table line, so it joins no table");
  // emplace leaves an existing entry alone, so a third join still names the place of the first.
  const auto [seen, isNew] = joinedAt_.emplace(g, here);
  if (!isNew)
    problems.push_back(who + "its commitment is that of the guest that joined at " + seen->second +
                       "; a guest chain serves one join only");
  // The commitment stands as the known seed of round 0, so a first contribution in round 3 is
  // hashed 3 - 0 = 3 times. A second join at the same table does not reset the guest's left or
  // dropped marks.
  if (inTable) guests_.emplace(g, Guest{std::nullopt, 0, "", g, 0});
}

void RoomCheck::leave(const Digest& g, const std::string& here, std::vector<std::string>& problems) {
  const auto it = guests_.find(g);
  if (it == guests_.end()) return problems.push_back(guestName(g) + ": it leaves, but it did not join this table");
  if (it->second.left) return problems.push_back(guestName(g) + ": it leaves twice (it left at " + *it->second.left + ")");
  it->second.left = here;
}

void RoomCheck::round(const RoomRound& r, int k, const std::string& p, const std::string& here,
                      std::vector<std::string>& problems) {
  if (!r.any()) return;
  if (k == 1)
    return problems.push_back("it is drawn at table start, before any guest can join, so it has no "
                              "contributions or missing guests");
  contributions(r, k, problems);
  missing(r, k, here, problems);
  const std::string due = roomSeed(commitmentHex_, k, r.contributions);
  if (p != due) problems.push_back("its player seed is not the room seed of its contributions (" + due + " is)");
}

void RoomCheck::contributions(const RoomRound& r, int k, std::vector<std::string>& problems) {
  std::set<Digest> listed;
  for (size_t i = 0; i < r.contributions.size(); ++i) {
    const Contribution& c = r.contributions[i];
    const std::string who = guestName(c.commitment) + ": ";
    if (!listed.insert(c.commitment).second) {
      problems.push_back(who + "it contributes twice");
      continue;
    }
    // The comparison is with the entry directly before: in the order 1, 4, 2, 3 only 2 is
    // reported, since 3 follows 2 correctly.
    if (i > 0 && c.commitment < r.contributions[i - 1].commitment)
      problems.push_back(who + "it is listed after " + guestName(r.contributions[i - 1].commitment) +
                         "; contributions go in ascending order of commitment");
    contribution(c, k, problems);
  }
}

// One guest's contribution to round k: from a guest in the room, its seed
// on the guest's chain.
void RoomCheck::contribution(const Contribution& c, int k, std::vector<std::string>& problems) {
  const std::string who = guestName(c.commitment) + ": ";
  const auto it = guests_.find(c.commitment);
  Guest* g = it == guests_.end() ? nullptr : &it->second;
  if (!g) problems.push_back(who + "it contributes, but it did not join this table");
  else if (g->droppedRound)
    problems.push_back(who + "it contributes, but round " + std::to_string(g->droppedRound) + " at " + g->droppedAt +
                       " listed it missing, which dropped it from the room; it contributes again only after "
                       "joining with a new commitment");
  else if (g->left) problems.push_back(who + "it contributes, but it left at " + *g->left);
  // Linked to its latest seed on the chain, a guest's seed needs hashing
  // only the rounds between; the verdict is that of hashing k times.
  const bool linkable = g && g->knownRound < k;
  const Digest& target = linkable ? g->known : c.commitment;
  // With a known seed from round 5 and k = 8, three hashes must give that seed, which itself
  // reaches the commitment in five more. When k is not above the known round, the seed is hashed
  // all k times to the commitment instead.
  if (hashTimes(c.seed, linkable ? k - g->knownRound : k) != target) {
    problems.push_back(who + "its seed hashed " + std::to_string(k) + " times does not give its commitment");
  } else if (g) {
    // Stored only after a match, so a seed off the chain cannot become the link for later rounds.
    g->known = c.seed, g->knownRound = k;
  }
}

void RoomCheck::missing(const RoomRound& r, int k, const std::string& here, std::vector<std::string>& problems) {
  std::set<Digest> contributing, listed;
  for (const Contribution& c : r.contributions) contributing.insert(c.commitment);
  for (const Digest& m : r.missing) {
    const std::string who = guestName(m) + ": ";
    const auto it = guests_.find(m);
    // The first case that matches decides, and only a guest that passes them all is marked as
    // dropped.
    if (!listed.insert(m).second) problems.push_back(who + "it is listed missing twice");
    else if (contributing.count(m)) problems.push_back(who + "it is listed missing, yet it contributes");
    else if (it == guests_.end()) problems.push_back(who + "it is listed missing, but it did not join this table");
    else if (it->second.droppedRound)
      problems.push_back(who + "it is listed missing, but round " + std::to_string(it->second.droppedRound) + " at " +
                         it->second.droppedAt + " had dropped it from the room");
    else it->second.droppedRound = k, it->second.droppedAt = here;
  }
}

}  // namespace baucua::fair
