#include "app/texts/texts.h"


namespace baucua::texts {

std::string_view text(Text key, const Language& language) {
  const auto i = std::size_t(key);
  if (i >= kTextCount) return {};
  return language.texts[i].empty() ? kVietnamese.texts[i] : language.texts[i];
}

std::string formatText(std::string_view pattern, std::span<const std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size();) {
    const std::size_t close = pattern[i] == '{' ? pattern.find('}', i + 1) : std::string_view::npos;
    const std::string_view digits =
        close == std::string_view::npos ? std::string_view{} : pattern.substr(i + 1, close - i - 1);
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
  return text(Text(int(Text::AnimalBau) + animal), language);
}

std::string seatName(int n, const Language& language) { return format(Text::SeatName, {std::to_string(n)}, language); }

std::function<std::string(int n)> seatNames(const Language& language) {
  return [&language](int n) { return seatName(n, language); };
}

}  // namespace baucua::texts
