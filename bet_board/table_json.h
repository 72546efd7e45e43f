// The table as JSON, the text of table.json:
//   {"version": 1, "current": 0,
//    "players": [{"name": "...", "colour": "#RRGGBB", "balance": 1000,
//                 "topUps": 0, "stakes": [{"animal": "Bau", "amount": 10}],
//                 "lastRound": [...]}],
//    "settled": {"table": COMMITMENT, "round": 3}}
// "current" is 0-based; stakes are those on the table when it was written;
// "settled" (left out before any settlement) names the journal's round
// whose settlement the balances include last.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "bet_board/board.h"

namespace baucua::bets {

inline constexpr int kTableVersion = 1;

nlohmann::json tableToJson(const Board& board);

// Reads a table back, stakes and all. Throws std::invalid_argument saying
// what is wrong (not JSON, a missing or mistyped field, a value the board
// refuses) when the text is not a table. seatName names the players
// seated later (see Board).
Board tableFromText(std::string_view text, SeatName seatName);

// "#RRGGBB" for 0xRRGGBB, and back (nullopt unless exactly that form).
std::string colourText(std::uint32_t rgb);
std::optional<std::uint32_t> parseColour(std::string_view text);

}  // namespace baucua::bets
