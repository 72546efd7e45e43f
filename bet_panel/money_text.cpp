/*
 * Formats chip amounts for the panel's labels.
 */
#include "bet_panel/money_text.h"

namespace baucua {

std::string chipsText(bets::Chips amount) {
  const bool negative = amount < 0;
  std::string digits = std::to_string(negative ? -amount : amount);
  // Works from the right, so earlier positions stay valid: 1250000 gets dots at 4, then 1.
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ".");
  return negative ? "\xE2\x88\x92" + digits : digits;
}

std::string signedText(bets::Chips delta) {
  if (delta > 0) return "+" + chipsText(delta);
  return chipsText(delta);
}

}  // namespace baucua
