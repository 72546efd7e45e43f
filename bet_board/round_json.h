// A settled round as the journal writes it, and the check that recomputes
// a journal round's payouts from its bets and faces.
//   "bets":    [{"player": NAME, "animal": "Bau", "amount": 10}, ...]
//   "payouts": {NAME: DELTA, ...}   every player at the open, 0 without stakes
// A round abandoned with stakes on the board (drawn, never opened) carries
// "bets" and "refunded": true instead of "payouts".
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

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
// Amounts and payouts are whole numbers within kMaxChips.
std::string checkPayouts(const nlohmann::json& bets, const Faces& faces, const nlohmann::json& payouts);

// The journal verifier's check of a round line's bet-board members (see
// fair::ExtraCheck): none at all; "bets" with "payouts" on an opened round,
// checked by checkPayouts; "bets" with "refunded": true on an abandoned
// one, which pays nothing. Anything else, and bets or payouts that do not
// follow, append one line each to problems.
void checkRoundStakes(const nlohmann::json& line, const Faces& faces, std::vector<std::string>& problems);

}  // namespace baucua::bets
