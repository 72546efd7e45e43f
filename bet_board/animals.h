// The six animals of the board and the three faces shown at an open.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace baucua::bets {

inline constexpr int kAnimalCount = 6;

// Animal positions 0..5, the order of the board's cells and of the names.
enum Animal : int { kBau = 0, kCua, kTom, kCa, kGa, kNai };

// The animal each of the three dice shows, each 0..5.
using Faces = std::array<int, 3>;

// The name key of the animal ("Bau", "Cua", "Tom", "Ca", "Ga", "Nai" for
// 0..5, from the game's table of animals); throws std::out_of_range for any
// other position.
std::string_view animalName(int animal);

// The position of an animal name as animalName spells it (case sensitive),
// or nullopt for anything else.
std::optional<int> parseAnimal(std::string_view name);

bool isAnimal(int animal);
bool areFaces(const Faces& faces);

// How many of the three dice show the animal (0..3).
int matches(int animal, const Faces& faces);

}  // namespace baucua::bets
