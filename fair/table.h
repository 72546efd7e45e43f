// Bau Cua fair rounds: the fair state of one table, from scene start until
// the scene is left. Each outcome is fixed by the chain's commitment before
// any bet, and its seed stays hidden until the open that reveals it.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "fair/chain.h"
#include "fair/round.h"

namespace baucua::fair {

// A round whose seed is out: everything needed to check it.
struct Reveal {
  std::string commitment;  // hex of the chain the round belongs to
  int round = 0;           // 1..Chain::kLength
  Digest seed{};
  std::string playerSeed;  // the one in force when the round was drawn
  Faces faces{};
  bool abandoned = false;  // drawn, never opened: revealed when the table ended

  std::string qrText() const;
};

// A new outcome under the closed bowl. No seed in here.
struct Draw {
  int round = 0;
  Faces faces{};
  // This draw began a new chain (the previous one was used up, or the table
  // had not started): its commitment must be journaled before this round.
  bool newChain = false;
  // The previous round, when it was drawn and never opened: revealed now,
  // as abandoned, so the reveals keep the order of the rounds.
  std::optional<Reveal> abandoned;
};

class Table {
 public:
  static constexpr size_t kHistory = 10;

  // random gives the top seed of each chain; it must outlive the table.
  explicit Table(engine::RandomSource& random) : random_(random) {}

  // Table start: a new chain, round 0, history and counts cleared. The
  // player seed is kept. A round left unrevealed by an earlier life is
  // dropped without reveal; call end() first to reveal it.
  void start();
  // Table end: reveals the drawn, unopened round as abandoned, if any, then
  // forgets the chain.
  std::optional<Reveal> end();
  bool isOn() const { return chain_.has_value(); }

  // The chain in force: its commitment (64 hex digits) and table code
  // ("7F3A-91C2"); "" when the table is off.
  std::string commitment() const;
  std::string code() const;

  // The table's QR text (fair/qr_text.h): the commitment, the length and
  // the round the bowl shows next (the drawn round while it is under the
  // bowl, else the one after the latest); "" when the table is off.
  std::string tableText() const;

  // The latest drawn round, 0 before the first draw of a chain.
  int round() const { return round_; }
  // True from a draw until its reveal.
  bool awaitingReveal() const { return pending_.has_value(); }

  // The next round: round 1 of a new chain after round Chain::kLength.
  Draw draw();
  // The open: reveals the drawn round, or nullopt when it is out already.
  std::optional<Reveal> reveal();

  // The latest revealed round, nullopt before any.
  const Reveal* lastRevealed() const { return history_.empty() ? nullptr : &history_.back(); }
  // Up to kHistory revealed rounds, oldest first.
  const std::deque<Reveal>& history() const { return history_; }
  // How often each animal (face index) came up over the revealed rounds of this table, and
  // how many rounds that is.
  const std::array<int, 6>& animalCounts() const { return animalCounts_; }
  // The same per die: [die][face].
  const std::array<std::array<int, 6>, 3>& dieCounts() const { return dieCounts_; }
  int revealedRounds() const { return revealedRounds_; }

  const std::string& playerSeed() const { return playerSeed_; }
  // Sets the player seed used from the next draw on; returns "" when set,
  // otherwise why not (playerSeedProblem), leaving the seed as it was.
  std::string setPlayerSeed(std::string_view text);

 private:
  struct Pending {
    int round;
    std::string playerSeed;
    Faces faces;
  };
  void newChain();
  Reveal makeReveal(const Pending& p, bool abandoned) const;
  void record(const Reveal& r);

  engine::RandomSource& random_;
  std::optional<Chain> chain_;
  int round_ = 0;
  std::optional<Pending> pending_;
  std::string playerSeed_;
  std::deque<Reveal> history_;
  std::array<int, 6> animalCounts_{};
  std::array<std::array<int, 6>, 3> dieCounts_{};
  int revealedRounds_ = 0;
};

}  // namespace baucua::fair
