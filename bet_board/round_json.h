// A settled round as the journal writes it, and the check that recomputes
// a journal round's payouts from its bets and faces.
//   "bets":    [{"player": NAME, "animal": "Bau", "amount": 10}, ...]
//   "payouts": {NAME: DELTA, ...}   every player at the open, 0 without stakes
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "bet_board/settlement.h"

namespace baucua::bets {

// The stakes of the settlement, players in seat order, each player's stakes
// in the order placed.
nlohmann::json betsJson(const Settlement& s);
// The same for stakes never settled (handed back at a table's end).
nlohmann::json betsJson(std::span<const PlayerStakes> players);

// Each player's gain (> 0) or loss (< 0) at the settlement.
nlohmann::json payoutsJson(const Settlement& s);

// Recomputes the payouts from the bets and the faces (animal positions) and
// compares them with the recorded ones. Returns "" when they agree, or one
// line naming the first bet or payout that is malformed or wrong.
std::string checkPayouts(const nlohmann::json& bets, const Faces& faces, const nlohmann::json& payouts);

}  // namespace baucua::bets
