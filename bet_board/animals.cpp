#include "bet_board/animals.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace baucua::bets {
namespace {

constexpr std::array<std::string_view, kAnimalCount> kNames{"Bau", "Cua", "Tom", "Ca", "Ga", "Nai"};

}  // namespace

std::string_view animalName(int animal) {
  if (!isAnimal(animal)) throw std::out_of_range("animal " + std::to_string(animal) + " is outside 0..5");
  return kNames[size_t(animal)];
}

std::optional<int> parseAnimal(std::string_view name) {
  const auto it = std::find(kNames.begin(), kNames.end(), name);
  if (it == kNames.end()) return std::nullopt;
  return int(it - kNames.begin());
}

bool isAnimal(int animal) { return animal >= 0 && animal < kAnimalCount; }

bool areFaces(const Faces& faces) { return std::all_of(faces.begin(), faces.end(), isAnimal); }

int matches(int animal, const Faces& faces) { return int(std::count(faces.begin(), faces.end(), animal)); }

}  // namespace baucua::bets
