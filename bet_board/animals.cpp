/*
 * Answers questions about animal positions and dice faces, taking the name keys from the dice
 * table's list so that both share one order and spelling.
 */
#include "bet_board/animals.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "dice_table/animals.h"

namespace baucua::bets {

static_assert(kAnimals.size() == kAnimalCount);

std::string_view animalName(int animal) {
  if (!isAnimal(animal)) throw std::out_of_range("animal " + std::to_string(animal) + " is outside 0..5");
  // The range check above keeps a negative position from turning into a huge index here.
  return kAnimals[size_t(animal)].key;
}

std::optional<int> parseAnimal(std::string_view name) { return animalByKey(name); }

bool isAnimal(int animal) { return animal >= 0 && animal < kAnimalCount; }

bool areFaces(const Faces& faces) { return std::all_of(faces.begin(), faces.end(), isAnimal); }

int matches(int animal, const Faces& faces) { return int(std::count(faces.begin(), faces.end(), animal)); }

}  // namespace baucua::bets
