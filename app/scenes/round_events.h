// Bau Cua app: what the game tables tell the record of their rounds (the
// journal and the kept table), one event each: a chain started, a round
// opened, a table ended. Each event carries all its listener needs, so the
// record never depends on the order in which the scene's parts hear of it.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "bet_board/settlement.h"
#include "fair/table.h"

namespace baucua::app {

struct RoundOpened {
  // The round the open revealed; abandoned when a later draw went over it.
  fair::Reveal reveal;
  // The bet board's settlement at this open, already on the board in
  // memory, not yet saved; none at a table without a board.
  std::optional<bets::Settlement> settlement;
  // A room round's members of the journal line (contributions, missing);
  // null for a round without a room.
  nlohmann::json room;
};

struct TableEnded {
  // The round drawn and never opened, revealed as abandoned, if any.
  std::optional<fair::Reveal> unopened;
  // Each player's stakes that were on the board when the table ended,
  // players in seat order, already handed back in memory, not yet saved;
  // empty when there were none.
  std::vector<bets::PlayerStakes> refunded;
};

struct RoundEvents {
  std::function<void(std::string_view scene, std::string_view commitment)> chainStarted;
  // A round drawn under the closed bowl (told after any reveal the draw
  // makes); it says nothing of the outcome.
  std::function<void()> drawn;
  std::function<void(const RoundOpened&)> opened;
  std::function<void(const TableEnded&)> ended;
  // A room's guest joined with the chain of this commitment, or left.
  std::function<void(std::string_view name, std::string_view commitment)> joined;
  std::function<void(std::string_view commitment, std::string_view reason)> left;
  // What a screen reader should hear of a round played at another phone's
  // table: a guest phone's bowl, its open, payout and check.
  std::function<void(std::string_view words)> said;
};

}  // namespace baucua::app
