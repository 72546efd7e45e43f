// Bau Cua: the six animals, in animal position order (0..5). The one table
// of their names and pictures: the face-order name keys, what the players
// read, and the stems of their die and result pictures.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace baucua {

struct Animal {
  const char* key;         // "Bau": name key of mapDiceIndex, scripts, journals
  const char* vietnamese;  // "Bầu": what the players read (UTF-8)
  const char* stem;        // "bau": pictures die_bau and result_bau
};

inline constexpr std::array<Animal, 6> kAnimals{{
    {"Bau", "Bầu", "bau"},
    {"Cua", "Cua", "cua"},
    {"Tom", "Tôm", "tom"},
    {"Ca", "Cá", "ca"},
    {"Ga", "Gà", "ga"},
    {"Nai", "Nai", "nai"},
}};

// The animal position of a name key ("Ca" -> 3), or nothing.
inline std::optional<int> animalByKey(std::string_view key) {
  for (size_t a = 0; a < kAnimals.size(); ++a)
    if (key == kAnimals[a].key) return int(a);
  return std::nullopt;
}

}  // namespace baucua
