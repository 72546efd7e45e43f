/*
 * Checks names and chip amounts, and adds up a player's stakes.
 */
#include "bet_board/player.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace baucua::bets {
namespace {

bool isValidUtf8(std::string_view s) {
  try {
    (void)nlohmann::json(std::string(s)).dump();  // strict: throws on invalid UTF-8
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

int codePointCount(std::string_view s) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): a two-byte letter C3 A9
  // counts once.
  return int(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isChip(Chips amount) { return std::find(kChips.begin(), kChips.end(), amount) != kChips.end(); }

bool isValidName(std::string_view name) {
  if (name.empty() || !isValidUtf8(name)) return false;
  const int n = codePointCount(name);
  if (n > kMaxNameLength) return false;
  // Without the cast, bytes of multi-byte letters would be negative where char is signed and pass
  // for control characters.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return false;
  return name.find_first_not_of(' ') != std::string_view::npos;
}

std::string_view trimmedName(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Two spaces, "An" and one space give first 2 and last 3, so a length of 2.
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

Chips stakedTotal(const Player& p) {
  Chips sum = 0;
  for (const Stake& s : p.stakes) sum += s.amount;
  return sum;
}

}  // namespace baucua::bets
