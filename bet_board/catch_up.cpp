/*
 * Walks a journal backwards for the latest round, the latest paid round and that round's table,
 * then uses them to explain stakes that were handed back at load. catchUp compares those stakes
 * with the journal's bets as JSON and either replays the paid round through settleAsJournaled,
 * stays silent, or returns a line to tell. A replay runs on a copy, so the caller's board changes
 * only when the journal's payouts come out again. The stakes must already be back in the balances,
 * since the replay places them anew.
 */
#include "bet_board/catch_up.h"

#include <cctype>

#include "bet_board/atomic_file.h"
#include "bet_board/round_json.h"
#include "engine/read_file.h"

namespace baucua::bets {
namespace {

using nlohmann::json;

// With exceptions off, malformed text parses to a discarded value, which is no object and so
// becomes null; the lookups below find nothing in null.
json parseLine(std::string_view line) {
  json j = json::parse(line.begin(), line.end(), nullptr, false);
  return j.is_object() ? j : json();
}

bool isEvent(const json& line, const char* event) {
  const auto it = line.find("event");
  return it != line.end() && *it == event;
}

int roundOf(const json& line) {
  const auto it = line.find("round");
  return it != line.end() && it->is_number_integer() ? it->get<int>() : 0;
}

json member(const json& line, const char* name) {
  const auto it = line.find(name);
  return it != line.end() ? *it : json();
}

// "7F3A-91C2" for a commitment, as the table shows it.
std::string codeOf(const std::string& commitment) {
  std::string code;
  for (size_t i = 0; i < commitment.size() && i < 8; ++i) {
    if (i == 4) code += '-';
    code += char(std::toupper(static_cast<unsigned char>(commitment[i])));
  }
  return code;
}

std::optional<Faces> animalsOf(const json& line) {
  const json a = member(line, "animals");
  if (!a.is_array() || a.size() != 3) return std::nullopt;
  Faces f{};
  for (size_t i = 0; i < 3; ++i) {
    const auto animal = a[i].is_string() ? parseAnimal(a[i].get<std::string>()) : std::nullopt;
    if (!animal) return std::nullopt;
    f[i] = *animal;
  }
  return f;
}

// -1 when no player has the name; Board::stake refuses that seat, which ends the replay.
int seatOf(const Board& b, const std::string& name) {
  for (int i = 0; i < b.playerCount(); ++i)
    if (b.players()[size_t(i)].name == name) return i;
  return -1;
}

// Places the stakes again and settles them by the journal's line, if the
// result is the line's payouts; otherwise leaves the board as it is.
std::string settleAsJournaled(Board& board, const std::vector<PlayerStakes>& unsettled, const json& line,
                              const RoundId& id) {
  const std::string where = "round " + std::to_string(id.round) + " of table " + codeOf(id.table);
  const std::optional<Faces> animals = animalsOf(line);
  Board b = board;
  // One refused stake turns this false for good and the rest are not tried; without three readable
  // animals none is.
  bool placed = animals.has_value();
  for (const PlayerStakes& p : unsettled)
    for (const Stake& s : p.stakes) placed = placed && b.stake(seatOf(b, p.name), s.animal, s.amount) == Change::Done;
  // Whole objects are compared, so a player missing on either side fails the match just as a wrong
  // amount does.
  if (placed && payoutsJson(b.settle(*animals, id)) == member(line, "payouts")) {
    board = std::move(b);
    return "the table was saved before the settlement of " + where +
           ", which the journal has (the game stopped between the two); its payouts are on the table now";
  }
  return "the table does not follow from the journal's " + where +
         " (the animals or payouts differ from its stakes'); the stakes went back to their players";
}

// A journal moves aside past 10 MB; one that grew in place past this (its
// move failed) is not read back at start.
constexpr size_t kMaxJournalTailBytes = size_t(64) << 20;

}  // namespace

JournalTail readJournalTail(const std::string& path) {
  JournalTail tail;
  std::string text, why;
  if (!engine::readRegularFile(path, kMaxJournalTailBytes, text, why)) return tail;
  const std::string_view all(text);
  size_t end = all.size();
  bool haveSettled = false;
  while (end > 0) {
    // On the text A, newline, B, newline, this yields an empty line, then B, then A, and end
    // reaches 0.
    const size_t start = all.rfind('\n', end - 1);
    const size_t from = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view line = all.substr(from, end - from);
    end = from == 0 ? 0 : from - 1;
    // Past the latest round line, only settled rounds and table lines matter.
    const bool wanted = tail.lastRound.is_null() || (haveSettled ? line.find("\"table\"") != std::string_view::npos
                                                                 : line.find("\"payouts\"") != std::string_view::npos);
    if (!wanted) continue;
    const json j = parseLine(line);
    if (isEvent(j, "round") && tail.lastRound.is_null()) tail.lastRound = j;
    if (!haveSettled && isEvent(j, "round") && j.contains("payouts")) {
      tail.lastSettled = j;
      haveSettled = true;
    } else if (haveSettled && isEvent(j, "table")) {
      const json c = member(j, "commitment");
      // This is the nearest table line above the paid round; without a commitment string the name
      // stays empty and catchUp does not replay.
      tail.settledTable = c.is_string() ? c.get<std::string>() : "";
      break;
    }
  }
  return tail;
}

std::string catchUp(Board& board, const std::vector<PlayerStakes>& unsettled, const JournalTail& tail) {
  if (unsettled.empty()) return "";
  const json bets = betsJson(unsettled);
  const json& settled = tail.lastSettled;
  if (settled.is_object() && member(settled, "bets") == bets) {
    const RoundId id{tail.settledTable, roundOf(settled)};
    // The same bets can recur in a later round, for example by a rebet; without the settledRound
    // test a round already in the balances would be paid twice.
    if (!id.empty() && id != board.settledRound()) return settleAsJournaled(board, unsettled, settled, id);
  }
  const json& last = tail.lastRound;
  // The journal already records these stakes as given back, which is what the load did, so there
  // is nothing to tell.
  if (last.is_object() && member(last, "refunded") == true && member(last, "bets") == bets) return "";
  Chips total = 0;
  for (const PlayerStakes& p : unsettled)
    for (const Stake& s : p.stakes) total += s.amount;
  return std::to_string(total) +
         " chips staked under a bowl that was never opened went back to their players: the game stopped first, "
         "and the round's seed with it, so the journal has no line for that round";
}

}  // namespace baucua::bets
