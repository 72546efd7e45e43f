#include "bet_board/round_json.h"

#include <algorithm>

namespace baucua::bets {
namespace {

using nlohmann::json;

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
    if (!b.contains("amount") || !b["amount"].is_number_integer() || b["amount"].get<Chips>() <= 0)
      return where + " has no positive whole amount";
    const std::string name = b["player"].get<std::string>();
    auto it = std::find_if(out.begin(), out.end(), [&](const PlayerStakes& p) { return p.name == name; });
    if (it == out.end()) it = out.insert(out.end(), PlayerStakes{name, {}});
    it->stakes.push_back({*animal, b["amount"].get<Chips>()});
  }
  return "";
}

std::string comparePayout(const std::string& name, Chips expected, const json& payouts) {
  const auto it = payouts.find(name);
  if (it == payouts.end()) return expected == 0 ? "" : "no payout for " + name + ", expected " + std::to_string(expected);
  if (!it->is_number_integer()) return "the payout of " + name + " is not a whole number";
  const Chips got = it->get<Chips>();
  if (got != expected)
    return "the payout of " + name + " is " + std::to_string(got) + ", the bets give " + std::to_string(expected);
  return "";
}

}  // namespace

json betsJson(std::span<const PlayerStakes> players) {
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
  for (const PlayerResult& p : s.players) o[p.name] = p.delta;
  return o;
}

std::string checkPayouts(const json& bets, const Faces& faces, const json& payouts) {
  if (!areFaces(faces)) return "a face is outside 0..5";
  if (!payouts.is_object()) return "\"payouts\" is not an object";
  std::vector<PlayerStakes> players;
  if (std::string e = readBets(bets, players); !e.empty()) return e;
  const Settlement s = settle(players, faces);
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

}  // namespace baucua::bets
