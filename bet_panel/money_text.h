// Chip amounts as the board shows them.
#pragma once

#include <string>

#include "bet_board/settlement.h"

namespace baucua {

// "950", "1.000", "1.250.000": groups of three digits split by dots, as Vietnamese
// writes amounts.
std::string chipsText(bets::Chips amount);

// "+20", "−10" (with the minus sign U+2212), "0".
std::string signedText(bets::Chips delta);

}  // namespace baucua
