/*
 * Converts a Board to JSON and JSON text back to a Board. Reading goes from the outer object
 * inward, checking each field's presence and type through field() before its value is taken. Every
 * check made here fails through bad(), with a `where` text that names the place, so the caller
 * gets either a whole Board or an exception. The last word on the values belongs to
 * Board::restore, which is called once all players have been read.
 */
#include "bet_board/table_json.h"

#include <cstdio>
#include <stdexcept>

namespace baucua::bets {
namespace {

using nlohmann::json;

// Order is kept. Starting from json::array() matters for a player without stakes: a default json
// would be written as null, which field() refuses as an array.
json stakesToJson(const std::vector<Stake>& stakes) {
  json a = json::array();
  for (const Stake& s : stakes) a.push_back({{"animal", animalName(s.animal)}, {"amount", s.amount}});
  return a;
}

[[noreturn]] void bad(const std::string& what) { throw std::invalid_argument(what); }

// The result points into obj, so it is good only while obj lives.
const json& field(const json& obj, const char* key, json::value_t type, const std::string& where) {
  const auto it = obj.find(key);
  if (it == obj.end()) bad(where + " has no \"" + key + "\"");
  // The parser stores 1000 as number_unsigned and -5 as number_integer, so comparing the exact
  // type would refuse ordinary amounts. is_number_integer() takes both and still refuses 10.0.
  const bool ok = type == json::value_t::number_integer ? it->is_number_integer() : it->type() == type;
  if (!ok) bad(where + "'s \"" + key + "\" has the wrong type");
  return *it;
}

// Checks the shape of each stake and the animal's name; the range of the amount is not looked at
// here.
std::vector<Stake> stakesFromJson(const json& a, const std::string& where) {
  std::vector<Stake> out;
  for (const json& s : a) {
    if (!s.is_object()) bad(where + " holds a stake that is not an object");
    const auto animal = parseAnimal(field(s, "animal", json::value_t::string, where).get<std::string>());
    if (!animal) bad(where + " has a stake on an unknown animal");
    out.push_back({*animal, field(s, "amount", json::value_t::number_integer, where).get<Chips>()});
  }
  return out;
}

Player playerFromJson(const json& j, const std::string& where) {
  if (!j.is_object()) bad(where + " is not an object");
  Player p;
  p.name = field(j, "name", json::value_t::string, where).get<std::string>();
  const auto colour = parseColour(field(j, "colour", json::value_t::string, where).get<std::string>());
  if (!colour) bad(where + "'s colour is not #RRGGBB");
  p.colour = *colour;
  p.balance = field(j, "balance", json::value_t::number_integer, where).get<Chips>();
  const json& topUps = field(j, "topUps", json::value_t::number_integer, where);
  // Compared as Chips before the narrowing to int below; the upper bound fits a 32-bit int.
  if (topUps.get<Chips>() < 0 || topUps.get<Chips>() > 1'000'000'000) bad(where + "'s topUps is out of range");
  p.topUps = topUps.get<int>();
  p.stakes = stakesFromJson(field(j, "stakes", json::value_t::array, where), where);
  p.lastRound = stakesFromJson(field(j, "lastRound", json::value_t::array, where), where);
  return p;
}

// The counterpart of tableToJson leaving "settled" out: a missing or null value gives an empty
// RoundId. Anything else must be complete.
RoundId settledFromJson(const json& j) {
  const auto it = j.find("settled");
  if (it == j.end() || it->is_null()) return {};
  if (!it->is_object()) bad("the table's \"settled\" is not an object");
  const std::string table = field(*it, "table", json::value_t::string, "the settled round").get<std::string>();
  const Chips round = field(*it, "round", json::value_t::number_integer, "the settled round").get<Chips>();
  // The upper bound also keeps the int cast below exact.
  if (table.empty() || round < 1 || round > 1'000'000) bad("the settled round names no round");
  return {table, int(round)};
}

}  // namespace

std::string colourText(std::uint32_t rgb) {
  // Room for '#', six digits and the closing zero. The mask below keeps the number to six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(rgb & 0xFFFFFF));
  return buf;
}

// Takes both letter cases, while colourText writes upper case, so "#ff8a80" comes back as
// "#FF8A80".
std::optional<std::uint32_t> parseColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text.substr(1)) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    // Each digit shifts the earlier ones up by four bits: "#0000FF" gives 15, then 15 * 16 + 15 =
    // 255. Six digits fill 24 bits, so v cannot overflow.
    v = v * 16 + std::uint32_t(d);
  }
  return v;
}

json tableToJson(const Board& board) {
  json players = json::array();
  for (const Player& p : board.players())
    players.push_back({{"name", p.name},
                       {"colour", colourText(p.colour)},
                       {"balance", p.balance},
                       {"topUps", p.topUps},
                       {"stakes", stakesToJson(p.stakes)},
                       {"lastRound", stakesToJson(p.lastRound)}});
  json j{{"version", kTableVersion}, {"current", board.current()}, {"players", std::move(players)}};
  if (const RoundId& s = board.settledRound(); !s.empty()) j["settled"] = {{"table", s.table}, {"round", s.round}};
  return j;
}

Board tableFromText(std::string_view text, SeatName seatName) {
  // With exceptions switched off, a syntax error gives a discarded value, which the next line
  // turns into this reader's own message.
  const json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) bad("it is not JSON (cut short or damaged)");
  if (!j.is_object()) bad("it is not a JSON object");
  if (field(j, "version", json::value_t::number_integer, "the table").get<Chips>() != kTableVersion)
    bad("its version is not " + std::to_string(kTableVersion));
  const json& current = field(j, "current", json::value_t::number_integer, "the table");
  const json& list = field(j, "players", json::value_t::array, "the table");
  if (list.empty() || list.size() > size_t(kMaxPlayers))
    bad(std::to_string(list.size()) + " players, the table seats 1..6");
  std::vector<Player> players;
  for (size_t i = 0; i < list.size(); ++i) players.push_back(playerFromJson(list[i], "player " + std::to_string(i + 1)));
  // Checked as Chips before it becomes an int; otherwise 4294967296 could be cut down to seat 0.
  const Chips c = current.get<Chips>();
  if (c < 0 || c >= Chips(players.size())) bad("the current player is not seated");
  return Board::restore(std::move(players), int(c), std::move(seatName), settledFromJson(j));
}

}  // namespace baucua::bets
