/*
 * Looks up player texts by key in a language table, falling back to Vietnamese, and fills numbered
 * placeholders with arguments. Animal and seat names go through the same lookup, so they share
 * that fallback. Language selection returns references or pointers to the two static tables, never
 * copies.
 */
#include "app/texts/texts.h"

#include <cctype>

namespace baucua::texts {

std::string_view text(Text key, const Language& language) {
  const auto i = std::size_t(key);
  if (i >= kTextCount) return {};
  return language.texts[i].empty() ? kVietnamese.texts[i] : language.texts[i];
}

// Makes one pass over the pattern and never rescans inserted arguments, so a player name
// containing "{0}" is printed literally.
std::string formatText(std::string_view pattern, std::span<const std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size();) {
    const std::size_t close = pattern[i] == '{' ? pattern.find('}', i + 1) : std::string_view::npos;
    const std::string_view digits =
        close == std::string_view::npos ? std::string_view{} : pattern.substr(i + 1, close - i - 1);
    // Two digits at most keeps stoi in range; "{}" and "{100}" are copied character by character.
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
      out += pattern[i++];
      continue;
    }
    const std::size_t n = std::size_t(std::stoi(std::string(digits)));
    if (n < args.size())
      out += args[n];
    else
      out += pattern.substr(i, close - i + 1);
    i = close + 1;
  }
  return out;
}

std::string format(Text key, std::initializer_list<std::string_view> args, const Language& language) {
  return formatText(text(key, language), std::span<const std::string_view>(args.begin(), args.size()));
}

std::string_view animalName(int animal, const Language& language) {
  if (animal < 0 || animal > 5) return {};
  // Needs the six animal keys consecutive and in face order: animal 2 gives AnimalTom.
  return text(Text(int(Text::AnimalBau) + animal), language);
}

std::string_view animalLongName(int animal, const Language& language) {
  if (animal < 0 || animal > 5) return {};
  return text(Text(int(Text::AnimalBauLong) + animal), language);
}

const Language* findLanguage(std::string_view code) {
  for (const Language* l : {&kVietnamese, &kEnglish})
    if (l->code == code) return l;
  return nullptr;
}

std::string languageCodes() { return std::string(kVietnamese.code) + "|" + std::string(kEnglish.code); }

const Language& languageForLocales(std::span<const std::string> preferred) {
  for (const std::string& tag : preferred) {
    std::string primary;
    for (char c : tag) {
      if (c == '-' || c == '_' || c == '.' || c == '@') break;
      primary += char(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" is cut to "c" and skipped; the first tag left decides, so "C", "fr_FR", "vi" gives
    // English.
    if (primary.empty() || primary == "c" || primary == "posix") continue;
    return primary == "vi" ? kVietnamese : kEnglish;
  }
  return kVietnamese;
}

const Language& otherLanguage(const Language& language) {
  // Compares addresses, so a copy of kEnglish would not count as English.
  return &language == &kEnglish ? kVietnamese : kEnglish;
}

std::string seatName(int n, const Language& language) { return format(Text::SeatName, {std::to_string(n)}, language); }

std::function<std::string(int n)> seatNames(const Language& language) {
  return [&language](int n) { return seatName(n, language); };
}

}  // namespace baucua::texts
