/*
 * Turns QR texts into verdicts and running counts for the tables a phone watches. A table text
 * makes its table the last in the deque, and a round text is judged against that last one, so a
 * table text has to come first. Rounds that pass leave their seed behind as a link for later
 * rounds, while alarms are kept but stay out of the animal counts. Saving writes only the texts
 * and loading feeds them again, so verdicts are worked out afresh.
 */
#include "fair/watch.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "fair/encoding.h"

namespace baucua::fair {

// recorded_ is declared before commitment_, so the move is complete when the commitment is parsed
// from it; swapping the two members would break this.
WatchedTable::WatchedTable(TableText recorded)
    : recorded_(std::move(recorded)), commitment_(parseHex(recorded_.commitment).value_or(Digest{})) {}

int WatchedTable::repeatOf(const RoundText& text) const {
  for (size_t i = 0; i < scans_.size(); ++i)
    if (scans_[i].text == text) return int(i);
  return -1;
}

void WatchedTable::checkChain(Scan& s) const {
  const int k = s.text.round;
  // On a verified round K' below K, hashing K - K' times and landing on its
  // seed puts this seed on the chain too (that seed hashed K' times is C).
  auto below = verifiedSeeds_.lower_bound(k);
  // lower_bound stops at the first verified round at or above k, so the entry before it is the
  // highest below k. With rounds 3 and 7 verified and k = 7, it stops at 7 and the step back gives
  // 3.
  if (below != verifiedSeeds_.begin()) {
    --below;
    s.linkedTo = below->first;
    if (hashTimes(s.text.seed, k - below->first) == below->second) return;
  }
  // After a failed link the whole chain is tried as well, to tell a seed that misses the
  // commitment from one that only misses the linked round. With no verified round below, linkedTo
  // is 0 and only the first alarm can be raised.
  if (hashTimes(s.text.seed, k) != commitment_) s.alarms.push_back(Alarm::offCommitment);
  if (s.linkedTo) s.alarms.push_back(Alarm::offLastRound);
}

int WatchedTable::add(const RoundText& text) {
  Scan s{text, {}, 0, deriveFaces(text.seed, text.playerSeed, text.round)};
  // A text with another commitment or a round past the length skips the chain check, so its
  // linkedTo stays 0. The faces are still checked below.
  if (text.commitment != recorded_.commitment)
    s.alarms.push_back(Alarm::otherCommitment);
  else if (text.round > recorded_.length)
    s.alarms.push_back(Alarm::beyondLength);
  else
    checkChain(s);
  if (text.faces != s.due) s.alarms.push_back(Alarm::facesDoNotFollow);
  if (std::any_of(scans_.begin(), scans_.end(), [&](const Scan& e) { return e.text.round == text.round; }))
    s.alarms.push_back(Alarm::otherScanBefore);  // not an exact repeat: those never get here

  // A second, different scan of a round already carries an alarm here, even if the first scan was
  // the wrong one. So each round is counted at most once and its stored seed is not overwritten.
  if (s.verified()) {
    verifiedSeeds_[text.round] = text.seed;
    ++verifiedRounds_;
    for (size_t die = 0; die < 3; ++die) {
      // Faces index the arrays directly, which relies on feedRound having refused values outside 0
      // to 5.
      ++animalCounts_[size_t(text.faces[die])];
      ++dieCounts_[die][size_t(text.faces[die])];
    }
  } else {
    ++alarmScans_;
  }
  scans_.push_back(std::move(s));
  return int(scans_.size()) - 1;
}

std::vector<RoundRow> WatchedTable::rounds() const {
  std::map<int, RoundRow> scanned;
  for (size_t i = 0; i < scans_.size(); ++i) {
    const Scan& s = scans_[i];
    const RoundState state = s.verified() ? RoundState::verified : RoundState::alarm;
    auto [it, fresh] = scanned.try_emplace(s.text.round, RoundRow{s.text.round, s.text.round, state, int(i)});
    // A later alarm replaces a verified row, but not an earlier alarm, so the row keeps the first
    // alarm.
    if (!fresh && state == RoundState::alarm && it->second.state == RoundState::verified)
      it->second = RoundRow{s.text.round, s.text.round, state, int(i)};
  }
  std::vector<RoundRow> rows;
  if (scanned.empty()) return rows;
  // With next 5, length 10 and scans of rounds 7 and 12, the rows are 5-6 not scanned, 7, 8-10 not
  // scanned, and 12.
  int next = std::min(recorded_.next, scanned.begin()->first);
  for (const auto& [k, row] : scanned) {
    const int last = std::min(k - 1, recorded_.length);
    if (next <= last) rows.push_back(RoundRow{next, last, RoundState::notScanned, -1});
    rows.push_back(row);
    next = std::max(next, k + 1);
  }
  return rows;
}

Watch::Fed Watch::feed(std::string_view text) {
  const QrRead r = readQrText(text);
  if (r.kind == QrRead::Kind::table) return feedTable(r.table);
  if (r.kind == QrRead::Kind::round) return feedRound(r.round);
  return Fed{Fed::Kind::bad, -1, r.problem};
}

// next may be one past the length, so a length of 40 accepts 1 to 41.
Watch::Fed Watch::feedTable(const TableText& t) {
  if (!parseHex(t.commitment) || t.length < 1 || t.length > kMaxQrLength || t.next < 1 || t.next > t.length + 1)
    return Fed{Fed::Kind::bad, -1, "not a table's QR text: " + tableQrText(t.commitment, t.length, t.next)};
  auto same = std::find_if(tables_.begin(), tables_.end(),
                           [&](const WatchedTable& w) { return w.recorded().commitment == t.commitment; });
  if (same != tables_.end()) {
    // The first recording stands; a kept table scanned again is current again.
    if (same + 1 != tables_.end()) {
      // The table is moved out before the erase, which destroys its slot and invalidates the
      // iterator.
      WatchedTable again = std::move(*same);
      tables_.erase(same);
      tables_.push_back(std::move(again));
    }
    return Fed{Fed::Kind::sameTable, -1, ""};
  }
  // The new table goes on the back, so trimming from the front cannot drop it.
  tables_.emplace_back(t);
  while (tables_.size() > kMaxTables) tables_.pop_front();
  return Fed{Fed::Kind::newTable, -1, ""};
}

Watch::Fed Watch::feedRound(const RoundText& r) {
  if (r.round < 1 || r.round > kMaxQrLength || !parseHex(r.commitment) ||
      std::any_of(r.faces.begin(), r.faces.end(), [](int f) { return f < 0 || f > 5; }) ||
      !playerSeedProblem(r.playerSeed).empty())
    return Fed{Fed::Kind::bad, -1, "not a round's QR text: round " + std::to_string(r.round)};
  if (tables_.empty()) return Fed{Fed::Kind::noTable, -1, ""};
  WatchedTable& t = tables_.back();
  // Repeats are looked up before the limit is tested, so a full table still answers a known text
  // with its earlier index.
  if (const int earlier = t.repeatOf(r); earlier >= 0) return Fed{Fed::Kind::repeat, earlier, ""};
  if (t.scans().size() >= kMaxScans) return Fed{Fed::Kind::full, -1, ""};
  return Fed{Fed::Kind::round, t.add(r), ""};
}

// Tables and scans are written in their kept order, so loading makes the same table current and
// links the rounds in the same sequence.
std::string Watch::save() const {
  nlohmann::ordered_json j{{"v", 1}, {"tables", nlohmann::ordered_json::array()}};
  for (const WatchedTable& t : tables_) {
    nlohmann::ordered_json scans = nlohmann::ordered_json::array();
    for (const Scan& s : t.scans())
      scans.push_back(qrText(s.text.commitment, s.text.round, s.text.seed, s.text.playerSeed, s.text.faces));
    const TableText& r = t.recorded();
    j["tables"].push_back({{"table", tableQrText(r.commitment, r.length, r.next)}, {"scans", std::move(scans)}});
  }
  return j.dump();
}

namespace {

// The texts of a saved table, or "" in problem.
struct SavedTable {
  TableText table;
  std::vector<RoundText> scans;
};

std::optional<SavedTable> savedTable(const nlohmann::json& j, size_t n, std::string& problem) {
  const std::string where = "table " + std::to_string(n + 1);
  if (!j.is_object() || !j.contains("table") || !j["table"].is_string() || !j.contains("scans") ||
      !j["scans"].is_array()) {
    problem = where + " is not {\"table\": TEXT, \"scans\": [TEXT, ...]}";
    return std::nullopt;
  }
  if (j["scans"].size() > Watch::kMaxScans) {
    problem = where + " has more than " + std::to_string(Watch::kMaxScans) + " scans";
    return std::nullopt;
  }
  QrRead t = readQrText(j["table"].get<std::string>());
  if (t.kind != QrRead::Kind::table) {
    problem = where + ": its table text is no table QR text: " + t.problem;
    return std::nullopt;
  }
  SavedTable saved{t.table, {}};
  for (size_t i = 0; i < j["scans"].size(); ++i) {
    const nlohmann::json& s = j["scans"][i];
    QrRead r = s.is_string() ? readQrText(s.get<std::string>()) : QrRead{};
    if (r.kind != QrRead::Kind::round) {
      problem = where + ", scan " + std::to_string(i + 1) + ": no round QR text" + (r.problem.empty() ? "" : ": " + r.problem);
      return std::nullopt;
    }
    saved.scans.push_back(std::move(r.round));
  }
  return saved;
}

}  // namespace

std::optional<Watch> Watch::load(std::string_view text, std::string& problem) {
  // With exceptions turned off, malformed JSON gives a discarded value, which the next test
  // catches.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("v") || j["v"] != 1 || !j.contains("tables") ||
      !j["tables"].is_array()) {
    problem = "not a saved watch: {\"v\":1,\"tables\":[...]} is needed";
    return std::nullopt;
  }
  // Tested before feeding, because feedTable would otherwise silently push out the first tables.
  if (j["tables"].size() > kMaxTables) {
    problem = "a saved watch keeps at most " + std::to_string(kMaxTables) + " tables";
    return std::nullopt;
  }
  Watch w;
  for (size_t n = 0; n < j["tables"].size(); ++n) {
    const std::optional<SavedTable> saved = savedTable(j["tables"][n], n, problem);
    if (!saved) return std::nullopt;
    if (w.feedTable(saved->table).kind != Fed::Kind::newTable) {
      problem = "table " + std::to_string(n + 1) + " is an earlier table again";
      return std::nullopt;
    }
    // The result is not examined: a round that raised an alarm does so again, and an exact repeat
    // is simply not kept twice.
    for (const RoundText& r : saved->scans) w.feedRound(r);
  }
  return w;
}

}  // namespace baucua::fair
