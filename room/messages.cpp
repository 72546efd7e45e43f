/*
 * Turns room messages into JSON text and back. encode picks the toJson overload for the message's
 * type, and the "t" field it writes is what fromJson uses to choose the reader. On the way in,
 * small readers check kind, length and range field by field and throw Bad at the first problem;
 * decode catches it, so its callers see nullopt and a text instead of an exception. What passes is
 * well formed but not yet proved: whether seeds fit commitments or a round is the right one is
 * left to Host and checkRound.
 */
#include "room/messages.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "bet_board/animals.h"
#include "bet_board/player.h"
#include "fair/chain.h"
#include "fair/encoding.h"

namespace baucua::room {

namespace {

using nlohmann::json;

// What decode refuses; caught there and turned into its problem text.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each stake becomes a pair of animal name and amount, the form stake() reads back.
json stakesJson(const std::vector<bets::Stake>& stakes) {
  json out = json::array();
  for (const bets::Stake& s : stakes) out.push_back({std::string(bets::animalName(s.animal)), s.amount});
  return out;
}

json contributionsJson(const std::vector<Contribution>& cs) {
  json out = json::array();
  for (const Contribution& c : cs) out.push_back({{"commitment", c.commitment}, {"seed", fair::toHex(c.seed)}});
  return out;
}

// Declared ahead because colourOf uses it before its definition.
long long number(const json& v, const char* key, long long lo, long long hi);

json toJson(const Join& m) {
  json j = {{"t", "join"}, {"name", m.name}, {"commitment", m.commitment}};
  // An unset colour must be left out: colourOf accepts nothing below 0, so a written -1 would be
  // refused.
  if (m.colour >= 0) j["colour"] = m.colour;
  if (!m.key.empty()) j["key"] = m.key;
  return j;
}

int colourOf(const json& j) {
  const auto it = j.find("colour");
  return it == j.end() ? -1 : int(number(*it, "colour", 0, bets::kMaxPlayers - 1));
}
json toJson(const StakeMsg& m) {
  return {{"t", "stake"}, {"animal", std::string(bets::animalName(m.stake.animal))}, {"amount", m.stake.amount}};
}
json toJson(const Undo&) { return {{"t", "undo"}}; }
json toJson(const Leave&) { return {{"t", "leave"}}; }
json toJson(const Seated& m) { return {{"t", "seated"}, {"table", m.table}, {"seat", m.seat}, {"chips", m.chips}}; }
json toJson(const Refused& m) { return {{"t", "refused"}, {"reason", m.reason}}; }
json toJson(const RevealMsg& m) { return {{"t", "reveal"}, {"round", m.round}, {"seed", fair::toHex(m.seed)}}; }

json toJson(const Lock& m) {
  json bets = json::array();
  for (const bets::PlayerStakes& p : m.bets) bets.push_back({{"name", p.name}, {"stakes", stakesJson(p.stakes)}});
  return {{"t", "lock"}, {"table", m.table}, {"round", m.round}, {"bets", bets}, {"contributors", m.contributors}};
}

json toJson(const Open& m) {
  json results = json::array();
  for (const OpenResult& r : m.results)
    results.push_back({{"name", r.name}, {"stakes", stakesJson(r.stakes)}, {"delta", r.delta}, {"balance", r.balance}});
  return {{"t", "open"},         {"table", m.table},
          {"round", m.round},    {"seed", fair::toHex(m.seed)},
          {"player_seed", m.playerSeed}, {"faces", m.faces},
          {"contributions", contributionsJson(m.contributions)},
          {"missing", m.missing}, {"results", results}};
}

// The reference points into j, so j must outlive its use.
const json& field(const json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end()) throw Bad(std::string("no \"") + key + "\"");
  return *it;
}

std::string text(const json& j, const char* key, size_t maxBytes) {
  const json& v = field(j, key);
  if (!v.is_string()) throw Bad(std::string("\"") + key + "\" is not a text");
  const std::string s = v.get<std::string>();
  // The limit counts bytes, not characters; a letter with an accent can take two or three.
  if (s.size() > maxBytes || !fair::isUtf8(s)) throw Bad(std::string("\"") + key + "\" is too long or not UTF-8");
  return s;
}

long long number(const json& v, const char* key, long long lo, long long hi) {
  // A value written 5.0 is refused as well, because the parser keeps it as a floating-point
  // number.
  if (!v.is_number_integer()) throw Bad(std::string("\"") + key + "\" is not a whole number");
  const long long n = v.get<long long>();
  // The range is tested in long long, before callers narrow the value to int or Chips.
  if (n < lo || n > hi) throw Bad(std::string("\"") + key + "\" is out of range");
  return n;
}

long long integer(const json& j, const char* key, long long lo, long long hi) { return number(field(j, key), key, lo, hi); }

std::string commitmentText(const json& v, const char* key) {
  if (!v.is_string() || !fair::parseHex(v.get<std::string>()))
    throw Bad(std::string("\"") + key + "\" is not 64 lowercase hex digits");
  return v.get<std::string>();
}

// The dereference holds because commitmentText has just parsed the same text and throws if that
// fails.
fair::Digest digest(const json& j, const char* key) { return *fair::parseHex(commitmentText(field(j, key), key)); }

std::string playerName(const json& j) {
  // Four bytes is the longest UTF-8 character, so the cap leaves room for names in any script
  // before isValidName decides.
  std::string name = text(j, "name", 4 * bets::kMaxNameLength);
  if (!bets::isValidName(name)) throw Bad("\"name\" is not a valid player name");
  return name;
}

const json& array(const json& j, const char* key, size_t maxItems) {
  const json& v = field(j, key);
  // The item limit is applied before callers loop, which bounds the work and the memory one list
  // can cost.
  if (!v.is_array() || v.size() > maxItems) throw Bad(std::string("\"") + key + "\" is not a list of at most " +
                                                      std::to_string(maxItems));
  return v;
}

int animal(const json& v) {
  const auto a = v.is_string() ? bets::parseAnimal(v.get<std::string>()) : std::nullopt;
  if (!a) throw Bad("an animal is not one of Bau, Cua, Tom, Ca, Ga, Nai");
  return *a;
}

bets::Stake stake(const json& v) {
  if (!v.is_array() || v.size() != 2) throw Bad("a stake is not [animal, amount]");
  // Zero is out of range here, so a decoded stake has an amount of at least 1.
  return {animal(v[0]), bets::Chips(number(v[1], "amount", 1, bets::kMaxChips))};
}

std::vector<bets::Stake> stakes(const json& j) {
  std::vector<bets::Stake> out;
  for (const json& s : array(j, "stakes", kMaxStakesPerPlayer)) out.push_back(stake(s));
  return out;
}

std::vector<std::string> commitments(const json& j, const char* key) {
  std::vector<std::string> out;
  for (const json& c : array(j, key, bets::kMaxPlayers)) out.push_back(commitmentText(c, key));
  return out;
}

std::string tableOf(const json& j) { return commitmentText(field(j, "table"), "table"); }
int roundOf(const json& j) { return int(integer(j, "round", 1, fair::Chain::kLength)); }

std::string keyOf(const json& j) {
  if (!j.contains("key")) return "";
  const std::string k = text(j, "key", kMaxKeyBytes);
  // Space is 0x20 and falls just below the range. A byte above 0x7f is refused whether char is
  // signed or not: it reads as negative or as more than 0x7e.
  for (char c : k)
    if (c < 0x21 || c > 0x7e) throw Bad("\"key\" is not printable ASCII");
  return k;
}

Lock lockFrom(const json& j) {
  Lock m{tableOf(j), roundOf(j), {}, commitments(j, "contributors")};
  for (const json& p : array(j, "bets", bets::kMaxPlayers)) {
    if (!p.is_object()) throw Bad("a bet is not an object");
    m.bets.push_back({playerName(p), stakes(p)});
  }
  return m;
}

bets::Faces facesOf(const json& j) {
  const json& f = array(j, "faces", 3);
  // array() has capped the list at three, so this catches the shorter ones before f[2] is read.
  if (f.size() != 3) throw Bad("\"faces\" is not three faces");
  return {int(number(f[0], "faces", 0, 5)), int(number(f[1], "faces", 0, 5)), int(number(f[2], "faces", 0, 5))};
}

Open openFrom(const json& j) {
  // player_seed may be empty, as Host::open sends it for a round without a room; hence a length
  // limit and no hex check.
  Open m{tableOf(j), roundOf(j), digest(j, "seed"), text(j, "player_seed", 64), facesOf(j), {}, commitments(j, "missing"), {}};
  for (const json& c : array(j, "contributions", bets::kMaxPlayers)) {
    if (!c.is_object()) throw Bad("a contribution is not an object");
    m.contributions.push_back({commitmentText(field(c, "commitment"), "commitment"), digest(c, "seed")});
  }
  for (const json& r : array(j, "results", bets::kMaxPlayers)) {
    if (!r.is_object()) throw Bad("a result is not an object");
    m.results.push_back({playerName(r), stakes(r), bets::Chips(integer(r, "delta", -bets::kMaxChips, bets::kMaxChips)),
                         bets::Chips(integer(r, "balance", 0, bets::kMaxChips))});
  }
  return m;
}

Message fromJson(const json& j) {
  const std::string t = text(j, "t", 16);
  if (t == "join")
    return Join{playerName(j), commitmentText(field(j, "commitment"), "commitment"), colourOf(j), keyOf(j)};
  if (t == "stake") return StakeMsg{{animal(field(j, "animal")), bets::Chips(integer(j, "amount", 1, bets::kMaxChips))}};
  if (t == "undo") return Undo{};
  if (t == "leave") return Leave{};
  if (t == "seated")
    return Seated{tableOf(j), int(integer(j, "seat", 0, bets::kMaxPlayers - 1)),
                  bets::Chips(integer(j, "chips", 0, bets::kMaxChips))};
  if (t == "refused") return Refused{text(j, "reason", 400)};
  if (t == "lock") return lockFrom(j);
  if (t == "reveal") return RevealMsg{roundOf(j), digest(j, "seed")};
  if (t == "open") return openFrom(j);
  throw Bad("\"t\" names no message");
}

}  // namespace

std::string encode(const Message& message) {
  // dump throws on a string that is not UTF-8, so text put into a message must be valid.
  return std::visit([](const auto& m) { return toJson(m).dump(); }, message);
}

std::optional<Message> decode(std::string_view textIn, std::string* problem) {
  const auto fail = [&](const std::string& why) -> std::optional<Message> {
    if (problem) *problem = "not a room message: " + why;
    return std::nullopt;
  };
  // The size is checked before parsing, so an oversized text costs no parse.
  if (textIn.size() > kMaxMessageBytes) return fail("longer than " + std::to_string(kMaxMessageBytes) + " bytes");
  // With false the parser throws nothing and returns a discarded value for broken JSON.
  const json j = json::parse(textIn, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  try {
    return fromJson(j);
  } catch (const Bad& e) {
    return fail(e.what());
  } catch (const std::exception& e) {
    // Reached for errors from the JSON library itself; Bad also derives from std::exception, so
    // its handler has to come first.
    return fail(std::string("a field of the wrong kind (") + e.what() + ")");
  }
}

}  // namespace baucua::room
