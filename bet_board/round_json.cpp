/*
 * Writes stakes and payouts as journal JSON, and checks a recorded round by working it out again.
 * checkRoundStakes looks at which members a line has and sends an abandoned round to checkRefund,
 * an opened one to checkPayouts. Both rebuild the stakes per player with readBets; checkPayouts
 * then runs settle on them and compares each result with the record. Checking stops at the first
 * mismatch, so a line adds at most one problem.
 */
#include "bet_board/round_json.h"

#include <algorithm>
#include <stdexcept>

namespace baucua::bets {
namespace {

using nlohmann::json;

// A whole number within the chip limit (an unsigned above it, such as
// 2^64 - 1, would read back as a small negative Chips).
bool isChips(const json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(kMaxChips);
  // Negative numbers are stored signed and arrive here; a loss is a valid payout, hence the lower
  // bound.
  const Chips c = v.get<Chips>();
  return c >= -kMaxChips && c <= kMaxChips;
}

// Groups the bets by player, in order of first appearance; "" or an error.
std::string readBets(const json& bets, std::vector<PlayerStakes>& out) {
  if (!bets.is_array()) return "\"bets\" is not an array";
  for (size_t i = 0; i < bets.size(); ++i) {
    const json& b = bets[i];
    const std::string where = "bet " + std::to_string(i + 1);
    if (!b.is_object() || !b.contains("player") || !b["player"].is_string()) return where + " has no player name";
    if (!b.contains("animal") || !b["animal"].is_string()) return where + " has no animal name";
    const auto animal = parseAnimal(b["animal"].get<std::string>());
    if (!animal) return where + " is on an unknown animal \"" + b["animal"].get<std::string>() + "\"";
    // The sign is tested before the limit because isChips also accepts zero and negative numbers;
    // past both tests the amount fits Chips.
    if (!b.contains("amount") || !b["amount"].is_number_integer() || b["amount"] <= 0)
      return where + " has no positive whole amount";
    if (!isChips(b["amount"])) return where + " is beyond the limit of " + std::to_string(kMaxChips) + " chips";
    const std::string name = b["player"].get<std::string>();
    // A player's bets need not stand together: bets by A, B, A give two entries, A with two stakes
    // and B with one. The linear search keeps the order of first appearance.
    auto it = std::find_if(out.begin(), out.end(), [&](const PlayerStakes& p) { return p.name == name; });
    if (it == out.end()) it = out.insert(out.end(), PlayerStakes{name, {}});
    it->stakes.push_back({*animal, b["amount"].get<Chips>()});
  }
  return "";
}

std::string comparePayout(const std::string& name, Chips expected, const json& payouts) {
  const auto it = payouts.find(name);
  // A missing entry counts as 0. That also covers a player whose bets cancel out, such as 10 on an
  // animal shown once (+10) and 10 on one not shown (-10).
  if (it == payouts.end()) return expected == 0 ? "" : "no payout for " + name + ", expected " + std::to_string(expected);
  if (!it->is_number_integer()) return "the payout of " + name + " is not a whole number";
  if (!isChips(*it)) return "the payout of " + name + " is beyond the limit of " + std::to_string(kMaxChips) + " chips";
  const Chips got = it->get<Chips>();
  if (got != expected)
    return "the payout of " + name + " is " + std::to_string(got) + ", the bets give " + std::to_string(expected);
  return "";
}

// An abandoned round: drawn, never opened, so its stakes went back.
void checkRefund(const json& line, std::vector<std::string>& problems) {
  if (line.contains("payouts"))
    return problems.push_back("it is abandoned (never opened) yet has \"payouts\"; its stakes go back (\"refunded\")");
  // checkRoundStakes passes on only lines with at least one of the three members, so without
  // "payouts" and "bets" the line must have "refunded".
  if (!line.contains("bets")) return problems.push_back("it has \"refunded\" without \"bets\"");
  if (!line.contains("refunded")) return problems.push_back("it is abandoned with \"bets\" that are not \"refunded\"");
  if (line["refunded"] != true) return problems.push_back("field \"refunded\" must be true");
  std::vector<PlayerStakes> players;
  if (std::string e = readBets(line["bets"], players); !e.empty()) return problems.push_back("its bets: " + e);
  for (const PlayerStakes& p : players) {
    std::optional<Chips> total = 0;
    // Once the sum passes the limit, total stays nullopt and the remaining stakes are skipped.
    for (const Stake& st : p.stakes) total = total ? addChips(*total, st.amount) : total;
    if (!total)
      return problems.push_back("its bets: " + p.name + " has stakes of more than " + std::to_string(kMaxChips) +
                                " chips in all");
  }
}

}  // namespace

json betsJson(std::span<const PlayerStakes> players) {
  // The list is flat: a player without stakes leaves no trace in it, so lists with and without
  // such players give equal JSON.
  json a = json::array();
  for (const PlayerStakes& p : players)
    for (const Stake& st : p.stakes) a.push_back({{"player", p.name}, {"animal", animalName(st.animal)}, {"amount", st.amount}});
  return a;
}

json betsJson(const Settlement& s) {
  std::vector<PlayerStakes> players;
  for (const PlayerResult& p : s.players) players.push_back({p.name, p.stakes});
  return betsJson(players);
}

json payoutsJson(const Settlement& s) {
  json o = json::object();
  // Names are the keys, so they must be distinct, as Board keeps them; of two equal names only the
  // later delta would remain.
  for (const PlayerResult& p : s.players) o[p.name] = p.delta;
  return o;
}

std::string checkPayouts(const json& bets, const Faces& faces, const json& payouts) {
  if (!areFaces(faces)) return "a face is outside 0..5";
  if (!payouts.is_object()) return "\"payouts\" is not an object";
  std::vector<PlayerStakes> players;
  if (std::string e = readBets(bets, players); !e.empty()) return e;
  Settlement s;
  try {
    // Stakes or a gain past the chip limit make settle throw; here that becomes the returned line,
    // so a bad journal is reported and does not end the check.
    s = settle(players, faces);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  // The payouts are checked from both sides: first each player with bets against the recomputed
  // delta, then each recorded name without bets, which must have 0.
  for (const PlayerResult& p : s.players)
    if (std::string e = comparePayout(p.name, p.delta, payouts); !e.empty()) return e;
  // An item, not a structured binding: clang 14 (the web build's) cannot
  // capture one in a lambda.
  for (const auto& item : payouts.items()) {
    const std::string& name = item.key();
    const bool hasBets = std::any_of(players.begin(), players.end(), [&](const PlayerStakes& p) { return p.name == name; });
    if (!hasBets)
      if (std::string e = comparePayout(name, 0, payouts); !e.empty()) return e;
  }
  return "";
}

void checkRoundStakes(const json& line, const Faces& faces, std::vector<std::string>& problems) {
  const bool bets = line.contains("bets"), payouts = line.contains("payouts"), refunded = line.contains("refunded");
  if (!bets && !payouts && !refunded) return;
  // This comes before the pairing test below, which would report a proper refund as "bets" without
  // "payouts".
  if (line.contains("abandoned") && line["abandoned"] == true) return checkRefund(line, problems);
  if (refunded) return problems.push_back("it has \"refunded\", but only an abandoned round is refunded");
  // At least one of the two is present here, so equal flags mean both are. The lookups further
  // down rely on that, because operator[] on a const json needs the key to exist.
  if (bets != payouts)
    return problems.push_back(std::string("it has \"") + (bets ? "bets" : "payouts") + "\" without \"" +
                              (bets ? "payouts" : "bets") + "\"");
  if (const std::string why = checkPayouts(line["bets"], faces, line["payouts"]); !why.empty())
    problems.push_back("its payouts do not follow from its bets and faces: " + why);
}

}  // namespace baucua::bets
