// Bau Cua fair rounds: a phone that watches a table. It records the whole
// commitment from the table's QR text, then checks each round's QR text it
// scans against it, with the same hashing and derivation as everything else
// in fair/. Pure: texts in, verdicts and counts out, and a saved form.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fair/qr_text.h"

namespace baucua::fair {

// Why a scanned round is an alarm; a round may have several.
enum class Alarm {
  otherCommitment,  // its C is not the recorded commitment (not checked further on the chain)
  beyondLength,     // its K is past the recorded length
  offCommitment,    // its seed hashed K times does not give the recorded commitment
  offLastRound,     // its seed hashed K - K' times does not give the seed of round K' (Scan::linkedTo)
  facesDoNotFollow, // F is not what its seed, player seed and K give (Scan::due)
  otherScanBefore,  // this round number was scanned before with another seed, player seed or faces
};

// One round's QR text as scanned, and its verdict.
struct Scan {
  RoundText text;
  std::vector<Alarm> alarms;  // in the order of the enum; empty: verified
  // The round K' checked against: the highest verified round below K on this
  // table, 0 when there is none (then the seed is hashed K times to C).
  int linkedTo = 0;
  Faces due{};  // the faces that follow from its seed, player seed and K

  bool verified() const { return alarms.empty(); }
};

enum class RoundState { verified, alarm, notScanned };

// One line of the list by round number: a scanned round (first == last),
// or a span of rounds that were not scanned.
struct RoundRow {
  int first = 0, last = 0;
  RoundState state = RoundState::notScanned;
  // Index in WatchedTable::scans() of the scan shown: the first alarm of
  // this round when it has one, else its verified scan; -1 for not scanned.
  int scan = -1;
};

// One table, from its recorded QR text on.
class WatchedTable {
 public:
  explicit WatchedTable(TableText recorded);

  // The text as first recorded: the commitment, length and the round due then.
  const TableText& recorded() const { return recorded_; }
  std::string code() const { return tableCode(recorded_.commitment); }
  // Every scan that was not an exact repeat, in the order scanned.
  const std::vector<Scan>& scans() const { return scans_; }
  // By round number, lowest first, from the round due at recording (or the
  // lowest scanned, when lower) to the highest scanned; not-scanned spans
  // stop at the recorded length.
  std::vector<RoundRow> rounds() const;

  int verifiedRounds() const { return verifiedRounds_; }
  int alarmScans() const { return alarmScans_; }
  // How often each animal (face index) came up over the verified rounds, all
  // three dice together (3 per round), and per die ([die][face]).
  const std::array<int, 6>& animalCounts() const { return animalCounts_; }
  const std::array<std::array<int, 6>, 3>& dieCounts() const { return dieCounts_; }

 private:
  friend class Watch;
  // The index of the earlier scan that text repeats exactly, or -1.
  int repeatOf(const RoundText& text) const;
  // Checks text against the recorded commitment and the verified rounds,
  // and keeps it; returns its index.
  int add(const RoundText& text);
  void checkChain(Scan& s) const;

  TableText recorded_;
  Digest commitment_{};
  std::vector<Scan> scans_;
  std::map<int, Digest> verifiedSeeds_;  // round -> seed, of the verified rounds
  int verifiedRounds_ = 0, alarmScans_ = 0;
  std::array<int, 6> animalCounts_{};
  std::array<std::array<int, 6>, 3> dieCounts_{};
};

class Watch {
 public:
  // Tables kept: a new one beyond this drops the oldest.
  static constexpr size_t kMaxTables = 8;
  // Scans kept per table; more are refused (Fed::full).
  static constexpr size_t kMaxScans = 10'000;

  struct Fed {
    enum class Kind {
      newTable,   // a table text with a commitment not watched now: it is the current table
      sameTable,  // the table text of the current table (or of a kept one, which is current again)
      round,      // a round text, checked: current()->scans()[scan]
      repeat,     // the same text as the earlier scan current()->scans()[scan]; nothing changes
      noTable,    // a round text before any table text: nothing to check it against
      full,       // a round text on a table that holds kMaxScans scans; not kept
      bad,        // no QR text of ours: problem says why
    };
    Kind kind = Kind::bad;
    int scan = -1;
    std::string problem;
  };

  // Reads a scanned or pasted text (readQrText) and takes it.
  Fed feed(std::string_view text);
  // The same for fields already read; fields outside what readQrText gives
  // are bad.
  Fed feedTable(const TableText& t);
  Fed feedRound(const RoundText& r);

  // The table being watched, nullptr before any table text.
  const WatchedTable* current() const { return tables_.empty() ? nullptr : &tables_.back(); }
  // The kept tables, oldest first; the current one is last.
  const std::deque<WatchedTable>& tables() const { return tables_; }

  // One line of JSON: {"v":1,"tables":[{"table":TEXT,"scans":[TEXT,...]},...]},
  // the texts as scanned; load() checks every round again.
  std::string save() const;
  // The watch that save() wrote, or nullopt with problem set when text is
  // not one (not JSON, another form, a text that is not a QR text of ours,
  // a table twice, more tables or scans than are kept). Never throws.
  static std::optional<Watch> load(std::string_view text, std::string& problem);

 private:
  std::deque<WatchedTable> tables_;
};

}  // namespace baucua::fair
